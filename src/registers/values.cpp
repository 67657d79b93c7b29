#include "registers/values.hpp"

#include <algorithm>
#include <iterator>
#include <span>

#include "registers/count_value.hpp"
#include "registers/decimal_number.hpp"
#include "registers/dimension.hpp"
#include "registers/expand_in_input.hpp"
#include "registers/peeked_name.hpp"
#include "registers/value_text.hpp"
#include "scan/blanks.hpp"
#include "scan/char_readers.hpp"
#include "scan/keywords.hpp"
#include "scan/numbered_register.hpp"
#include "scan/units.hpp"

namespace morvane::registers {
namespace {

/// How many stretch and shrink parts a glue value may have.
constexpr int kGlueParts = 2;

/// One dimension of a glue value: the macros standing there expanded, then
/// the signed dimension; with `words`, its keywords end at word ends.
Reply<Text> glueComponent(const Cursor& at, Env& env, ValueMode mode, const WordEnds* words) {
  auto expanded = expandMacroInInput(at, env);
  return then(expanded, signedDimension(expanded.next, env, mode, Text(), words), env);
}

/// Blanks, "plus" or "minus", blanks and a dimension, read and dropped;
/// tentative as a whole. At word ends the dimension needs a unit, and at most
/// `partsAfter` parts may follow it.
Reply<Unit> plusMinusPart(const Cursor& at, Env& env, ValueMode mode, KeywordEnds ends, int partsAfter) {
  auto blanks = scan::parseBlanks(at, env);
  auto word = then(blanks,
                   orElse(keyword(blanks.next, env, scan::kPlus.view()), env,
                          [&] { return keyword(blanks.next, env, scan::kMinus.view()); }),
                   env);
  if (!word.ok) return tentative(failAs<Unit>(word));
  auto gap = then(word, scan::parseBlanks(word.next, env), env);
  const WordEnds words{mode, partsAfter, true};
  auto value = then(gap, glueComponent(gap.next, env, mode, ends == KeywordEnds::AtWordEnd ? &words : nullptr), env);
  if (!value.ok) return tentative(failAs<Unit>(value));
  return succeed(value.next, Unit{}, true, value.error);
}

/// A stretch or shrink part if one can be read whole; else nothing.
Reply<Unit> optionalPlusMinusPart(const Cursor& at, Env& env, ValueMode mode, KeywordEnds ends, int partsAfter) {
  // Without errors to show: no part where neither word can begin after the blanks.
  if (!env.errors.on()) {
    const Input word = scan::parseBlanks(at, env).next.input;
    if (word.atEnd() || (word.peek() != scan::kPlus.view()[0] && word.peek() != scan::kMinus.view()[0]))
      return succeed(at, Unit{}, false, ParseError{});
  }
  return orElse(plusMinusPart(at, env, mode, ends, partsAfter), env, [&] { return scan::returnUnit(at, env); });
}

/// Blanks (dropped), an optional "by", then a glue value, else an integer;
/// yields "by" (when read) and the value.
Reply<Text> operandBody(const Cursor& at, Env& env, ValueMode mode, KeywordEnds ends) {
  auto blanks = scan::parseBlanks(at, env);
  auto by = then(blanks, optionalKeyword(blanks.next, env, scan::kBy.text()), env);
  if (!by.ok) return failAs<Text>(by);
  const Cursor& here = by.next;
  auto value = tentative(parseGlueValue(here, env, mode, ends));
  value = orElse(value, env, [&] { return tentative(parseCountValue(here, env, mode)); });
  if (value.ok) value.value = joinTexts(env.arena, {by.value, value.value});
  return then(by, value, env);
}

/// "{", blanks, the operand body and the closing blanks and "}".
Reply<Text> bracedOperand(const Cursor& at, Env& env, ValueMode mode, KeywordEnds ends) {
  auto open = scan::openBraceChar(at, env);
  if (!open.ok) return failAs<Text>(open);
  auto blanks = then(open, scan::parseBlanks(open.next, env), env);
  auto body = then(blanks, tentative(operandBody(blanks.next, env, mode, ends)), env);
  if (!body.ok) return body;
  return then(body, bracedValueEnd(body.next, env, body.value), env);
}

/// Whether no value starts with `c`. A value begins with a digit, a point or
/// a comma, a sign, "=", "by", a brace or a control sequence (a register, or a
/// macro whose expansion is read); after anything else every value reader
/// fails without reading further or expanding anything.
bool startsNoValue(char32_t c) {
  switch (c) {
    case U'+':
    case U'-':
    case U'.':
    case U',':
    case U'=':
    case U'{':
    case U'\\':
    case U'b':
      return false;
    default:
      return !isDigit(c);
  }
}

/// Whether the control sequence at `in` (a backslash is next) starts no value
/// in `state`: its name is neither the "\csname" form nor a register name of
/// its own ("count", "language", "dimen", ...), and the macro table gives it
/// no meaning, so that it is neither a macro whose expansion could be read
/// nor a register. Every value reader then fails at it without expanding
/// anything. A name that cannot be read here is left to the readers.
bool controlSequenceStartsNoValue(const Input& in, const TexState& state) {
  char32_t name[kLongestPeekedName + 1];
  const TextView full = peekedControlSequence(in, name);
  if (full.empty()) return false;
  if (full.starts_with(U"\\csname")) return false;
  const TextView bare = full.substr(1);
  const auto isBare = [bare](TextView keyword) { return keyword == bare; };
  if (std::any_of(std::begin(scan::kCountAndLanguage), std::end(scan::kCountAndLanguage), isBare) ||
      std::any_of(std::begin(scan::registerKeywords), std::end(scan::registerKeywords), isBare))
    return false;
  return state.macroState.find(full) == nullptr;
}

/// Whether a "." or "," at `in` stands alone: no number character follows
/// it. No decimal number begins there ("." and "," alone are none), and so
/// neither a factor, a dimension nor an integer.
bool lonePoint(const Input& in) {
  const Input after = in.next();
  return after.atEnd() || !isNumberChar(after.peek());
}

/// Whether a sign at `at` is followed, after blanks, by a character that
/// begins neither a number, another sign nor a control sequence, or by a
/// control sequence that starts no value (neither a macro nor a register):
/// the forms after a sign (a number with its unit, a factor and a register,
/// an integer) then all fail there, and no macro can be expanded on the way.
bool signBeforeNoNumber(const Cursor& at, Env& env) {
  Cursor afterSign = at;
  afterSign.input.advance();
  const Input next = scan::parseBlanks(afterSign, env).next.input;
  if (next.atEnd()) return false;
  const char32_t d = next.peek();
  if (d == U'\\') return controlSequenceStartsNoValue(next, at.state);
  return d != U'+' && d != U'-' && !scan::startsBlank(d) && !isNumberChar(d);
}

/// Whether the operand body (an optional "by", then a glue value or an
/// integer) read at `at`, after its blanks, surely fails without expanding
/// anything, and so does a glue value read there: at a character that starts
/// no value, and also at "=" or "{", which only begin a register operand; at
/// a control sequence that starts none; at a "b" that begins no "by"; at a
/// lone "." or ","; at a sign before no number.
bool operandSurelyFails(const Cursor& at, Env& env) {
  const Input& in = at.input;
  if (in.atEnd()) return false;
  const char32_t c = in.peek();
  if (startsNoValue(c)) return true;
  switch (c) {
    case U'=':
    case U'{':
      return true;
    case U'\\':
      return controlSequenceStartsNoValue(in, at.state);
    case U'b': {
      const Input after = in.next();
      return after.atEnd() || after.peek() != scan::kBy.view()[1];
    }
    case U'.':
    case U',':
      return lonePoint(in);
    case U'+':
    case U'-':
      return signBeforeNoNumber(at, env);
    default:
      return false;
  }
}

/// Whether a braced operand at `at` (an opening brace is next) surely fails:
/// the operand body after the brace and its blanks does (a braced operand
/// holds no "=" and no expansion before it).
bool noValueInBraces(const Cursor& at, Env& env) {
  Cursor inside = at;
  inside.input.advance();
  return operandSurelyFails(scan::parseBlanks(inside, env).next, env);
}

/// Whether a plain dimension may end before `c`: a printable character that
/// begins no blank, no keyword ("true", a unit, "plus", "minus"), no control
/// sequence, brace or sign and no more of the number.
bool endsPlainDimension(char32_t c) {
  if (c <= U' ' || c >= 127 || isLatin1Letter(c) || isNumberChar(c)) return false;
  switch (c) {
    case U'\\':
    case U'{':
    case U'^':
    case U'%':
    case U'~':
    case U'+':
    case U'-':
      return false;
    default:
      return true;
  }
}

/// Whether a letter `c` begins no keyword that a value reader tries after a
/// number ("true", a unit, "plus", "minus"): the number then ends before it
/// as before any character that endsPlainDimension.
bool beginsNoKeywordAfterNumber(char32_t c) {
  const auto begins = [c](TextView keyword) { return keyword[0] == c; };
  return !std::any_of(std::begin(scan::unitKeywords), std::end(scan::unitKeywords), begins) &&
         !begins(scan::kTrue.view()) && !begins(scan::kPlus.view()) && !begins(scan::kMinus.view());
}

/// The most characters a plain dimension is read with in place.
constexpr std::size_t kBareNumberRoom = 32;

/// The first unit keyword at `at` (in the order the unit reader tries them),
/// appended to the `n` characters of `chars`; moves `at` past it. False,
/// leaving both, where none is there or there is no room for it.
bool unitInPlace(Input& at, std::span<char32_t, kBareNumberRoom> chars, std::size_t& n) {
  for (const TextView unit : scan::unitKeywords) {
    Input in = at;
    std::size_t k = 0;
    while (k < unit.size() && !in.atEnd() && in.peek() == unit[k]) {
      in.advance();
      ++k;
    }
    if (k < unit.size()) continue;
    if (n + k > chars.size()) return false;
    std::copy(unit.begin(), unit.end(), chars.begin() + static_cast<std::ptrdiff_t>(n));
    n += k;
    at = in;
    return true;
  }
  return false;
}

/// The plain dimension at `in`, its characters put in `chars`: at most one
/// sign, then number characters other than a lone "." or ",", then a unit
/// keyword or none, before a character that endsPlainDimension (or no unit,
/// before a letter that begins no keyword), all read as the value readers
/// read them, across the ends of texts. Gives its length and
/// moves `in` past it; 0, leaving `in`, where the input does not go on so.
/// Every value reader reads such a dimension alike, without expanding
/// anything: the glue value's first dimension, without "true", with neither
/// "plus" nor "minus" after it.
std::size_t plainDimension(Input& in, std::span<char32_t, kBareNumberRoom> chars) {
  Input at = in;
  std::size_t n = 0;
  if (!at.atEnd() && (at.peek() == U'-' || at.peek() == U'+')) {
    chars[n++] = at.peek();
    at.advance();
  }
  const std::size_t first = n;
  while (!at.atEnd() && isNumberChar(at.peek())) {
    if (n == chars.size()) return 0;
    chars[n++] = at.peek();
    at.advance();
  }
  if (n == first || (n == first + 1 && !isDigit(chars[first]))) return 0;
  if (!at.atEnd() && isLatin1Letter(at.peek())) {
    // A letter that begins no keyword ends a bare number ("0x01").
    if (beginsNoKeywordAfterNumber(at.peek())) {
      in = at;
      return n;
    }
    if (!unitInPlace(at, chars, n)) return 0;
  }
  if (at.atEnd() || !endsPlainDimension(at.peek())) return 0;
  in = at;
  return n;
}

}  // namespace

bool valueSurelyAbsent(const Cursor& at, Env& env) {
  // Before anything but "=" or "{", the operand's "=" and expansion read
  // nothing where its body surely fails (a control sequence that starts no
  // value is no macro).
  if (at.input.atEnd()) return false;
  switch (at.input.peek()) {
    case U'=':
      return false;
    case U'{':
      return noValueInBraces(at, env);
    default:
      return operandSurelyFails(at, env);
  }
}

Reply<Text> bracedValueEnd(const Cursor& at, Env& env, Text value) {
  auto blanks = scan::parseBlanks(at, env);
  auto close = then(blanks, scan::closeBraceChar(blanks.next, env), env);
  if (!close.ok) return failAs<Text>(close);
  return succeed(close.next, value, true, close.error);
}

Reply<Text> parseRegisterValue(const Cursor& at, Env& env, ValueMode mode, KeywordEnds ends) {
  auto leading = scan::parseBlanks(at, env);
  // Most commands that try a value have none after them: without errors to
  // show, that failure is known from the next few characters. A braced
  // operand fails after its opening brace.
  if (!env.errors.on() && valueSurelyAbsent(leading.next, env))
    return fail<Text>(ParseError{}, leading.consumed || leading.next.input.peek() == U'{');
  // Mostly a value is a number with or without a unit ("-3,0)", "0.7cm]"):
  // read here as the operand body reads it, blanks before it in its text.
  if (!env.errors.on()) {
    char32_t chars[kBareNumberRoom];
    Cursor next = leading.next;
    if (const std::size_t length = plainDimension(next.input, chars); length != 0) {
      const Text number = Text::copy(TextView(chars, length), env.arena);
      return succeed(next, joinTexts(env.arena, {leading.value, number}), true, ParseError{});
    }
  }
  auto equals = then(leading, optionalKeyword(leading.next, env, scan::equalsText.text()), env);
  // The expansion comes after the "=": an "=" that a macro yields is no optional "=".
  auto expanded = then(equals, expandMacroInInput(equals.next, env), env);
  auto blanks = then(expanded, scan::parseBlanks(expanded.next, env), env);
  const Cursor& here = blanks.next;
  auto operand = tentative(operandBody(here, env, mode, ends));
  operand = orElse(operand, env, [&] { return bracedOperand(here, env, mode, ends); });
  if (operand.ok) operand.value = joinTexts(env.arena, {leading.value, equals.value, blanks.value, operand.value});
  return then(blanks, operand, env);
}

Reply<Text> parseGlueValue(const Cursor& at, Env& env, ValueMode mode, KeywordEnds ends) {
  auto blanks = scan::parseBlanks(at, env);
  // As in parseRegisterValue; a glue value is never braced.
  if (!env.errors.on() && !blanks.next.input.atEnd()) {
    const char32_t c = blanks.next.input.peek();
    if (c == U'{' || startsNoValue(c)) return fail<Text>(ParseError{}, blanks.consumed);
    if (c == U'\\' && controlSequenceStartsNoValue(blanks.next.input, blanks.next.state))
      return fail<Text>(ParseError{}, blanks.consumed);
  }
  const WordEnds words{mode, kGlueParts, false};
  auto value =
      then(blanks, glueComponent(blanks.next, env, mode, ends == KeywordEnds::AtWordEnd ? &words : nullptr), env);
  if (!value.ok) return value;
  auto first = then(value, optionalPlusMinusPart(value.next, env, mode, ends, kGlueParts - 1), env);
  auto second = then(first, optionalPlusMinusPart(first.next, env, mode, ends, kGlueParts - 2), env);
  return succeed(second.next, joinTexts(env.arena, {blanks.value, value.value}), second.consumed, second.error);
}

bool gluePartAtWordEnd(const Cursor& at, Env& env, ValueMode mode, int partsAfter) {
  return plusMinusPart(at, env, mode, KeywordEnds::AtWordEnd, partsAfter).ok;
}

}  // namespace morvane::registers
