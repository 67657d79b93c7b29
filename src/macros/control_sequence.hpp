// The control-sequence item: one control sequence read as a single item, the
// "\csname ... \endcsname" form first. Outside mode "def" a user macro met
// here is expanded in place and the item is read again from its expansion.
#pragma once

#include <optional>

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
/// The command that reading a control sequence without errors gives where
/// `in` stands at a backslash whose name ends inside the text that holds it
/// (or that text ends after one character that is no name character), and it
/// is not the "\csname" form: read from `start` with the blanks `blank`
/// before it, `in` moved past it. nullptr (`in` unchanged) anywhere else.
const Tex* controlSequenceInText(Input& in, Env& env, Point start, Text blank);
/// defControlSequenceItem for the command dispatch: a name that goes on into
/// the "LET" prefixes put back by markerCallInput is read at once, as a
/// command with a count of prefixes (TexCommand::letPrefixes), which only the
/// dispatch and the tree it makes take.
Reply<const Tex*> dispatchedControlSequence(const Cursor& at, Env& env);
/// The input after the call of a \let marker whose expansion is its
/// written-out name alone, at `afterName`, with the call's `blank`: that
/// blank and name put in front of it, as macro expansion puts them, the
/// name's "LET" prefixes a shared run that dispatchedControlSequence reads at
/// once; nothing where the expansion is another or is read another way
/// (errors recorded, a name with the prefix given a meaning, a name
/// character after the call).
std::optional<Cursor> markerCallInput(const Cursor& afterName, Env& env, Text blank, const Tex* meaning);

}  // namespace morvane::macros
