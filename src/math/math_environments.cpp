#include "math/math_environments.hpp"

#include <string>

#include "macros/argument_ends.hpp"
#include "math/formula.hpp"
#include "math/memo_kinds.hpp"
#include "model/chars.hpp"
#include "model/text.hpp"
#include "registers/scanners.hpp"
#include "scan/blanks.hpp"
#include "scan/char_readers.hpp"
#include "scan/keywords.hpp"

namespace morvane::math {
namespace {

/// "\end", blanks, "{", blanks, `name`, blanks and "}": the closing text after its leading blanks.
Reply<Unit> endOfName(const Cursor& at, Env& env, TextView name) {
  auto end = keyword(at, env, scan::kCsEnd.view());
  if (!end.ok) return failAs<Unit>(end);
  auto inner = then(end, scan::parseBlanks(end.next, env), env);
  auto open = then(inner, scan::openBraceChar(inner.next, env), env);
  if (!open.ok) return failAs<Unit>(open);
  auto before = then(open, scan::parseBlanks(open.next, env), env);
  auto word = then(before, keyword(before.next, env, name), env);
  if (!word.ok) return failAs<Unit>(word);
  auto close = then(word, macros::argumentGroupEnd(word.next, env), env);
  if (!close.ok) return failAs<Unit>(close);
  return succeed(close.next, Unit{}, true, close.error);
}

Text environmentText(TextView head, TextView name, Env& env) {
  return Text::joined({head, U"{", name, U"}"}, env.arena);
}

/// How many characters `head` ("\begin" or "\end"), "{", `name` and "}"
/// take at the start of `rest`, without blanks; 0 where they do not come so.
std::size_t bracedNameAt(TextView rest, TextView head, TextView name) {
  const std::size_t n = head.size() + name.size() + 2;
  if (rest.size() < n) return 0;
  const TextView text = rest.substr(0, n);
  return sameShortText(text.substr(0, head.size()), head) && text[head.size()] == U'{' &&
                 sameShortText(text.substr(head.size() + 1, name.size()), name) && text.back() == U'}'
             ? n
             : 0;
}

/// A math environment's opening "\begin{name}" told at once (see quickOpening).
struct QuickOpening {
  bool read = false;  // whether it was told here
  bool math = false;  // whether the name is one of formulas
  Text text;
  Input after;
};

/// The opening at `at` where errors are off and "\begin{" and a name that
/// ends inside the text at hand come next: a name that is not one of
/// formulas told as such (the name reader fails there whatever follows it),
/// else, where "}" follows it, the opening's text (the name its part after
/// "\begin{") with `after` set past it. Not read where it comes otherwise.
QuickOpening quickOpening(const Cursor& at, Env& env) {
  const TextView rest = at.input.segmentRest();
  const TextView begin = scan::kCsBegin.view();
  const std::size_t nameStart = begin.size() + 1;
  if (env.errors.on() || rest.size() <= nameStart || !sameShortText(rest.substr(0, begin.size()), begin) ||
      rest[begin.size()] != U'{')
    return {};
  std::size_t end = nameStart;
  while (end < rest.size() && isNameChar(rest[end])) ++end;
  // As the name reader: a name that ends inside the text and is not one of
  // formulas fails, whatever follows it.
  if (end == nameStart || end == rest.size()) return {};
  if (!scan::isMathEnvironment(rest.substr(nameStart, end - nameStart))) return QuickOpening{true, false, {}, {}};
  if (rest[end] != U'}') return {};
  QuickOpening opening{true, true, Text::copy(rest.substr(0, end + 1), env.arena), at.input};
  opening.after.advanceInLine(static_cast<std::uint32_t>(end + 1));
  return opening;
}

}  // namespace

namespace {

/// The end of a formula environment's name after `name` read its characters
/// `text`: blanks and "}", and the name one of formulas.
Reply<Text> closedName(const Reply<Unit>& name, TextView text, Env& env) {
  // Without errors to show, a name that is not one of formulas fails,
  // after its characters were read, whatever follows it.
  const bool math = scan::isMathEnvironment(text);
  if (!env.errors.on() && !math) return fail<Text>(ParseError{}, true);
  auto after = then(name, scan::parseBlanks(name.next, env), env);
  auto close = then(after, scan::closeBraceChar(after.next, env), env);
  if (!close.ok) return failAs<Text>(close);
  if (!math) return failAs<Text>(then(close, scan::emptyFailure(close.next, env), env));
  return succeed(close.next, Text::copy(text, env.arena), true, close.error);
}

}  // namespace

Reply<Text> mathEnvironmentName(const Cursor& at, Env& env) {
  auto before = scan::parseBlanks(at, env);
  if (!env.errors.on()) {
    // Asked at every "\begin{" outside formulas: a name that ends inside
    // its text is read off it at once (name characters are neither line
    // feeds nor tabs).
    const TextView rest = before.next.input.segmentRest();
    std::size_t n = 0;
    while (n < rest.size() && isNameChar(rest[n])) ++n;
    if (n > 0 && n < rest.size()) {
      Cursor afterName = before.next;
      afterName.input.advanceInLine(static_cast<std::uint32_t>(n));
      return closedName(succeed(afterName, Unit{}, true, ParseError{}), rest.substr(0, n), env);
    }
  }
  auto first = then(before, registers::environmentNameChar(before.next, env), env);
  if (!first.ok) return failAs<Text>(first);
  std::u32string name(1, first.value);
  auto rest = then(first,
                   manyFold(
                       first.next, env, [&](const Cursor& c) { return registers::environmentNameChar(c, env); },
                       [&](char32_t c) { name.push_back(c); }),
                   env);
  return closedName(rest, name, env);
}

Reply<Unit> mathEnvironmentEndAhead(const Cursor& at, Env& env, TextView name) {
  // Asked before every item of the formula: see formulaEndAhead.
  if (!env.errors.on()) {
    if (scan::markerSurelyAbsent(at.input, U'\\')) return fail<Unit>(ParseError{}, false);
    // A control sequence, with at most one space or line feed before it,
    // all within one text: the blanks end before its backslash. Where
    // "\end" is missing there, a failure that consumes nothing; where
    // "\end{name}" comes, without blanks inside, the end.
    // (The input does not end here: the test above says so where it does.)
    const TextView rest = at.input.segmentRest();
    const std::size_t backslash = rest[0] == U' ' || rest[0] == U'\n' ? 1 : 0;
    const TextView end = scan::kCsEnd.view();
    if (rest.size() >= backslash + end.size() && rest[backslash] == U'\\') {
      if (!sameShortText(rest.substr(backslash, end.size()), end)) return fail<Unit>(ParseError{}, false);
      if (bracedNameAt(rest.substr(backslash), end, name) != 0) return succeed(at, Unit{}, false, ParseError{});
    }
  }
  auto blanks = scan::parseBlanks(at, env);
  return tentative(lookAhead(at, env, then(blanks, endOfName(blanks.next, env, name), env)));
}

Reply<const Tex*> mathEnvironmentAlternative(const Cursor& at, Env& env, Point start, Text blank) {
  // Asked at every "\begin" outside formulas: the opening told at once where it can be.
  const QuickOpening quick = quickOpening(at, env);
  if (quick.read && !quick.math) return fail<const Tex*>(ParseError{}, true);
  Reply<Text> name;
  TextView word;
  if (quick.read) {
    name = succeed(Cursor{quick.after, at.state}, quick.text, true, ParseError{});
    // The name lies between "\begin{" and "}".
    const std::size_t nameStart = scan::kCsBegin.view().size() + 1;
    word = quick.text.view().substr(nameStart, quick.text.size() - nameStart - 1);
  } else {
    auto begin = keyword(at, env, scan::kCsBegin.view());
    if (!begin.ok) return failAs<const Tex*>(begin);
    auto blanks = then(begin, scan::parseBlanks(begin.next, env), env);
    auto open = then(blanks, scan::openBraceChar(blanks.next, env), env);
    if (!open.ok) return failAs<const Tex*>(open);
    name = then(open, mathEnvironmentName(open.next, env), env);
    if (!name.ok) return failAs<const Tex*>(name);
    word = name.value.view();
  }
  auto contents = then(
      name,
      formulaContents(
          name.next, env, runMathExpr, [&](const Cursor& c, Env& e) { return mathEnvironmentEndAhead(c, e, word); },
          &memo::kMathEnvironmentItems, word, U'\\'),
      env);
  if (!contents.ok) return failAs<const Tex*>(contents);
  auto closing = then(contents, scan::parseBlanks(contents.next, env), env);
  const auto opening = [&] { return quick.read ? quick.text : environmentText(scan::kCsBegin.view(), word, env); };
  // Mostly "\end{name}" right after the blanks, within the text: read at once.
  const TextView rest = closing.next.input.segmentRest();
  if (const std::size_t n = env.errors.on() ? 0 : bracedNameAt(rest, scan::kCsEnd.view(), word)) {
    Input after = closing.next.input;
    after.advanceInLine(static_cast<std::uint32_t>(n));
    const Text closeText = closing.value.empty() ? Text::copy(rest.substr(0, n), env.arena)
                                                 : Text::joined({closing.value.view(), rest.substr(0, n)}, env.arena);
    const Tex* node = texMathDisp(env.arena, start, after.point(), opening(), closeText, contents.value, blank);
    return succeed(Cursor{after, closing.next.state}, node, true, ParseError{});
  }
  auto close = then(closing, endOfName(closing.next, env, word), env);
  if (!close.ok) return failAs<const Tex*>(close);
  const Tex* node = texMathDisp(env.arena, start, close.next.point(), opening(),
                                Text::joined({closing.value.view(), scan::kCsEnd.view(), U"{", word, U"}"}, env.arena),
                                contents.value, blank);
  return succeed(close.next, node, true, close.error);
}

}  // namespace morvane::math
