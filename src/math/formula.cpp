#include "math/formula.hpp"

#include <algorithm>
#include <string>

#include "math/end_markers.hpp"
#include "math/ensuremath.hpp"
#include "math/math_environments.hpp"
#include "math/memo_kinds.hpp"
#include "parser/element.hpp"
#include "scan/blanks.hpp"
#include "scan/keywords.hpp"

namespace morvane::math {
namespace {

/// One row of the delimited branches: the delimiters, the end marker and the node kind.
struct Delimiters {
  Text open;
  Text close;
  TexKind kind;
};

/// The cursor after `delimiter` where it lies next within one text.
Cursor pastDelimiter(const Cursor& at, TextView delimiter) {
  Input in = at.input;
  in.advanceInLine(static_cast<std::uint32_t>(delimiter.size()));
  return Cursor{in, at.state};
}

/// The keyword `delimiter`, read at once where it lies next within one text.
Reply<TextView> openingText(const Cursor& at, Env& env, TextView delimiter) {
  if (!env.errors.on() && delimiterAhead(at.input, delimiter) == DelimiterAhead::Here)
    return succeed(pastDelimiter(at, delimiter), delimiter, true, ParseError{});
  return keyword(at, env, delimiter);
}

/// The formula whose contents, from `at` on, are plain elements, each a
/// letter, digit or symbol other than the closer's first character with at
/// most one space before it, followed by the closer with at most one space
/// before it, all within the current text: read as the item loop reads them
/// the quick way, one run of them, with its item boundaries counted as it
/// counts them. Where the contents are anything else, or the loop could meet
/// a record at one of those boundaries, a failure: the item loop reads them.
Reply<const Tex*> plainFormula(const Cursor& at, Env& env, Point start, Text blank, const Delimiters& d) {
  if (env.depth >= env.nestingBound) return {};
  const TextView rest = at.input.segmentRest();
  const TextView close = d.close.view();
  std::size_t elements = 0;
  // The characters of the elements read, then the closer with at most one space before it.
  const std::size_t length = parser::plainSpan(
      rest, [&](char32_t c) { return c == close[0]; }, elements);
  const std::size_t closeAt = length < rest.size() && rest[length] == U' ' ? length + 1 : length;
  if (elements == 0 || closeAt >= rest.size() || rest.size() - closeAt < close.size()) return {};
  for (std::size_t k = 0; k < close.size(); ++k)
    if (rest[closeAt + k] != close[k]) return {};
  if (env.memo.loopRecords() != 0) {
    // The boundaries: before the first element and after each.
    const MemoKind reader = memo::kFormulaItems.itemReader;
    Cursor place = at;
    if (env.memo.findLoop(reader, place) != FailureMemo::kNoRecord) return {};
    for (std::size_t i = 0; i < length;) {
      const std::uint32_t step = rest[i] == U' ' ? 2 : 1;
      place.input.advanceInLine(step);
      i += step;
      if (env.memo.findLoop(reader, place) != FailureMemo::kNoRecord) return {};
    }
  }
  for (std::size_t i = 0; i <= elements; ++i) env.memo.passBoundary();
  Input after = at.input;
  after.advanceInLine(static_cast<std::uint32_t>(length));
  const NodeList contents = parser::plainRunList(at.input, elements, length, env);
  // The closing text holds the space before the closer.
  const Text closeText = closeAt > length ? Text::joined({U" ", close}, env.arena) : d.close;
  after.advanceInLine(static_cast<std::uint32_t>(closeAt - length + close.size()));
  const Tex* node = makeDelimited(env.arena, d.kind, start, after.point(), d.open, closeText, contents, blank);
  return succeed(Cursor{after, at.state}, node, true, ParseError{});
}

// The formula after its opening text `open`, read item by item. Kept apart
// from delimitedFormula: most formulas never come here, and the item loop
// with its end test inlined would make every formula pay for its frame.
[[gnu::noinline]] Reply<const Tex*> formulaByItems(const Reply<TextView>& open, Env& env, Point start, Text blank,
                                                   const Delimiters& d) {
  // Remembered by the closing delimiter: unclosed openers read what follows them once.
  const TextView closeText = d.close.view();
  auto end = [closeText](const Cursor& c, Env& e) { return formulaEndAhead(c, e, closeText); };
  Reply<NodeList> contents =
      formulaContents(open.next, env, runMathExpr, end, &memo::kFormulaItems, closeText, closeText.front());
  thenInPlace(open, contents, env);
  if (!contents.ok) return failAs<const Tex*>(contents);
  Reply<Text> close = closingText(contents.next, env, d.close);
  thenInPlace(contents, close, env);
  if (!close.ok) return failAs<const Tex*>(close);
  const Tex* node =
      makeDelimited(env.arena, d.kind, start, close.next.point(), d.open, close.value, contents.value, blank);
  return succeed(close.next, node, true, close.error);
}

Reply<const Tex*> delimitedFormula(const Cursor& at, Env& env, Point start, Text blank, const Delimiters& d) {
  auto open = openingText(at, env, d.open.view());
  if (!open.ok) return failAs<const Tex*>(open);
  if (!env.errors.on()) {
    Reply<const Tex*> plain = plainFormula(open.next, env, start, blank, d);
    if (plain.ok) return plain;
  }
  return formulaByItems(open, env, start, blank, d);
}

}  // namespace

[[gnu::noinline]] Reply<const Tex*> runMathExpr(const Cursor& at, Env& env) {
  return parser::tryExpr(at, env, Mode::Math);
}

Reply<Text> closingText(const Cursor& at, Env& env, Text delimiter) {
  if (!env.errors.on() && delimiterAhead(at.input, delimiter.view()) == DelimiterAhead::Here) {
    // No blanks before it: the delimiter alone.
    return succeed(pastDelimiter(at, delimiter.view()), delimiter, true, ParseError{});
  }
  auto blanks = scan::parseBlanks(at, env);
  auto close = then(blanks, keyword(blanks.next, env, delimiter.view()), env);
  if (!close.ok) return failAs<Text>(close);
  if (blanks.value.empty()) return succeed(close.next, delimiter, true, close.error);
  return succeed(close.next, Text::joined({blanks.value.view(), delimiter.view()}, env.arena), true, close.error);
}

Reply<const Tex*> displayDollarsMath(const Cursor& at, Env& env, Point start, Text blank) {
  return delimitedFormula(at, env, start, blank,
                          {scan::kDoubleDollar.text(), scan::kDoubleDollar.text(), TexKind::MathDisp});
}
Reply<const Tex*> displayBracketMath(const Cursor& at, Env& env, Point start, Text blank) {
  return delimitedFormula(at, env, start, blank,
                          {scan::kDisplayMathOpen.text(), scan::kDisplayMathClose.text(), TexKind::MathDisp});
}
Reply<const Tex*> inlineParenMath(const Cursor& at, Env& env, Point start, Text blank) {
  return delimitedFormula(at, env, start, blank,
                          {scan::kInlineMathOpen.text(), scan::kInlineMathClose.text(), TexKind::Math});
}
Reply<const Tex*> inlineDollarMath(const Cursor& at, Env& env, Point start, Text blank) {
  return delimitedFormula(at, env, start, blank, {scan::kDollar.text(), scan::kDollar.text(), TexKind::Math});
}

Reply<const Tex*> mathAlternative(const Cursor& at, Env& env, Mode, Point start, Text blank) {
  // Without errors to record, a branch whose opening cannot match the first
  // two characters is passed over: its failure consumes nothing and would
  // only have added to an error that is never shown. A tentative branch that
  // fails then leaves the next one to try, and one that succeeds decides.
  char32_t first = 0;
  char32_t second = 0;
  if (!at.input.atEnd()) {
    first = at.input.peek();
    const TextView rest = at.input.segmentRest();
    if (rest.size() > 1) {
      second = rest[1];
    } else {
      const Input after = at.input.next();
      if (!after.atEnd()) second = after.peek();
    }
  }
  if (!env.errors.on()) {
    if (first == U'$') {
      if (second == U'$') {
        auto display = displayDollarsMath(at, env, start, blank);
        if (display.ok) return display;
      }
      return inlineDollarMath(at, env, start, blank);
    }
    if (first != U'\\') return fail<const Tex*>(ParseError{}, false);
    switch (second) {
      case U'[':
        return tentative(displayBracketMath(at, env, start, blank));
      case U'b':
        return tentative(mathEnvironmentAlternative(at, env, start, blank));
      case U'e':
        return tentative(ensuremathAlternative(at, env, start, blank));
      case U'(':
        return tentative(inlineParenMath(at, env, start, blank));
      default:
        return fail<const Tex*>(ParseError{}, false);
    }
  }

  // With errors recorded, every branch is tried and their errors merged.
  Reply<const Tex*> r = fail<const Tex*>(env.noError(at), false);
  auto branch = [&](auto&& reader) { r = orElse(r, env, reader); };
  // Branches 1 to 5 are tentative; the last one commits once its "$" is read.
  branch([&] { return tentative(displayDollarsMath(at, env, start, blank)); });
  branch([&] { return tentative(displayBracketMath(at, env, start, blank)); });
  branch([&] { return tentative(mathEnvironmentAlternative(at, env, start, blank)); });
  branch([&] { return tentative(ensuremathAlternative(at, env, start, blank)); });
  branch([&] { return tentative(inlineParenMath(at, env, start, blank)); });
  branch([&] { return inlineDollarMath(at, env, start, blank); });
  return r;
}

}  // namespace morvane::math
