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

/// Puts `before`, then the text of the argument read by bracedGroup at `at`
/// as `argument` (its blanks and items, without its braces), then `after` in
/// front of `rest`. An argument read where a branch holds its text goes back
/// as that text.
Cursor putBackArgument(const Cursor& rest, Env& env, TextView before, const Cursor& at, const Tex* argument, Mode mode,
                       TextView after) {
  const auto& group = argument->as<TexDelimited>();
  BranchBuilder text;
  text.text(before);
  text.text(group.blankBefore.view());
  if (const macros::GroupText own = macros::groupTextAt(at, *argument, env, mode); own.note) {
    text.branch(own.inner, own.note);
  } else {
    for (const Tex* item : group.contents) text.item(BodyItem::of(item));
    text.text(group.closeText.view());
  }
  text.text(after);
  return text.putBack(rest, env);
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
  const Cursor next =
      putBackArgument(elsePart.next, env, leading.value.view(), thenPart.next, elsePart.value, mode, {});
  return succeed(next, command.blankNode, true, elsePart.error);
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
  const Cursor next =
      star.ok ? putBackArgument(star.next, env, command.blank.view(), first.next, second.value, mode, kBlankStar.view())
              : putBackArgument(blanks.next, env, command.blank.view(), afterName, first.value, mode, {});
  return succeed(next, emptyNode(), true, env.merge(blanks.error, star.error));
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
  const Cursor next =
      match ? putBackArgument(second.next, env, command.blank.view(), testChar.next, first.value, mode, U" ")
            : putBackArgument(second.next, env, command.blank.view(), first.next, second.value, mode, U" ");
  return succeed(next, emptyNode(), true, second.error);
}

}  // namespace morvane::conditionals
