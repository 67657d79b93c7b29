// Font declarations: \font, the control sequence it declares, an optional
// "=", the font name (letters, then digits) and an optional size, "at" a
// dimension or "scaled" a factor. Nothing is declared or kept.
#pragma once

#include "combinators/grammar.hpp"
#include "combinators/primitives.hpp"

namespace morvane::layout {

/// \font: blanks, a control sequence (a user macro met there is expanded),
/// blanks, an optional "=", blanks, one or more letters, blanks, one or more
/// digits, blanks and `fontSizeClause`; yields emptyNode. Tentative as a whole.
Reply<const Tex*> fontArguments(const Cursor& at, Env& env, Mode mode);

/// "at", blanks and a dimension, or "scaled", blanks and `scaleFactor`, or
/// nothing; yields emptyNode. A keyword broken off after its first letter,
/// or one without its value, fails after consuming input.
Reply<const Tex*> fontSizeClause(const Cursor& at, Env& env, Mode mode);

/// Blanks, then the argument of "\magstep": one or more digits (yielded as
/// read) or else "half". Not tentative: a failure after blanks, or after part
/// of "half", is one after consuming input.
Reply<Text> parseMagstep(const Cursor& at, Env& env);

/// Digits, or else a dimension, or else "\magstep" and its argument (digits
/// or "half" after blanks); yields what it read. Each alternative is undone
/// when it fails, so a failure consumes nothing.
Reply<Text> scaleFactor(const Cursor& at, Env& env, Mode mode);

}  // namespace morvane::layout
