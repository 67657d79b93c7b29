/*
 * Binds each closer to the shared quick test, which falls back to the full reading here when
 * errors are recorded or the next characters don't decide.
 */
#include "math/end_markers.hpp"

#include "scan/keywords.hpp"

namespace morvane::math {

Reply<Unit> formulaEndAfterBlanks(const Cursor& at, Env& env, TextView closeText) {
  auto blanks = scan::parseBlanks(at, env);
  auto close = then(blanks, keyword(blanks.next, env, closeText), env);
  Reply<Unit> r = close.ok ? succeed(close.next, Unit{}, close.consumed, close.error) : failAs<Unit>(close);
  // The look-ahead undoes a match; `tentative` covers a failure after blanks were read, which
  // would otherwise count as consuming input.
  return tentative(lookAhead(at, env, r));
}

Reply<Unit> displayDollarsEnd(const Cursor& at, Env& env) {
  // With errors off, "$x" fails here at its second character.
  return formulaEndAhead(at, env, scan::kDoubleDollar.view());
}
Reply<Unit> displayBracketEnd(const Cursor& at, Env& env) {
  return formulaEndAhead(at, env, scan::kDisplayMathClose.view());
}
Reply<Unit> inlineParenEnd(const Cursor& at, Env& env) {
  return formulaEndAhead(at, env, scan::kInlineMathClose.view());
}
Reply<Unit> inlineDollarEnd(const Cursor& at, Env& env) { return formulaEndAhead(at, env, scan::kDollar.view()); }
Reply<Unit> ensuremathEnd(const Cursor& at, Env& env) { return formulaEndAhead(at, env, scan::kCloseBrace.view()); }

}  // namespace morvane::math
