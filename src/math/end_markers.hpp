// End markers of formula content: look-aheads for the blanks and the closing
// text of a formula, tried before each element of its content. A marker never
// consumes input, whether it matches or not, so the branch that owns the
// formula reads the same blanks and closing text itself afterwards.
#pragma once

#include "combinators/primitives.hpp"
#include "scan/blanks.hpp"

namespace morvane::math {

/// What the next characters of one text say about a delimiter (one without
/// line feeds or tabs, beginning with a character that starts no blank):
/// where the text's next character is the delimiter's first, the delimiter
/// lies there or surely does not; elsewhere blanks, or the texts below, decide.
enum class DelimiterAhead { Here, Absent, Undecided };
inline DelimiterAhead delimiterAhead(const Input& in, TextView delimiter) {
  const TextView rest = in.segmentRest();
  if (rest.empty() || rest[0] != delimiter[0] || rest.size() < delimiter.size()) return DelimiterAhead::Undecided;
  for (std::size_t i = 1; i < delimiter.size(); ++i)
    if (rest[i] != delimiter[i]) return DelimiterAhead::Absent;
  return DelimiterAhead::Here;
}

/// Whether blanks and then `closeText` come next, read in full; never consumes input.
Reply<Unit> formulaEndAfterBlanks(const Cursor& at, Env& env, TextView closeText);

/// Whether blanks and then `closeText` come next; never consumes input.
/// Asked before every item of a formula: without errors to show, the
/// characters at `at` mostly decide it, here where the loop can inline it.
inline Reply<Unit> formulaEndAhead(const Cursor& at, Env& env, TextView closeText) {
  if (!env.errors.on()) {
    if (scan::markerSurelyAbsent(at.input, closeText.front())) return fail<Unit>(ParseError{}, false);
    // The closing text itself next: no blanks come before it.
    switch (delimiterAhead(at.input, closeText)) {
      case DelimiterAhead::Here:
        return succeed(at, Unit{}, false, ParseError{});
      case DelimiterAhead::Absent:
        return fail<Unit>(ParseError{}, false);
      case DelimiterAhead::Undecided:
        break;
    }
  }
  return formulaEndAfterBlanks(at, env, closeText);
}

/// The closing "$$" of a display formula.
Reply<Unit> displayDollarsEnd(const Cursor& at, Env& env);
/// The closing "\]".
Reply<Unit> displayBracketEnd(const Cursor& at, Env& env);
/// The closing "\)".
Reply<Unit> inlineParenEnd(const Cursor& at, Env& env);
/// The closing "$" (it also matches the first "$" of "$$").
Reply<Unit> inlineDollarEnd(const Cursor& at, Env& env);
/// The "}" that closes the argument of \ensuremath, read as a formula or as a command.
Reply<Unit> ensuremathEnd(const Cursor& at, Env& env);
inline Reply<Unit> ensuremathCommandEnd(const Cursor& at, Env& env) { return ensuremathEnd(at, env); }

}  // namespace morvane::math
