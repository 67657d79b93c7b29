// Group reader: one group argument read in a parse mode, tried in a fixed
// order as a brace group holding a lone "$", one holding a lone "$$", a brace
// group behind a '<' or '>' column mark (the mark is dropped), and a brace
// group of elements. An unclosed brace makes the reader fail without consuming
// input, so the caller reads the brace as a symbol.
#pragma once

#include "combinators/grammar.hpp"
#include "combinators/primitives.hpp"

namespace morvane::parser {

/// Blanks and one group argument whose items are read in `mode`, as a TexBraces.
Reply<const Tex*> parseGroupArg(const Cursor& at, Env& env, Mode mode);
/// parseGroupArg where `blanks` is what parseBlanks read at `at`: for a
/// caller that has read them already.
Reply<const Tex*> groupArgAfterBlanks(const Cursor& at, const Reply<Text>& blanks, Env& env, Mode mode);
/// The group reader of running text (box contents are read with it in every mode).
inline Reply<const Tex*> parseTexGroupArg(const Cursor& at, Env& env) { return parseGroupArg(at, env, Mode::Tex); }

/// '{', blanks, the shift ("$" or "$$"), blanks, '}': one TexSymbol in a TexBraces.
Reply<const Tex*> loneMathShiftGroup(const Cursor& afterBlanks, Env& env, Point groupStart, Text blank, TextView shift);
/// '<' or '>', then a brace group of exactly one control sequence or "$".
Reply<const Tex*> columnSpecGroup(const Cursor& afterBlanks, Env& env, Mode mode, Point groupStart, Text blank);
/// '{', elements of `mode` up to blanks and '}', the closing brace.
Reply<const Tex*> braceGroupArgument(const Cursor& afterBlanks, Env& env, Mode mode, Point groupStart, Text blank);

}  // namespace morvane::parser
