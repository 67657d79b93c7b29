/*
 * Converts text to a signed 64-bit number, in hexadecimal after "0x", octal after "0o" and decimal
 * otherwise. Text that does not begin with a digit gives the default, while a number followed by
 * anything but white space throws Fatal.
 */
#include "scan/read_number.hpp"

#include <string>

#include "model/chars.hpp"
#include "model/fatal_messages.hpp"
#include "morvane/morvane.hpp"

namespace morvane::scan {
namespace {

// The value of digit c in `base`, or -1.
int digitValue(char32_t c, unsigned base) {
  int v = -1;
  if (c >= U'0' && c <= U'9')
    v = static_cast<int>(c - U'0');
  else if (c >= U'a' && c <= U'f')
    v = static_cast<int>(c - U'a') + 10;
  else if (c >= U'A' && c <= U'F')
    v = static_cast<int>(c - U'A') + 10;
  // A digit too large for the base counts as no digit, so '9' ends an octal number.
  return v >= 0 && static_cast<unsigned>(v) < base ? v : -1;
}

// The digits of `base` from `i` on; advances `i` past them. Unsigned
// arithmetic wraps modulo 2^64 without undefined behaviour.
std::uint64_t readDigits(TextView text, std::size_t& i, unsigned base) {
  std::uint64_t value = 0;
  for (int d; i < text.size() && (d = digitValue(text[i], base)) >= 0; ++i)
    value = value * base + static_cast<unsigned>(d);
  return value;
}

[[noreturn]] void noParse() { throw Fatal(std::string(messages::kReadNumber)); }

}  // namespace

std::int64_t readNumber(std::int64_t defaultValue, TextView text) {
  if (text.empty() || !isDigit(text[0])) return defaultValue;
  std::size_t i = 0;
  std::uint64_t value;
  // The size test also guarantees that text[2] exists when it is examined below.
  const char32_t prefix = text.size() > 2 ? text[1] : U'\0';
  const unsigned base = (prefix == U'x' || prefix == U'X') ? 16 : (prefix == U'o' || prefix == U'O') ? 8 : 10;
  // "0x1F" gives 31. With no valid digit after the prefix, as in "0xg", the decimal branch reads 0
  // and the "x" then throws.
  if (text[0] == U'0' && base != 10 && digitValue(text[2], base) >= 0) {
    i = 2;
    value = readDigits(text, i, base);
  } else {
    value = readDigits(text, i, 10);
  }
  for (; i < text.size(); ++i)
    if (!isWhite(text[i])) noParse();
  // Values from 2^63 up come out negative: 18446744073709551615 gives -1.
  return static_cast<std::int64_t>(value);
}

}  // namespace morvane::scan
