/*
 * Turns the characters of a code into a one-character text, either by folding hexadecimal digits
 * into a number or by taking a single character as it stands.
 */
#include "scan/char_code.hpp"

#include <cstdint>

#include "scan/char_readers.hpp"

namespace morvane::scan {
namespace {

// Needs a hexadecimal digit: the tests rely on the ASCII order of digits, capitals, small letters,
// so 'F' gives 15 and 'a' falls through to 10.
std::uint64_t hexValue(char32_t c) {
  if (c <= U'9') return c - U'0';
  if (c <= U'F') return c - U'A' + 10;
  return c - U'a' + 10;
}

// The character a code denotes; codes that name no character give U+FFFD.
char32_t codePoint(std::uint64_t wrapped) {
  const auto value = static_cast<std::int64_t>(wrapped);
  if (value < 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return U'\uFFFD';
  return static_cast<char32_t>(value);
}

}  // namespace

Reply<Text> parseHexCode(const Cursor& at, Env& env) {
  auto first = hexDigitChar(at, env);
  if (!first.ok) return failAs<Text>(first);
  // Unsigned arithmetic wraps modulo 2^64 without undefined behaviour.
  std::uint64_t value = hexValue(first.value);
  // Takes digits without limit: "41" gives 4 * 16 + 1 = 65, the letter A, and a 1, fourteen zeros
  // and "41" wrap to 65 too.
  auto rest = manyFold(
      first.next, env, [&](const Cursor& c) { return hexDigitChar(c, env); },
      [&](char32_t c) { value = value * 16 + hexValue(c); });
  auto r = then(first, rest, env);
  return succeed(r.next, Text::single(codePoint(value), env.arena), true, r.error);
}

Reply<Text> optionalBackslashName(const Cursor& at, Env& env) {
  auto backslash = backslashChar(at, env);
  // Without a backslash this succeeds in place; a backslash that ends the input leaves
  // anyCharacter nothing to read, so the whole reader fails.
  Reply<Unit> optional = backslash.ok ? succeed(backslash.next, Unit{}, true, backslash.error)
                                      : orElse(failAs<Unit>(backslash), env, [&] { return returnUnit(at, env); });
  auto c = then(optional, anyCharacter(optional.next, env), env);
  if (!c.ok) return failAs<Text>(c);
  return succeed(c.next, Text::single(c.value, env.arena), true, c.error);
}

}  // namespace morvane::scan
