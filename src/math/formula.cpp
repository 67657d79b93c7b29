#include "math/formula.hpp"

#include <string>

#include "math/end_markers.hpp"
#include "math/ensuremath.hpp"
#include "math/math_environments.hpp"
#include "parser/element.hpp"
#include "scan/blanks.hpp"
#include "scan/keywords.hpp"

namespace morvane::math {
namespace {

/// One row of the delimited branches: the delimiters, the end marker and the node kind.
struct Delimiters {
  Text open;
  Text close;
  Reply<Unit> (*end)(const Cursor&, Env&);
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

Reply<const Tex*> delimitedFormula(const Cursor& at, Env& env, Point start, Text blank, const Delimiters& d) {
  auto open = openingText(at, env, d.open.view());
  if (!open.ok) return failAs<const Tex*>(open);
  // Remembered by the closing delimiter: unclosed openers read what follows them once.
  auto contents =
      then(open, formulaContents(open.next, env, runMathExpr, d.end, MemoReader::FormulaItems, d.close.view(),
                               d.close.view().front()), env);
  if (!contents.ok) return failAs<const Tex*>(contents);
  auto close = then(contents, closingText(contents.next, env, d.close), env);
  if (!close.ok) return failAs<const Tex*>(close);
  const Tex* node = makeDelimited(env.arena, d.kind, start, close.next.point(), d.open, close.value, contents.value, blank);
  return succeed(close.next, node, true, close.error);
}

}  // namespace

Reply<const Tex*> runMathExpr(const Cursor& at, Env& env) { return parser::tryExpr(at, env, Mode::Math); }

Reply<Text> closingText(const Cursor& at, Env& env, Text delimiter) {
  if (!env.errors.on() && delimiterAhead(at.input, delimiter.view()) == DelimiterAhead::Here) {
    // No blanks before it: the delimiter alone.
    return succeed(pastDelimiter(at, delimiter.view()), delimiter, true, ParseError{});
  }
  auto blanks = scan::parseBlanks(at, env);
  auto close = then(blanks, keyword(blanks.next, env, delimiter.view()), env);
  if (!close.ok) return failAs<Text>(close);
  if (blanks.value.empty()) return succeed(close.next, delimiter, true, close.error);
  std::u32string text(blanks.value.view());
  text.append(delimiter.view());
  return succeed(close.next, Text::copy(text, env.arena), true, close.error);
}

Reply<const Tex*> displayDollarsMath(const Cursor& at, Env& env, Point start, Text blank) {
  return delimitedFormula(at, env, start, blank,
                          {scan::kDoubleDollar.text(), scan::kDoubleDollar.text(), displayDollarsEnd, TexKind::MathDisp});
}
Reply<const Tex*> displayBracketMath(const Cursor& at, Env& env, Point start, Text blank) {
  return delimitedFormula(
      at, env, start, blank,
      {scan::kDisplayMathOpen.text(), scan::kDisplayMathClose.text(), displayBracketEnd, TexKind::MathDisp});
}
Reply<const Tex*> inlineParenMath(const Cursor& at, Env& env, Point start, Text blank) {
  return delimitedFormula(at, env, start, blank,
                          {scan::kInlineMathOpen.text(), scan::kInlineMathClose.text(), inlineParenEnd, TexKind::Math});
}
Reply<const Tex*> inlineDollarMath(const Cursor& at, Env& env, Point start, Text blank) {
  return delimitedFormula(at, env, start, blank,
                          {scan::kDollar.text(), scan::kDollar.text(), inlineDollarEnd, TexKind::Math});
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
      case U'[': return tentative(displayBracketMath(at, env, start, blank));
      case U'b': return tentative(mathEnvironmentAlternative(at, env, start, blank));
      case U'e': return tentative(ensuremathAlternative(at, env, start, blank));
      case U'(': return tentative(inlineParenMath(at, env, start, blank));
      default: return fail<const Tex*>(ParseError{}, false);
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
