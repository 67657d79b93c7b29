/*
 * Readers that take blanks first and then look at what follows. Each joins the blanks' reply to
 * the next step with then, so blanks already consumed still count when that step fails.
 */
#include "scan/tokens.hpp"

#include "scan/blanks.hpp"
#include "scan/char_readers.hpp"
#include "scan/keywords.hpp"

namespace morvane::scan {

Reply<const Tex*> symbolToken(const Cursor& at, Env& env) {
  // Taken before the blanks, so the node's span covers them too.
  const Point start = at.point();
  auto blanks = parseBlanks(at, env);
  auto c = then(blanks, anyCharacter(blanks.next, env), env);
  if (!c.ok) return failAs<const Tex*>(c);
  const Tex* node = texSymbol(env.arena, start, c.next.point(), Text::single(c.value, env.arena), blanks.value);
  return succeed(c.next, node, true, c.error);
}

Reply<const Tex*> spaceToken(const Cursor& at, Env& env) {
  const Point start = at.point();
  auto blanks = parseBlanks(at, env);
  // Tests the text, not consumption: a comment can be consumed and still leave it empty.
  if (blanks.value.empty()) return then(blanks, emptyFailure<const Tex*>(blanks.next, env), env);
  const Tex* node = texSpace(env.arena, start, blanks.next.point(), blanks.value, kSpace.text());
  return succeed(blanks.next, node, true, blanks.error);
}

Reply<char32_t> closingBraceAhead(const Cursor& at, Env& env) {
  auto blanks = parseBlanks(at, env);
  return then(blanks, closeBraceChar(blanks.next, env), env);
}

}  // namespace morvane::scan
