// \ensuremath with a braced argument, read as one inline formula whose
// content is parsed in mode "math": as a branch of the math alternative in
// running text, and as a command inside formula content, where the math
// alternative is not tried and the command chain meets the name instead.
#pragma once

#include "combinators/grammar.hpp"
#include "combinators/primitives.hpp"

namespace morvane::math {

/// Branch 4 of the math alternative: "\ensuremath", blanks, "{", the content,
/// blanks and "}", as a TexMath.
Reply<const Tex*> ensuremathAlternative(const Cursor& at, Env& env, Point elementStart, Text blank);

/// The command-chain alternative for the name "ensuremath" (without its
/// backslash), run just after the control sequence: the same reading as the
/// branch after the command word. Tentative as a whole; any other name fails
/// at once with an empty message. `mode` is not used: the content is always
/// read in mode "math".
Reply<const Tex*> ensuremathCommand(const Cursor& afterName, Env& env, Mode mode, Point elementStart, Text blank,
                                    TextView name);

}  // namespace morvane::math
