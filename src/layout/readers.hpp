// Small pieces that the layout readers share: a value read in the parse mode,
// an optional piece, the name of the command a reader builds, and the name
// test of an alternative whose text group stands for the command.
#pragma once

#include <string>

#include "combinators/primitives.hpp"
#include "layout/boxes.hpp"
#include "registers/values.hpp"
#include "scan/char_readers.hpp"

namespace morvane::layout {

/// A register value read with the parse mode as its value mode.
inline Reply<Text> registerValue(const Cursor& at, Env& env, Mode mode) {
  return registers::parseRegisterValue(at, env, registers::valueModeOf(mode));
}

/// A tentative piece that may be absent: its failure leaves the input where it was.
template <class T>
Reply<Unit> optionally(const Cursor& at, const Reply<T>& piece) {
  if (piece.ok) return succeed(piece.next, Unit{}, piece.consumed, piece.error);
  return succeed(at, Unit{}, false, piece.error);
}

/// The text of a command name: a backslash, then `name`.
inline Text commandNameText(TextView name, Env& env) {
  std::u32string text(1, U'\\');
  text.append(name);
  return Text::copy(text, env.arena);
}

/// A command alternative whose reader yields the text group that stands for
/// the command: the group takes the blanks read before the command.
template <class Reader>
Reply<const Tex*> standingFor(const Cursor& at, Env& env, bool owned, Text blank, Reader&& reader) {
  if (!owned) return scan::emptyFailure<const Tex*>(at, env);
  Reply<const Tex*> r = reader();
  if (r.ok) r.value = withLeadingBlank(r.value, blank, env.arena);
  return r;
}

}  // namespace morvane::layout
