// \parbox and \pbox: their options and width are read and dropped, and the
// text group stands for the whole command, so that its words are printed like
// those of any group and no option or length reaches the text.
#pragma once

#include "combinators/grammar.hpp"
#include "combinators/primitives.hpp"

namespace morvane::layout {

/// \parbox: an optional position "[text]", an optional height "[value]", an
/// optional inner position "[text]" (no blanks before any of them), the
/// width "{value}" and the text group read in `mode`, whose node it yields.
/// Tentative as a whole.
Reply<const Tex*> parboxArguments(const Cursor& at, Env& env, Mode mode);
/// \pbox: an optional position "[text]", the width "{value}" and the text
/// group read in `mode`, whose node it yields. Tentative as a whole.
Reply<const Tex*> pboxArguments(const Cursor& at, Env& env, Mode mode);

/// The alternatives of "parbox" and "pbox": the text group, carrying the
/// blanks read before the command in front of its own.
Reply<const Tex*> parboxCommand(const Cursor& afterName, Env& env, Mode mode, Point elementStart, Text blank,
                                TextView name);
Reply<const Tex*> pboxCommand(const Cursor& afterName, Env& env, Mode mode, Point elementStart, Text blank,
                              TextView name);

}  // namespace morvane::layout
