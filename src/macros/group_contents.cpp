#include "macros/group_contents.hpp"

#include "macros/argument_item.hpp"
#include "macros/control_sequence.hpp"
#include "macros/group_body.hpp"
#include "macros/memo_kinds.hpp"
#include "scan/blanks.hpp"
#include "scan/char_readers.hpp"
#include "scan/keywords.hpp"
#include "scan/parameter_reference.hpp"
#include "scan/tokens.hpp"

namespace morvane::macros {
namespace {

/// Blanks, '{', items of `mode` up to blanks and '}', those blanks and the '}'.
Reply<const Tex*> braceGroup(const Cursor& at, Env& env, Mode mode) {
  const Point start = at.point();
  auto blanks = scan::parseBlanks(at, env);
  auto open = then(blanks, scan::openBraceChar(blanks.next, env), env);
  if (!open.ok) return failAs<const Tex*>(open);
  const LoopKind& loop = memoForMode(mode, memo::kContentsItemsTex, memo::kContentsItemsMath, memo::kContentsItemsDef);
  auto item = [&](const Cursor& c) { return groupContents(c, env, mode); };
  auto body = then(open, groupBody(open.next, env, loop, item), env);
  if (!body.ok) return failAs<const Tex*>(body);
  const Tex* group =
      texBraces(env.arena, start, body.next.point(), scan::kOpenBrace.text(), body.value.closeText(env.arena),
                NodeList::copy(body.value.items, env.arena), blanks.value);
  return succeed(body.next, group, true, body.error);
}

Reply<const Tex*> groupAlternative(const Cursor& at, Env& env, Mode mode) {
  NestingGuard nesting(env);
  // The memo key does not tell the modes apart; definition text is read in "def" only.
  if (mode != Mode::Def || !braceAfterBlanks(at, env)) return braceGroup(at, env, mode);
  return env.memo.run<const Tex*>(memo::kGroupContentsGroup, at, [&] { return braceGroup(at, env, mode); });
}

}  // namespace

Reply<const Tex*> groupContents(const Cursor& at, Env& env, Mode mode) {
  // As in argumentItem: a plain character (nor '#') is a symbol, decided at once.
  // At a backslash the comment, parameter reference and group readers fail
  // without reading anything (the group's only after raising the nesting
  // count, so not at the nesting bound): the control sequence is tried first.
  if (!env.errors.on() && !at.input.atEnd()) {
    const char32_t c = at.input.peek();
    if (c != U'#' && plainCharacterAt(at)) return characterSymbol(at, env);
    if (c == U'\\' && env.depth < env.nestingBound) {
      auto command = controlSequenceItem(at, env, mode);
      return command.ok ? command : scan::symbolToken(at, env);
    }
  }
  auto r = tentative(scan::parseComment(at, env));
  r = orElse(r, env, [&] { return tentative(scan::parameterReference(at, env)); });
  r = orElse(r, env, [&] { return tentative(groupAlternative(at, env, mode)); });
  r = orElse(r, env, [&] { return tentative(controlSequenceItem(at, env, mode)); });
  r = orElse(r, env, [&] { return tentative(scan::symbolToken(at, env)); });
  return orElse(r, env, [&] { return tentative(scan::spaceToken(at, env)); });
}

}  // namespace morvane::macros
