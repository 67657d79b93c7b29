/*
 * Reads number characters one at a time into a string, which is copied to the arena once the run
 * ends.
 */
#include "registers/decimal_number.hpp"

#include <string>

#include "model/chars.hpp"
#include "scan/char_readers.hpp"
#include "scan/single_chars.hpp"

namespace morvane::registers {
Reply<char32_t> commaChar(const Cursor& at, Env& env) { return charReader(at, env, U','); }

Reply<char32_t> numberChar(const Cursor& at, Env& env) {
  // With errors off, one predicate accepts the same characters as the three readers below, which
  // run separately so that each can add its own error.
  if (!env.errors.on()) return satisfy(at, env, isNumberChar);
  auto r = scan::digitChar(at, env);
  r = orElse(r, env, [&] { return scan::dotChar(at, env); });
  return orElse(r, env, [&] { return commaChar(at, env); });
}

Reply<Text> decimalNumber(const Cursor& at, Env& env) {
  auto first = numberChar(at, env);
  if (!first.ok) return failAs<Text>(first);
  std::u32string number(1, first.value);
  auto rest = then(first,
                   manyFold(
                       first.next, env, [&](const Cursor& c) { return numberChar(c, env); },
                       [&](char32_t c) { number.push_back(c); }),
                   env);
  // Only a single separator is refused: ".5", "1." and even ".." pass. The failure has consumed
  // input, so callers with another form to try wrap it in tentative.
  if (number == U"." || number == U",") return then(rest, scan::emptyFailure<Text>(rest.next, env), env);
  return succeed(rest.next, Text::copy(number, env.arena), true, rest.error);
}

}  // namespace morvane::registers
