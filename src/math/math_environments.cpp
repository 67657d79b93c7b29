#include "math/math_environments.hpp"

#include <string>

#include "macros/argument_ends.hpp"
#include "math/formula.hpp"
#include "math/memo_kinds.hpp"
#include "model/chars.hpp"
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

}  // namespace

namespace {

/// The end of a formula environment's name after `name` read its characters
/// `text`: blanks and "}", and the name one of formulas.
Reply<Text> closedName(const Reply<Unit>& name, TextView text, Env& env) {
  // Without errors to show, a name that is not one of formulas fails,
  // after its characters were read, whatever follows it.
  if (!env.errors.on() && !scan::isMathEnvironment(text)) return fail<Text>(ParseError{}, true);
  auto after = then(name, scan::parseBlanks(name.next, env), env);
  auto close = then(after, scan::closeBraceChar(after.next, env), env);
  if (!close.ok) return failAs<Text>(close);
  if (!scan::isMathEnvironment(text)) return failAs<Text>(then(close, scan::emptyFailure(close.next, env), env));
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
    // A control sequence other than "\end", with at most one space before
    // it, all within one text: the blanks end before its backslash and
    // "\end" is missing there, a failure that consumes nothing.
    // (The input does not end here: the test above says so where it does.)
    const TextView rest = at.input.segmentRest();
    const std::size_t backslash = rest[0] == U' ' ? 1 : 0;
    const TextView end = scan::kCsEnd.view();
    if (rest.size() >= backslash + end.size() && rest[backslash] == U'\\' && rest.substr(backslash, end.size()) != end)
      return fail<Unit>(ParseError{}, false);
  }
  auto blanks = scan::parseBlanks(at, env);
  return tentative(lookAhead(at, env, then(blanks, endOfName(blanks.next, env, name), env)));
}

Reply<const Tex*> mathEnvironmentAlternative(const Cursor& at, Env& env, Point start, Text blank) {
  auto begin = keyword(at, env, scan::kCsBegin.view());
  if (!begin.ok) return failAs<const Tex*>(begin);
  auto blanks = then(begin, scan::parseBlanks(begin.next, env), env);
  auto open = then(blanks, scan::openBraceChar(blanks.next, env), env);
  if (!open.ok) return failAs<const Tex*>(open);
  auto name = then(open, mathEnvironmentName(open.next, env), env);
  if (!name.ok) return failAs<const Tex*>(name);
  const TextView word = name.value.view();
  auto contents = then(
      name,
      formulaContents(
          name.next, env, runMathExpr, [&](const Cursor& c, Env& e) { return mathEnvironmentEndAhead(c, e, word); },
          &memo::kMathEnvironmentItems, word, U'\\'),
      env);
  if (!contents.ok) return failAs<const Tex*>(contents);
  auto closing = then(contents, scan::parseBlanks(contents.next, env), env);
  auto close = then(closing, endOfName(closing.next, env, word), env);
  if (!close.ok) return failAs<const Tex*>(close);
  const Tex* node = texMathDisp(env.arena, start, close.next.point(), environmentText(scan::kCsBegin.view(), word, env),
                                Text::joined({closing.value.view(), scan::kCsEnd.view(), U"{", word, U"}"}, env.arena),
                                contents.value, blank);
  return succeed(close.next, node, true, close.error);
}

}  // namespace morvane::math
