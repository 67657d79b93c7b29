/*
 * Reads the dimensions that follow rule commands and yields an empty node for a whole argument
 * list. Readers are chained through replies: each one starts at the previous reply's `next`, and
 * `then` joins the two. The ok checks between steps matter because C++ evaluates the second reader
 * before `then` is called; without them it would run after a failure. ruleSpecification repeats
 * ruleKeywordValue and relies on its failures consuming nothing.
 */
#include "layout/rules.hpp"

#include "layout/readers.hpp"
#include "registers/value_text.hpp"
#include "scan/blanks.hpp"
#include "scan/keywords.hpp"
#include "scan/single_chars.hpp"

namespace morvane::layout {

Reply<Text> ruleOptionEnd(const Cursor& at, Env& env) {
  auto blanks = scan::parseBlanks(at, env);
  return then(blanks, scan::closeBracketText(blanks.next, env), env);
}

Reply<const Tex*> ruleArguments(const Cursor& at, Env& env, Mode mode) {
  auto blanks = scan::parseBlanks(at, env);
  auto raise = then(blanks, scan::openBracketChar(blanks.next, env), env);
  // Without blanks or a "[", the width is read from `at` itself: the failed raise becomes a
  // success that consumed nothing and still carries its error.
  Reply<Unit> before = succeed(at, Unit{}, false, raise.error);
  if (raise.consumed) {
    // Blanks or a "[" were read: the raise must follow whole.
    if (!raise.ok) return tentative(failAs<const Tex*>(raise));
    auto value = then(raise, registerValue(raise.next, env, mode), env);
    if (!value.ok) return tentative(failAs<const Tex*>(value));
    auto end = then(value, ruleOptionEnd(value.next, env), env);
    if (!end.ok) return tentative(failAs<const Tex*>(end));
    before = succeed(end.next, Unit{}, true, end.error);
  }
  auto width = then(before, registerValue(before.next, env, mode), env);
  if (!width.ok) return tentative(failAs<const Tex*>(width));
  auto height = then(width, registerValue(width.next, env, mode), env);
  if (!height.ok) return tentative(failAs<const Tex*>(height));
  return succeed(height.next, emptyNode(), true, height.error);
}

Reply<const Tex*> ruleKeywordValue(const Cursor& at, Env& env, Mode mode) {
  const Point start = at.point();
  auto blanks = scan::parseBlanks(at, env);
  const Cursor& c = blanks.next;
  // The keywords begin with different letters: at most one is read past its first.
  auto word = keyword(c, env, scan::kHeight.view());
  word = orElse(word, env, [&] { return keyword(c, env, scan::kDepth.view()); });
  word = orElse(word, env, [&] { return keyword(c, env, scan::kWidth.view()); });
  auto read = then(blanks, word, env);
  if (!read.ok) return tentative(failAs<const Tex*>(read));
  auto value = then(read, registerValue(read.next, env, mode), env);
  if (!value.ok) return tentative(failAs<const Tex*>(value));
  // Only the keyword and the value go into the text. The blanks before the keyword are left out,
  // though the node's range, which begins at `start`, includes them.
  const Text text = registers::joinTexts(env.arena, {Text::copy(read.value, env.arena), value.value});
  const Tex* node = makeTextNode(env.arena, TexKind::Dimention, start, value.next.point(), text, Text());
  return succeed(value.next, node, true, value.error);
}

// For "height 2pt depth" the first item is taken; "depth" has no value, so its reading fails as a
// whole and the loop ends with "depth" unread.
Reply<const Tex*> ruleSpecification(const Cursor& at, Env& env, Mode mode) {
  auto items = manyFold(
      at, env, [&](const Cursor& c) { return ruleKeywordValue(c, env, mode); }, [](const Tex*) {});
  return succeed(items.next, emptyNode(), items.consumed, items.error);
}

}  // namespace morvane::layout
