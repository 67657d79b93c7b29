// The integer value of an operand text.
#pragma once

#include <cstdint>

#include "model/text.hpp"

namespace morvane::scan {

/// `defaultValue` when `text` is empty or does not begin with a digit. Otherwise
/// the text must be one decimal, "0x"/"0X" hexadecimal or "0o"/"0O" octal numeral
/// followed only by white space; its value wraps modulo 2^64 and is read as
/// signed. Any other text that begins with a digit stops the run (Fatal).
std::int64_t readNumber(std::int64_t defaultValue, TextView text);

}  // namespace morvane::scan
