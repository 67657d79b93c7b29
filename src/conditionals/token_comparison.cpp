// \ifx: the two tokens are read and dropped, never compared; the body comes
// back whole, or from its first "\else" on.
#include "conditionals/body_items.hpp"
#include "conditionals/branch_texts.hpp"
#include "conditionals/conditionals.hpp"
#include "conditionals/memo_kinds.hpp"
#include "macros/control_sequence.hpp"
#include "scan/blanks.hpp"
#include "scan/char_readers.hpp"
#include "scan/keywords.hpp"

namespace morvane::conditionals {
namespace {

/// Blanks and one control sequence, both dropped.
Reply<Unit> ifxToken(const Cursor& at, Env& env, Mode mode) {
  auto blanks = scan::parseBlanks(at, env);
  // The token's failure is joined to the blanks already read, so it can count as consuming input;
  // the caller has to make it tentative.
  auto token = then(blanks, macros::controlSequenceItem(blanks.next, env, mode), env);
  if (!token.ok) return failAs<Unit>(token);
  return succeed(token.next, Unit{}, true, token.error);
}

}  // namespace

Reply<const Tex*> ifxCommand(const Cursor& afterName, Env& env, const ConditionalCommand& command) {
  if (command.name != scan::kIfx.view()) return scan::emptyFailure<const Tex*>(afterName, env);
  const Mode mode = command.mode;
  return rememberedConditional(afterName, env, mode, memo::kIfxTex, memo::kIfxMath, [&] {
    auto first = ifxToken(afterName, env, mode);
    // Rewinds past the blanks, so the keyword chain can go on from the place after the name.
    if (!first.ok) return tentative(failAs<const Tex*>(first));
    auto second = then(first, ifxToken(first.next, env, mode), env);
    if (!second.ok) return tentative(failAs<const Tex*>(second));
    // Blanks dropped here never reach the first body item: for "\ifx\a\b x\fi" the text put back
    // is "x", without the space.
    auto blanks = then(second, scan::parseBlanks(second.next, env), env);
    BodyItems items;
    auto body = then(blanks, fiBodyItems(blanks.next, env, mode, items), env);
    if (!body.ok) return tentative(failAs<const Tex*>(body));
    auto put = then(body, ifxBodyText(body.next, env, items), env);
    // The blank before the command stays in the tree through this node; ifxBodyText is not given
    // it, whereas \ifnum puts its blank back into the input.
    put.value = command.blankNode;
    return put;
  });
}

}  // namespace morvane::conditionals
