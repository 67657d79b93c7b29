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

/// A register operand: blanks, an optional "=", the operand bare or in braces
/// (an optional "by", then a dimension or glue value, else an integer).
Reply<Text> parseRegisterValue(const Cursor& at, Env& env, ValueMode mode);
/// parseRegisterValue in mode "nostrech" (the factor of \multiply and \divide).
inline Reply<Text> parseNostrechValue(const Cursor& at, Env& env) {
  return parseRegisterValue(at, env, ValueMode::Nostrech);
}
/// Blanks (dropped) and "}" closing a braced operand; yields `value`. Not tentative.
Reply<Text> bracedValueEnd(const Cursor& at, Env& env, Text value);

/// A dimension or glue value: blanks, the value's dimension and up to two
/// "plus"/"minus" parts (read and dropped); yields the blanks and the dimension.
Reply<Text> parseGlueValue(const Cursor& at, Env& env, ValueMode mode);

}  // namespace morvane::registers
