/*
 * Small readers that decide whether a control word's name goes on or has ended, looking one
 * character ahead where an end must be proved.
 */
#include "scan/names.hpp"

#include "model/chars.hpp"
#include "scan/char_readers.hpp"
#include "scan/keywords.hpp"
#include "scan/single_chars.hpp"

namespace morvane::scan {

Reply<char32_t> nameChar(const Cursor& at, Env& env) {
  // Without errors the three alternatives are one table test.
  if (!env.errors.on()) return satisfy(at, env, [](char32_t c) { return isNameChar(c); });
  // With errors on, each alternative runs in turn so that a failure can list what all three
  // expected.
  auto r = letterChar(at, env);
  r = orElse(r, env, [&] { return starChar(at, env); });
  return orElse(r, env, [&] { return atChar(at, env); });
}

Reply<Unit> notFollowedByLetter(const Cursor& at, Env& env) {
  return notFollowedBy(
      at, env, [&](const Cursor& c) { return letterChar(c, env); }, [](char32_t c) { return showCharLiteral(c); });
}

Reply<Unit> controlWordKeyword(const Cursor& at, Env& env, TextView word) {
  auto k = keyword(at, env, word);
  if (!k.ok) return failAs<Unit>(k);
  // The word is already consumed here, so reading "\fix" as "\fi" fails after consuming input.
  return then(k, notFollowedByLetter(k.next, env), env);
}

Reply<Text> parWordEnd(const Cursor& at, Env& env) {
  auto r = notFollowedByLetter(at, env);
  if (!r.ok) return failAs<Text>(r);
  // The cursor stays at `at`.
  return succeed(at, kParagraphText.text(), false, r.error);
}

}  // namespace morvane::scan
