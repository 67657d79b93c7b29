// Value readers: register operands, dimensions and glue, read with their
// optional "=", braces, "by", signs, units, "true", "plus" and "minus". The
// readers consume what they read and return it as text; no value is computed
// or stored.
#pragma once

#include <cstdint>

#include "combinators/grammar.hpp"
#include "combinators/primitives.hpp"

namespace morvane::registers {

/// The mode text handed to the value readers: a value mode ("strech",
/// "nostrech", "dimen", the empty text) or the parse mode of the command reader
/// that calls them ("tex", "math"). Only "nostrech" changes what is read.
enum class ValueMode : std::uint8_t { Tex, Math, Strech, Nostrech, Dimen, Empty };

/// The value mode a command reader of `mode` hands over.
inline ValueMode valueModeOf(Mode mode) { return mode == Mode::Math ? ValueMode::Math : ValueMode::Tex; }

/// Where the letters of a value's keywords may end. A command that surely
/// takes a value reads a unit, "true", "plus" or "minus" whatever letters come
/// after it, as TeX does (`Anywhere`). A reader that only guesses that a value
/// follows must not cut a word (`AtWordEnd`): a keyword that a letter follows
/// counts only when the value's next keyword begins right there, "true" only
/// before a unit, and "plus" or "minus" only before a dimension with a unit.
/// Where a keyword does not count, the value ends before it, as before a word
/// that is no keyword.
enum class KeywordEnds : std::uint8_t { Anywhere, AtWordEnd };

/// A register operand: blanks, an optional "=", the operand bare or in braces
/// (an optional "by", then a dimension or glue value, else an integer).
Reply<Text> parseRegisterValue(const Cursor& at, Env& env, ValueMode mode, KeywordEnds ends);
inline Reply<Text> parseRegisterValue(const Cursor& at, Env& env, ValueMode mode) {
  return parseRegisterValue(at, env, mode, KeywordEnds::Anywhere);
}
/// parseRegisterValue in mode "nostrech" (the factor of \multiply and \divide).
inline Reply<Text> parseNostrechValue(const Cursor& at, Env& env) {
  return parseRegisterValue(at, env, ValueMode::Nostrech);
}
/// Whether, without errors to show, every register operand and glue value
/// read from `at` (after their blanks: parseRegisterValue and parseGlueValue
/// read none there) surely fails, in any mode, without expanding a macro or
/// reading further than a look at the next few characters: at a character
/// that starts no value, a brace or a control sequence before which none
/// starts, a "." or "," that no number character follows, or a sign before
/// a character that starts no number. A command that only guesses that a
/// value follows asks this before it reads anything.
bool valueSurelyAbsent(const Cursor& at, Env& env);
/// Blanks (dropped) and "}" closing a braced operand; yields `value`. Not tentative.
Reply<Text> bracedValueEnd(const Cursor& at, Env& env, Text value);

/// A dimension or glue value: blanks, the value's dimension and up to two
/// "plus"/"minus" parts (read and dropped); yields the blanks and the dimension.
Reply<Text> parseGlueValue(const Cursor& at, Env& env, ValueMode mode, KeywordEnds ends);
inline Reply<Text> parseGlueValue(const Cursor& at, Env& env, ValueMode mode) {
  return parseGlueValue(at, env, mode, KeywordEnds::Anywhere);
}

/// Whether a stretch or shrink part whose keywords end at word ends begins
/// right at `at`, with at most `partsAfter` more parts after it.
bool gluePartAtWordEnd(const Cursor& at, Env& env, ValueMode mode, int partsAfter);

}  // namespace morvane::registers
