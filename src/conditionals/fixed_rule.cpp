// \ifcase, \iffalse and \iftrue: resolved by a rule that evaluates nothing.
#include "combinators/remembered_loop.hpp"
#include "conditionals/body_items.hpp"
#include "conditionals/branch_texts.hpp"
#include "conditionals/conditionals.hpp"
#include "conditionals/markers.hpp"
#include "conditionals/memo_kinds.hpp"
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
/// Both loops of \iftrue read argument items and remember where they failed:
/// the rest of the input is then read once for any number of unclosed \iftrue.
/// Each item of text put back that they read counts towards the rewrite
/// bound's scanned characters: an \iftrue in a recursive macro reads its
/// growing expansion again at each call.
Cursor iftrueKeptPartStart(const Cursor& afterName, Env& env, Mode mode) {
  const LoopKind& loop = mode == Mode::Math ? memo::kIftrueOptionalItemsMath : memo::kIftrueOptionalItemsTex;
  BodyItems runs;  // passed over, and dropped with the rest
  auto part = rememberedManyTillFold(
      afterName, env, loop,
      [&](const Cursor& c) {
        // A "\fi" first ends the search as a failure: there is no part to drop.
        if (parseFi(c, env).ok) return fail<const Tex*>(ParseError{}, true);
        env.countScannedItem(c);
        auto run = takenRun(c, env, RunKind::ArgumentsToElse, runs);
        return run.ok ? run : tentative(macros::argumentItem(c, env, mode));
      },
      [&](const Cursor& c) { return parseElse(c, env); }, [](const Tex*) {});
  return part.ok ? part.next : afterName;
}

}  // namespace

Reply<const Tex*> ifcaseCommand(const Cursor& afterName, Env& env, const ConditionalCommand& command) {
  if (command.name != scan::kIfcase.view()) return scan::emptyFailure<const Tex*>(afterName, env);
  return rememberedConditional(afterName, env, command.mode, memo::kIfcaseTex, memo::kIfcaseMath, [&] {
    BodyItems items;
    auto body = fiBodyItems(afterName, env, command.mode, items);
    if (!body.ok) return tentative(failAs<const Tex*>(body));
    return succeed(body.next, command.blankNode, true, body.error);
  });
}

Reply<const Tex*> iffalseCommand(const Cursor& afterName, Env& env, const ConditionalCommand& command) {
  if (command.name != scan::kIffalse.view()) return scan::emptyFailure<const Tex*>(afterName, env);
  return rememberedConditional(afterName, env, command.mode, memo::kIffalseTex, memo::kIffalseMath, [&] {
    BodyItems items;
    auto body = fiBodyItems(afterName, env, command.mode, items);
    if (!body.ok) return tentative(failAs<const Tex*>(body));
    return yieldBlankNode(then(body, iffalseBodyText(body.next, env, items), env), command);
  });
}

Reply<const Tex*> iftrueCommand(const Cursor& afterName, Env& env, const ConditionalCommand& command) {
  if (command.name != scan::kIftrue.view()) return scan::emptyFailure<const Tex*>(afterName, env);
  const Cursor start = iftrueKeptPartStart(afterName, env, command.mode);
  BodyItems items;
  BodyItems runs;
  // A brace group read where a branch holds its text goes back as that text.
  BodyItem lastGroup;
  auto body = rememberedManyTillFold(
      start, env, command.mode == Mode::Math ? memo::kIftrueItemsMath : memo::kIftrueItemsTex,
      [&](const Cursor& c) {
        env.countScannedItem(c);
        if (auto run = takenRun(c, env, RunKind::ArgumentsToFi, runs); run.ok) return run;
        auto item = tentative(macros::argumentItem(c, env, command.mode));
        if (item.ok && item.value->kind == TexKind::Braces) {
          const macros::GroupText text = macros::groupTextAt(c, *item.value, env, command.mode);
          lastGroup = BodyItem{item.value, text.whole, text.note};
        }
        return item;
      },
      [&](const Cursor& c) { return parseFi(c, env); },
      [&](const Tex* node) {
        if (isRunMarker(node))
          items.push_back(runs.back());
        else if (node == lastGroup.node && lastGroup.note)
          items.push_back(lastGroup);
        else
          items.push_back(BodyItem::of(node));
      });
  if (!body.ok) return tentative(failAs<const Tex*>(body));
  return yieldBlankNode(then(body, iftrueBodyText(body.next, env, items), env), command);
}

}  // namespace morvane::conditionals
