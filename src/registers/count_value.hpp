// The integer operand of a register command: one optional sign, then a
// reference such as \count12, a decimal number, or the name of a register of
// kind "count". Macros met before the sign and before the operand are expanded.
#pragma once

#include "registers/values.hpp"

namespace morvane::registers {

/// An integer operand. The sign and the blanks before the operand are consumed
/// and left out of the text; the mode is the control-sequence reader's mode.
Reply<Text> parseCountValue(const Cursor& at, Env& env, ValueMode mode);

/// The parse mode in which the value readers read a control sequence in `mode`.
inline Mode controlSequenceMode(ValueMode mode) { return mode == ValueMode::Math ? Mode::Math : Mode::Tex; }

/// One sign, "-" else "+", or nothing: the sign read, or the empty text. Never fails.
Reply<Text> optionalSign(const Cursor& at, Env& env);

}  // namespace morvane::registers
