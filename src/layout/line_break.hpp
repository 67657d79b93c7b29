// The line break `\\`: an optional star and an optional bracketed length
// follow it. The star and the blanks are dropped; the length stays as the
// command's one argument.
#pragma once

#include "combinators/grammar.hpp"
#include "combinators/primitives.hpp"

namespace morvane::layout {

/// Blanks, an optional "*", blanks, "[", a value, blanks and "]", as a
/// TexDimention "[value]" that starts at `elementStart`. Tentative as a whole.
Reply<const Tex*> lineBreakArguments(const Cursor& at, Env& env, Mode mode, Point elementStart);

/// The alternative of `\\` (the name is one backslash): a TexCommand "\\"
/// from the element start to the end of what it read, carrying the blanks
/// before the command and the bracketed length when one follows. Once the
/// name is accepted it never fails.
Reply<const Tex*> lineBreakCommand(const Cursor& afterName, Env& env, Mode mode, Point elementStart, Text blank,
                                   TextView name);

/// Without errors to show, the node that lineBreakCommand makes of `\\`
/// where no length can follow: the character after the name, or after one
/// space or line feed after it, lies in the text at hand and starts no blank
/// and is neither "*" nor "[". lineBreakCommand then yields this node without
/// consuming input, with the empty error. Else nullptr, and nothing made.
const Tex* lineBreakWithoutLength(const Cursor& afterName, Env& env, Point elementStart, Text blank);

}  // namespace morvane::layout
