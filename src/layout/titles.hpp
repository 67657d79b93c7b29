// Commands that put nothing of themselves into the tree: \kern with its
// value, \label with its key, the title-format declarations \titleformat,
// \titleformat* and \titlespacing (also starred), \input with its file name
// and \tikzstyle with its style definition. No file is ever opened: the
// argument of \input is read and dropped like the others.
//
// Each reader runs on the input right after the command name, in the parse
// mode of the command, and is tentative as a whole: on any failure the input
// and the state are as before it and the failure consumes nothing. On
// success it has consumed the command's arguments and yields emptyNode; the
// command chain keeps the blank text read before the command in its place.
#pragma once

#include "combinators/grammar.hpp"
#include "combinators/primitives.hpp"

namespace morvane::layout {

/// \kern: one register value (it may carry "plus" and "minus" parts).
Reply<const Tex*> kernArguments(const Cursor& at, Env& env, Mode mode);
/// \label: one brace group, the key.
Reply<const Tex*> labelArguments(const Cursor& at, Env& env, Mode mode);
/// \titleformat: the sectioning command, braced or bare, an optional bracketed
/// shape and one or more brace groups. Blanks after the first item that no
/// "[" follows make it fail.
Reply<const Tex*> titleformatArguments(const Cursor& at, Env& env, Mode mode);
/// \titleformat*: one or more items, each a brace group or a control
/// sequence, as many as follow; blanks after an item that neither a brace
/// group nor a backslash follows make it fail.
Reply<const Tex*> titleformatStarArguments(const Cursor& at, Env& env, Mode mode);
/// \titlespacing and \titlespacing*: exactly four brace groups.
Reply<const Tex*> titlespacingArguments(const Cursor& at, Env& env, Mode mode);

/// \input: a brace group, or else blanks and a name of letters and ".".
Reply<const Tex*> inputArguments(const Cursor& at, Env& env, Mode mode);
/// \tikzstyle: the style name in braces, an optional "=" right after them and
/// the options in brackets.
Reply<const Tex*> tikzstyleArguments(const Cursor& at, Env& env, Mode mode);

}  // namespace morvane::layout
