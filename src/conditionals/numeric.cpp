// \ifnum and \ifmmode: the test decides which part of the body before and
// after its first "\else" comes back, after the command's blank text.
#include <cstdint>

#include "conditionals/body_items.hpp"
#include "conditionals/branch_texts.hpp"
#include "conditionals/conditionals.hpp"
#include "conditionals/memo_kinds.hpp"
#include "macros/tex_as_txt.hpp"
#include "parser/arguments.hpp"
#include "scan/blanks.hpp"
#include "scan/char_readers.hpp"
#include "scan/keywords.hpp"
#include "scan/read_number.hpp"
#include "scan/single_chars.hpp"

namespace morvane::conditionals {
namespace {

enum class Relation : std::uint8_t { Less, Greater, Equal };

/// "<", ">" or "="; fails without consuming input on any other character.
Reply<Relation> ifnumRelation(const Cursor& at, Env& env) {
  auto less = scan::lessChar(at, env);
  if (less.ok) return succeed(less.next, Relation::Less, true, less.error);
  auto greater = orElse(failAs<char32_t>(less), env, [&] { return scan::greaterChar(at, env); });
  if (greater.ok) return succeed(greater.next, Relation::Greater, true, greater.error);
  auto equals = orElse(greater, env, [&] { return scan::equalsChar(at, env); });
  if (equals.ok) return succeed(equals.next, Relation::Equal, true, equals.error);
  return failAs<Relation>(equals);
}

/// One operand: the next element that is not an empty TexEmpty, and the
/// number its TeX text opens with (0 when it opens with no digit).
Reply<std::int64_t> ifnumOperand(const Cursor& at, Env& env, Mode mode) {
  auto element = parser::parseNonEmpty(at, env, mode);
  if (!element.ok) return failAs<std::int64_t>(element);
  const std::u32string text = macros::texAsTxt(*element.value);
  return succeed(element.next, scan::readNumber(0, text), element.consumed, element.error);
}

bool holds(std::int64_t first, Relation relation, std::int64_t second) {
  switch (relation) {
    case Relation::Less:
      return first < second;
    case Relation::Greater:
      return first > second;
    case Relation::Equal:
      return first == second;
  }
  return false;
}

/// Puts back the blank text and the part before the else item (`before`) or
/// the part after it, with the else item itself when `withElse`.
Reply<const Tex*> chosenPartText(const Cursor& at, Env& env, Text blank, BodySpan items, bool before, bool withElse) {
  const ElseSplit split = elseItemSplit(items);
  BranchBuilder text;
  text.text(blank.view());
  text.items(before ? itemsBefore(items, split) : itemsFrom(items, split, withElse));
  return succeed(text.putBack(at, env), emptyNode(), false, env.noError(at));
}

}  // namespace

Reply<const Tex*> ifnumCommand(const Cursor& afterName, Env& env, const ConditionalCommand& command) {
  if (command.name != scan::kIfnum.view()) return scan::emptyFailure<const Tex*>(afterName, env);
  const Mode mode = command.mode;
  return rememberedConditional(afterName, env, mode, memo::kIfnumTex, memo::kIfnumMath, [&] {
    auto blanks = scan::parseBlanks(afterName, env);
    auto first = then(blanks, ifnumOperand(blanks.next, env, mode), env);
    if (!first.ok) return tentative(failAs<const Tex*>(first));
    auto between = then(first, scan::parseBlanks(first.next, env), env);
    auto relation = then(between, ifnumRelation(between.next, env), env);
    if (!relation.ok) return tentative(failAs<const Tex*>(relation));
    // The blanks after the relation belong to the second operand.
    auto second = then(relation, ifnumOperand(relation.next, env, mode), env);
    if (!second.ok) return tentative(failAs<const Tex*>(second));
    auto after = then(second, scan::parseBlanks(second.next, env), env);
    BodyItems items;
    auto body = then(after, fiBodyItems(after.next, env, mode, items), env);
    if (!body.ok) return tentative(failAs<const Tex*>(body));
    const bool test = holds(first.value, relation.value, second.value);
    return then(body, chosenPartText(body.next, env, command.blank, items, test, false), env);
  });
}

Reply<const Tex*> ifmmodeCommand(const Cursor& afterName, Env& env, const ConditionalCommand& command) {
  if (command.name != scan::kIfmmode.view()) return scan::emptyFailure<const Tex*>(afterName, env);
  const Mode mode = command.mode;
  return rememberedConditional(afterName, env, mode, memo::kIfmmodeTex, memo::kIfmmodeMath, [&] {
    auto blanks = scan::parseBlanks(afterName, env);
    BodyItems items;
    auto body = then(blanks, fiBodyItems(blanks.next, env, mode, items), env);
    if (!body.ok) return tentative(failAs<const Tex*>(body));
    const bool math = mode == Mode::Math;
    return then(body, chosenPartText(body.next, env, command.blank, items, math, true), env);
  });
}

}  // namespace morvane::conditionals
