// Numbers as written: digits with "." or "," as decimal separators, in any
// number and place. A number is never converted; the readers return its
// characters exactly as read. Neither reads blanks, signs or macros.
#pragma once

#include "combinators/primitives.hpp"
#include "model/chars.hpp"

namespace morvane::registers {

/// Whether `c` is a number character: a digit, "." or ",".
inline bool isNumberChar(char32_t c) { return isDigit(c) || c == U'.' || c == U','; }
/// The character ",".
Reply<char32_t> commaChar(const Cursor& at, Env& env);
/// One number character: a digit, else ".", else ",".
Reply<char32_t> numberChar(const Cursor& at, Env& env);
/// One or more number characters, as written. A lone "." or "," fails after
/// consuming it, with an empty message.
Reply<Text> decimalNumber(const Cursor& at, Env& env);

}  // namespace morvane::registers
