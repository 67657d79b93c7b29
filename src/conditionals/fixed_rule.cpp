// \ifcase, \iffalse and \iftrue: resolved by a rule that evaluates nothing.
#include "conditionals/body_items.hpp"
#include "conditionals/branch_texts.hpp"
#include "conditionals/conditionals.hpp"
#include "conditionals/markers.hpp"
#include "macros/argument_item.hpp"
#include "scan/char_readers.hpp"
#include "scan/keywords.hpp"

namespace morvane::conditionals {
namespace {

/// The command's node once its reading succeeded after consuming input.
Reply<const Tex*> yieldBlankNode(Reply<const Tex*> r, const ConditionalCommand& command) {
  if (r.ok) r.value = command.blankNode;
  return r;
}

/// Where the kept part of an \iftrue body begins: after an "\else" met before
/// any "\fi", or else at the command. The items on the way are dropped; a
/// "\fi" or the end of the input first means there is no part to drop.
Cursor iftrueKeptPartStart(const Cursor& afterName, Env& env, Mode mode) {
  Cursor cur = afterName;
  for (;;) {
    auto elseMarker = parseElse(cur, env);
    if (elseMarker.ok) return elseMarker.next;
    if (parseFi(cur, env).ok) return afterName;
    auto item = tentative(macros::argumentItem(cur, env, mode));
    if (!item.ok) return afterName;
    cur = item.next;
  }
}

}  // namespace

Reply<const Tex*> ifcaseCommand(const Cursor& afterName, Env& env, const ConditionalCommand& command) {
  if (command.name != scan::kIfcase.view()) return scan::emptyFailure<const Tex*>(afterName, env);
  return rememberedConditional(afterName, env, command.mode, MemoReader::IfcaseTex, MemoReader::IfcaseMath, [&] {
    NodeBuffer items;
    auto body = fiBodyItems(afterName, env, command.mode, items);
    if (!body.ok) return tentative(failAs<const Tex*>(body));
    return succeed(body.next, command.blankNode, true, body.error);
  });
}

Reply<const Tex*> iffalseCommand(const Cursor& afterName, Env& env, const ConditionalCommand& command) {
  if (command.name != scan::kIffalse.view()) return scan::emptyFailure<const Tex*>(afterName, env);
  return rememberedConditional(afterName, env, command.mode, MemoReader::IffalseTex, MemoReader::IffalseMath, [&] {
    NodeBuffer items;
    auto body = fiBodyItems(afterName, env, command.mode, items);
    if (!body.ok) return tentative(failAs<const Tex*>(body));
    return yieldBlankNode(then(body, iffalseBodyText(body.next, env, items), env), command);
  });
}

Reply<const Tex*> iftrueCommand(const Cursor& afterName, Env& env, const ConditionalCommand& command) {
  if (command.name != scan::kIftrue.view()) return scan::emptyFailure<const Tex*>(afterName, env);
  const Cursor start = iftrueKeptPartStart(afterName, env, command.mode);
  NodeBuffer items;
  auto body = manyTillFold(
      start, env, [&](const Cursor& c) { return tentative(macros::argumentItem(c, env, command.mode)); },
      [&](const Cursor& c) { return parseFi(c, env); }, [&](const Tex* node) { items.push_back(node); });
  if (!body.ok) return tentative(failAs<const Tex*>(body));
  return yieldBlankNode(then(body, iftrueBodyText(body.next, env, items), env), command);
}

}  // namespace morvane::conditionals
