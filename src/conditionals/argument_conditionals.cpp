// \ifthenelse, \@ifstar and \@ifnextchar: conditionals over braced arguments,
// whose items are read as argument items (user macros expanded, no command
// carried out) and put back as text.
#include "conditionals/branch_texts.hpp"
#include "conditionals/conditionals.hpp"
#include "macros/argument_item.hpp"
#include "scan/blanks.hpp"
#include "scan/char_readers.hpp"
#include "scan/keywords.hpp"

namespace morvane::conditionals {
namespace {

/// The text of an argument read by bracedGroup (its blanks and items, without
/// its braces) between `before` and `after`.
BranchText argumentText(std::u32string before, const Tex* argument, TextView after) {
  const auto& group = argument->as<TexDelimited>();
  before.append(group.blankBefore.view());
  std::u32string closing(group.closeText.view());
  closing.append(after);
  return BranchText{std::move(before), group.contents, std::move(closing)};
}
/// The text " *" that follows the second argument of a starred \@ifstar.
constexpr FixedText kBlankStar{U" *"};

}  // namespace

Reply<const Tex*> ifthenelseCommand(const Cursor& afterName, Env& env, const ConditionalCommand& command) {
  if (command.name != scan::kIfthenelse.view()) return scan::emptyFailure<const Tex*>(afterName, env);
  const Mode mode = command.mode;
  auto leading = scan::parseBlanks(afterName, env);
  auto test = then(leading, macros::groupItem(leading.next, env, mode), env);
  if (!test.ok) return tentative(failAs<const Tex*>(test));
  auto thenPart = then(test, macros::groupItem(test.next, env, mode), env);
  if (!thenPart.ok) return tentative(failAs<const Tex*>(thenPart));
  auto elsePart = then(thenPart, macros::bracedGroup(thenPart.next, env, mode), env);
  if (!elsePart.ok) return tentative(failAs<const Tex*>(elsePart));
  const BranchText text = argumentText(std::u32string(leading.value.view()), elsePart.value, {});
  return succeed(putBack(elsePart.next, env, text), command.blankNode, true, elsePart.error);
}

Reply<const Tex*> ifstarCommand(const Cursor& afterName, Env& env, const ConditionalCommand& command) {
  if (command.name != scan::kAtIfstar.view()) return scan::emptyFailure<const Tex*>(afterName, env);
  const Mode mode = command.mode;
  auto first = macros::bracedGroup(afterName, env, mode);
  if (!first.ok) return tentative(failAs<const Tex*>(first));
  auto second = then(first, macros::bracedGroup(first.next, env, mode), env);
  if (!second.ok) return tentative(failAs<const Tex*>(second));
  // The blanks before the star test are dropped, star or not.
  auto blanks = then(second, scan::parseBlanks(second.next, env), env);
  auto star = scan::starChar(blanks.next, env);
  const BranchText text = star.ok ? argumentText(std::u32string(command.blank.view()), second.value, kBlankStar.view())
                                  : argumentText(std::u32string(command.blank.view()), first.value, {});
  const Cursor& rest = star.ok ? star.next : blanks.next;
  return succeed(putBack(rest, env, text), emptyNode(), true, env.merge(blanks.error, star.error));
}

Reply<const Tex*> ifnextcharCommand(const Cursor& afterName, Env& env, const ConditionalCommand& command) {
  if (command.name != scan::kAtIfnextchar.view()) return scan::emptyFailure<const Tex*>(afterName, env);
  const Mode mode = command.mode;
  auto testChar = scan::anyCharacter(afterName, env);
  if (!testChar.ok) return failAs<const Tex*>(testChar);
  auto first = then(testChar, macros::bracedGroup(testChar.next, env, mode), env);
  if (!first.ok) return tentative(failAs<const Tex*>(first));
  auto second = then(first, macros::bracedGroup(first.next, env, mode), env);
  if (!second.ok) return tentative(failAs<const Tex*>(second));
  // The character after the arguments is compared, not consumed: it stays at
  // the start of the rest, after the text put back.
  const Input& rest = second.next.input;
  const bool match = !rest.atEnd() && rest.peek() == testChar.value;
  const BranchText text = argumentText(std::u32string(command.blank.view()), match ? first.value : second.value, U" ");
  return succeed(putBack(second.next, env, text), emptyNode(), true, second.error);
}

}  // namespace morvane::conditionals
