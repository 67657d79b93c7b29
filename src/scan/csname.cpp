/*
 * Reads the \csname form as one chain: each reader starts at the cursor the previous one left, and
 * then() joins their results, so position, consumed flag and errors run through to the end. The
 * first step that fails ends the read at once, and the node is built only after the closing
 * blanks.
 */
#include "scan/csname.hpp"

#include <string>

#include "scan/blanks.hpp"
#include "scan/char_readers.hpp"
#include "scan/keywords.hpp"
#include "scan/names.hpp"
#include "scan/numbered_register.hpp"

namespace morvane::scan {
namespace {

// Blanks read and dropped.
template <class T>
Reply<Unit> thenSkipBlanks(const Reply<T>& before, Env& env) {
  auto blanks = parseBlanks(before.next, env);
  return then(before, succeed(blanks.next, Unit{}, blanks.consumed, blanks.error), env);
}

}  // namespace

Reply<const Tex*> parseControlSequence(const Cursor& at, Env& env) {
  const Point start = at.point();
  auto blanks = parseBlanks(at, env);
  auto open = then(blanks, controlWordKeyword(blanks.next, env, kCsCsname.view()), env);
  if (!open.ok) return failAs<const Tex*>(open);
  auto afterOpen = thenSkipBlanks(open, env);
  // The name stops at the first character that is no name character, so "\csname a1\endcsname"
  // yields "a" and then fails at the "1".
  auto name = then(afterOpen, letterName(afterOpen.next, env), env);
  if (!name.ok) return failAs<const Tex*>(name);
  auto beforeClose = thenSkipBlanks(name, env);
  auto close = then(beforeClose, controlWordKeyword(beforeClose.next, env, kCsEndcsname.view()), env);
  if (!close.ok) return failAs<const Tex*>(close);
  auto end = thenSkipBlanks(close, env);

  std::u32string commandName = U"\\";
  commandName.append(name.value.view());
  // The node spans from before the leading blanks to after the trailing ones.
  const Tex* node =
      makeCommand(env.arena, start, end.next.point(), Text::copy(commandName, env.arena), NodeList(), blanks.value);
  return succeed(end.next, node, true, end.error);
}

}  // namespace morvane::scan
