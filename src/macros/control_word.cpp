/*
 * Single-character readers that callers combine into names and brace tests, each leaving the
 * cursor to its reply.
 */
#include "macros/control_word.hpp"

#include "model/chars.hpp"
#include "scan/char_readers.hpp"
#include "scan/single_chars.hpp"

namespace morvane::macros {

Reply<char32_t> controlWordName(const Cursor& at, Env& env) {
  // The three classes are disjoint, so their order only orders the expectations.
  if (!env.errors.on()) return satisfy(at, env, [](char32_t c) { return isNameChar(c); });
  // With errors on, each class has its own reader so a failure can list all three; together they
  // must accept exactly what isNameChar does.
  auto r = scan::starChar(at, env);
  r = orElse(r, env, [&] { return scan::atChar(at, env); });
  return orElse(r, env, [&] { return scan::letterChar(at, env); });
}

// The brace is read first; lookAhead then takes that reply back to `at`.
Reply<char32_t> openBraceAhead(const Cursor& at, Env& env) { return lookAhead(at, env, scan::openBraceChar(at, env)); }

Reply<TextView> openBraceKeyword(const Cursor& at, Env& env) { return keyword(at, env, U"{"); }

}  // namespace morvane::macros
