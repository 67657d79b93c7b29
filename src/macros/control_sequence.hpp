// The control-sequence item: one control sequence read as a single item, the
// "\csname ... \endcsname" form first. Outside mode "def" a user macro met
// here is expanded in place and the item is read again from its expansion.
#pragma once

#include "combinators/grammar.hpp"
#include "combinators/primitives.hpp"

namespace morvane::macros {

/// One control sequence in `mode`, as a TexCommand without arguments.
Reply<const Tex*> controlSequenceItem(const Cursor& at, Env& env, Mode mode);
/// controlSequenceItem for the second command of a \let: a \let marker met
/// (a macro whose body is one command with "\LET" prefixes) is followed
/// without its name being written out and read back. The command it gives
/// is one with such prefixes, for the marker of the \let alone.
Reply<const Tex*> letSourceItem(const Cursor& at, Env& env, Mode mode);
/// controlSequenceItem in mode "def": never expands.
inline Reply<const Tex*> defControlSequenceItem(const Cursor& at, Env& env) {
  return controlSequenceItem(at, env, Mode::Def);
}

}  // namespace morvane::macros
