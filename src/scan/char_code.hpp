// The character of a \char code: a hexadecimal code after '"', or the
// character of an alphabetic constant after '`'.
#pragma once

#include "combinators/primitives.hpp"

namespace morvane::scan {

/// One or more hexadecimal digits, as the one-character text of that code point.
/// The value wraps modulo 2^64 and is read as signed; a negative value, one
/// above U+10FFFF or a surrogate gives U+FFFD. Fails without consuming input
/// when no hexadecimal digit is next.
Reply<Text> parseHexCode(const Cursor& at, Env& env);

/// An optional backslash (dropped), then any one character, as a one-character
/// text: "\alpha" gives "a", "\\" gives "\".
Reply<Text> optionalBackslashName(const Cursor& at, Env& env);

}  // namespace morvane::scan
