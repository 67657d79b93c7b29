#include "definitions/definition_body.hpp"

#include <vector>

#include "combinators/remembered_loop.hpp"
#include "definitions/memo_kinds.hpp"
#include "macros/argument_item.hpp"
#include "macros/control_sequence.hpp"
#include "macros/group_body.hpp"
#include "macros/group_contents.hpp"
#include "scan/blanks.hpp"
#include "scan/char_readers.hpp"
#include "scan/parameter_reference.hpp"
#include "scan/tokens.hpp"

namespace morvane::definitions {

Reply<const Tex*> definitionBodyItem(const Cursor& at, Env& env) {
  // Without errors to show, most items are known from their first character:
  // a plain one (nor '#') can only be read as its symbol, and at a backslash
  // every alternative before the control sequence fails without reading
  // anything (the brace group's only after raising the nesting count, so
  // not at the nesting bound).
  if (!env.errors.on() && !at.input.atEnd()) {
    const char32_t c = at.input.peek();
    if (c != U'#' && macros::plainCharacterAt(at)) return macros::characterSymbol(at, env);
    if (c == U'\\' && env.depth < env.nestingBound) {
      auto name = macros::defControlSequenceItem(at, env);
      return name.ok ? name : scan::symbolToken(at, env);
    }
  }
  auto reference = tentative(scan::parameterReference(at, env));
  return orElse(reference, env, [&] { return tentative(macros::defGroupContents(at, env)); });
}

Reply<char32_t> definitionBodyEnd(const Cursor& at, Env& env) {
  // Without errors to show: no blank and no '}' ahead fails at once.
  if (!env.errors.on() && !at.input.atEnd() && !scan::startsBlank(at.input.peek())) {
    if (at.input.peek() != U'}') return fail<char32_t>(ParseError{}, false);
    return succeed(Cursor{at.input.next(), at.state}, U'}', true, ParseError{});
  }
  auto blanks = scan::parseBlanks(at, env);
  return tentative(then(blanks, scan::closeBraceChar(blanks.next, env), env));
}

Reply<NodeList> definitionBody(const Cursor& afterOpen, Env& env) {
  std::vector<const Tex*> items;
  // Remembered: the body of each definition inside an unclosed body would
  // otherwise read the rest of the input again.
  auto loop = rememberedManyTillFold(
      afterOpen, env, memo::kDefinitionBodyItems, [&](const Cursor& c) { return definitionBodyItem(c, env); },
      [&](const Cursor& c) { return definitionBodyEnd(c, env); },
      [&](const Tex* node) {
        if (items.empty()) items.reserve(macros::kItemsAtFirst);
        items.push_back(node);
      });
  if (!loop.ok) return failAs<NodeList>(loop);
  return succeed(loop.next, NodeList::copy(items, env.arena), loop.consumed, loop.error);
}

Reply<NodeList> environmentCode(const Cursor& at, Env& env) {
  auto open = scan::openBraceChar(at, env);
  if (!open.ok) return failAs<NodeList>(open);
  return then(open, definitionBody(open.next, env), env);
}

}  // namespace morvane::definitions
