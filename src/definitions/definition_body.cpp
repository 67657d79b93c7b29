#include "definitions/definition_body.hpp"

#include <vector>

#include "macros/group_contents.hpp"
#include "scan/blanks.hpp"
#include "scan/char_readers.hpp"
#include "scan/parameter_reference.hpp"

namespace morvane::definitions {

Reply<const Tex*> definitionBodyItem(const Cursor& at, Env& env) {
  auto reference = tentative(scan::parameterReference(at, env));
  return orElse(reference, env, [&] { return tentative(macros::defGroupContents(at, env)); });
}

Reply<char32_t> definitionBodyEnd(const Cursor& at, Env& env) {
  auto blanks = scan::parseBlanks(at, env);
  return tentative(then(blanks, scan::closeBraceChar(blanks.next, env), env));
}

Reply<NodeList> definitionBody(const Cursor& afterOpen, Env& env) {
  std::vector<const Tex*> items;
  // Remembered: the body of each definition inside an unclosed body would
  // otherwise read the rest of the input again.
  auto loop = rememberedManyTillFold(
      afterOpen, env, MemoReader::DefinitionBodyItems, [&](const Cursor& c) { return definitionBodyItem(c, env); },
      [&](const Cursor& c) { return definitionBodyEnd(c, env); }, [&](const Tex* node) { items.push_back(node); });
  if (!loop.ok) return failAs<NodeList>(loop);
  return succeed(loop.next, NodeList::copy(items, env.arena), loop.consumed, loop.error);
}

Reply<NodeList> environmentCode(const Cursor& at, Env& env) {
  auto open = scan::openBraceChar(at, env);
  if (!open.ok) return failAs<NodeList>(open);
  return then(open, definitionBody(open.next, env), env);
}

}  // namespace morvane::definitions
