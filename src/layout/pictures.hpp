// Picture commands: \qbezier and \line. Their coordinate pairs and the
// segment count of \qbezier are read and dropped, so that no coordinate
// reaches the text; the text group of \line stands for the whole command.
//
// A number in a coordinate is a run of digits, "." and ",", so the "," that
// separates x from y is found only when x ends in something else (a blank,
// a unit, a register): "(1 ,0)" and "(1pt,0pt)" are pairs, "(1,0)" is not.
#pragma once

#include "combinators/grammar.hpp"
#include "combinators/primitives.hpp"

namespace morvane::layout {

/// Blanks, "(", a value, blanks, ",", blanks, a value, blanks, ")"; the values
/// are read in `mode` and dropped. Not tentative.
Reply<Unit> coordinatePair(const Cursor& at, Env& env, Mode mode);

/// The segment count of \qbezier: "[" at once, a value, blanks, "]".
/// Tentative as a whole; yields "]".
Reply<Text> qbezierArguments(const Cursor& at, Env& env, Mode mode);

/// What follows \qbezier: an optional segment count right after the name and
/// three coordinate pairs, all dropped. Tentative as a whole; yields emptyNode.
Reply<const Tex*> qbezierCurveArguments(const Cursor& at, Env& env, Mode mode);

/// The \qbezier alternative of the chain: the curve of `qbezierCurveArguments`
/// becomes one command node whose one argument is the fixed text
/// "(1,1)(2,2)(3,3)", with the blank text read before the command; any other
/// name fails at once without consuming input.
Reply<const Tex*> qbezierCommand(const Cursor& afterName, Env& env, Mode mode, Point elementStart, Text blank,
                                 TextView name);

/// What follows \line and \line*: a coordinate pair and one group argument
/// read in `mode`, whose node it yields. Tentative as a whole.
Reply<const Tex*> lineArguments(const Cursor& at, Env& env, Mode mode);

/// The \line alternative of the chain: for "line" and "line*" the group of
/// `lineArguments`, carrying the blank text read before the command in front
/// of its own; any other name fails at once without consuming input.
Reply<const Tex*> lineCommand(const Cursor& afterName, Env& env, Mode mode, Point elementStart, Text blank,
                              TextView name);

}  // namespace morvane::layout
