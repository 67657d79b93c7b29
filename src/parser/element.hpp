// Element parser: the document loop and the fourteen element alternatives.
// The alternatives are tried in a fixed order, each from the element's start
// and each tentatively, and the last accepts any character, so every input
// that holds more than blanks parses to its end. Words are read one letter per
// element.
#pragma once

#include "combinators/grammar.hpp"
#include "combinators/primitives.hpp"

namespace morvane::parser {

/// One element in `mode` ("tex" or "math"). Succeeds after consuming input, or
/// fails without consuming input where only blanks are left before the end.
Reply<const Tex*> parseExpr(const Cursor& at, Env& env, Mode mode);
/// The element parser of running text.
inline Reply<const Tex*> texExpr(const Cursor& at, Env& env) { return parseExpr(at, env, Mode::Tex); }
/// The element parser of formula content.
inline Reply<const Tex*> mathExpr(const Cursor& at, Env& env) { return parseExpr(at, env, Mode::Math); }
/// `parseExpr` run tentatively (it never fails after consuming input, so this is the same reader).
inline Reply<const Tex*> tryExpr(const Cursor& at, Env& env, Mode mode) { return tentative(parseExpr(at, env, mode)); }

/// The whole document as one `Tex` node of its top-level elements; fails only
/// when not even one element can be read.
Reply<const Tex*> parseDocument(const Cursor& at, Env& env);

/// One letter after the element's blanks, as a TexToken.
Reply<const Tex*> letterToken(const Cursor& afterBlanks, Env& env, Point elementStart, Text blank);
/// One digit after the element's blanks, as a TexDigit.
Reply<const Tex*> digitToken(const Cursor& afterBlanks, Env& env, Point elementStart, Text blank);

}  // namespace morvane::parser
