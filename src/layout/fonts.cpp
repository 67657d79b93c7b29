/*
 * Checks the form of a font declaration and throws its content away: the readers that yield a node
 * yield `emptyNode`. `fontArguments` reads up to the digits of the font name and leaves the rest
 * to `fontSizeClause`, which picks a keyword and passes `sizeKeyword` the reader for the value
 * behind it. What is undone on failure differs by level, and the choice between alternatives rests
 * on that.
 */
#include "layout/fonts.hpp"

#include <string>

#include "layout/readers.hpp"
#include "macros/control_sequence.hpp"
#include "scan/blanks.hpp"
#include "scan/keywords.hpp"
#include "scan/single_chars.hpp"
#include "scan/text_readers.hpp"

namespace morvane::layout {
namespace {

/// One or more characters of `read`, as read.
template <class Read>
Reply<Text> oneOrMore(const Cursor& at, Env& env, Read&& read) {
  auto first = read(at, env);
  if (!first.ok) return failAs<Text>(first);
  // The first character is read apart from the loop so that an empty run fails; the loop then
  // stops at the first character that `read` refuses, so digits read from "10 at" give "10".
  std::u32string text(1, first.value);
  auto rest =
      then(first,
           manyFold(
               first.next, env, [&](const Cursor& c) { return read(c, env); }, [&](char32_t c) { text.push_back(c); }),
           env);
  return succeed(rest.next, Text::copy(text, env.arena), true, rest.error);
}

/// `word`, blanks, then `value`: a size keyword and what follows it. Once the
/// keyword's first letter is read, any failure is one after consuming input.
template <class Value>
Reply<const Tex*> sizeKeyword(const Cursor& at, Env& env, TextView word, Value&& value) {
  auto read = keyword(at, env, word);
  if (!read.ok) return failAs<const Tex*>(read);
  auto blanks = then(read, scan::parseBlanks(read.next, env), env);
  auto v = then(blanks, value(blanks.next), env);
  // Reports consumed input whatever the value reader said, because the keyword is already read;
  // `orElse` in `fontSizeClause` then keeps this failure and tries no other form.
  if (!v.ok) return fail<const Tex*>(v.error, true);
  return succeed(v.next, emptyNode(), true, v.error);
}

Reply<Text> glueValue(const Cursor& at, Env& env, Mode mode) {
  return registers::parseGlueValue(at, env, registers::valueModeOf(mode));
}

}  // namespace

Reply<Text> parseMagstep(const Cursor& at, Env& env) {
  auto blanks = scan::parseBlanks(at, env);
  return then(blanks, scan::magstepValue(blanks.next, env), env);
}

Reply<Text> scaleFactor(const Cursor& at, Env& env, Mode mode) {
  Alternatives<Text> factor(at, env);
  // Digits win over a dimension: "1200" is taken whole, while of "12pt" this reader takes "12" and
  // leaves "pt" unread. Each later form is read only when the one before it has failed.
  if (factor.tried(tentative(oneOrMore(at, env, scan::digitChar)))) return factor.result();
  if (factor.tried(tentative(glueValue(at, env, mode)))) return factor.result();
  // "\magstep" is matched as a keyword: no test is made of what follows it.
  const auto magstep = [&]() -> Reply<Text> {
    auto word = keyword(at, env, scan::kCsMagstep.view());
    if (!word.ok) return failAs<Text>(word);
    return then(word, parseMagstep(word.next, env), env);
  };
  if (factor.tried(tentative(magstep()))) return factor.result();
  return factor.failed();
}

Reply<const Tex*> fontSizeClause(const Cursor& at, Env& env, Mode mode) {
  // Not tentative, so text that merely begins like "at" is no absent size: "abc" fails after its
  // "a", and neither "scaled" nor the empty form is tried.
  auto size = sizeKeyword(at, env, scan::kAt.view(), [&](const Cursor& c) { return glueValue(c, env, mode); });
  size = orElse(size, env, [&] {
    return sizeKeyword(at, env, scan::kScaled.view(), [&](const Cursor& c) { return scaleFactor(c, env, mode); });
  });
  return orElse(size, env, [&] { return succeed(at, emptyNode(), false, env.noError(at)); });
}

// In "\font\x=cmr10 at 12pt" the name is "\x", the letters are "cmr", the digits "10", and the
// clause takes "at 12pt". Letters and digits are both required, so a font name without digits
// fails.
Reply<const Tex*> fontArguments(const Cursor& at, Env& env, Mode mode) {
  auto before = scan::parseBlanks(at, env);
  auto name = then(before, macros::controlSequenceItem(before.next, env, mode), env);
  if (!name.ok) return tentative(name);
  auto gap = then(name, scan::parseBlanks(name.next, env), env);
  auto equals = then(gap, optionally(gap.next, scan::equalsChar(gap.next, env)), env);
  auto blanks = then(equals, scan::parseBlanks(equals.next, env), env);
  auto letters = then(blanks, oneOrMore(blanks.next, env, scan::letterChar), env);
  if (!letters.ok) return tentative(failAs<const Tex*>(letters));
  auto middle = then(letters, scan::parseBlanks(letters.next, env), env);
  auto digits = then(middle, oneOrMore(middle.next, env, scan::digitChar), env);
  if (!digits.ok) return tentative(failAs<const Tex*>(digits));
  auto after = then(digits, scan::parseBlanks(digits.next, env), env);
  return tentative(then(after, fontSizeClause(after.next, env, mode), env));
}

}  // namespace morvane::layout
