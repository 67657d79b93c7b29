#include "macros/argument_item.hpp"

#include "macros/argument_ends.hpp"
#include "macros/control_sequence.hpp"
#include "macros/group_body.hpp"
#include "scan/blanks.hpp"
#include "scan/char_readers.hpp"
#include "scan/keywords.hpp"
#include "scan/tokens.hpp"

namespace morvane::macros {
namespace {

Reply<GroupBody> itemsOf(const Cursor& afterOpen, Env& env, Mode mode) {
  const MemoReader loop =
      memoForMode(mode, MemoReader::ArgumentItemsTex, MemoReader::ArgumentItemsMath, MemoReader::ArgumentItemsDef);
  // A plain character other than '}' is the item argumentItem takes at once.
  auto quick = [&](Cursor& c) -> const Tex* {
    if (!plainCharacterAt(c) || c.input.peek() == U'}') return nullptr;
    auto symbol = characterSymbol(c, env);
    c = symbol.next;
    return symbol.value;
  };
  return groupBody(
      afterOpen, env, loop, [&](const Cursor& c) { return tentative(argumentItem(c, env, mode)); }, quick);
}

/// After the leading blanks: '{', blanks, `shift` ("$" or "$$"), blanks, '}'.
Reply<const Tex*> dollarForm(const Reply<Text>& blanks, Env& env, Point start, TextView shift) {
  auto open = then(blanks, scan::openBraceChar(blanks.next, env), env);
  if (!open.ok) return failAs<const Tex*>(open);
  auto inner = then(open, scan::parseBlanks(open.next, env), env);
  auto mark = then(inner, keyword(inner.next, env, shift), env);
  if (!mark.ok) return failAs<const Tex*>(mark);
  auto trailing = then(mark, scan::parseBlanks(mark.next, env), env);
  auto close = then(trailing, scan::closeBraceChar(trailing.next, env), env);
  if (!close.ok) return failAs<const Tex*>(close);
  const Point stop = close.next.point();
  std::u32string text(inner.value.view());
  text.append(shift);
  text.append(trailing.value.view());
  const Tex* symbol = texSymbol(env.arena, start, stop, Text::copy(text, env.arena), Text());
  const Tex* group = texBraces(env.arena, start, stop, scan::kOpenBrace.text(), scan::kCloseBrace.text(),
                               NodeList::copy(std::span(&symbol, 1), env.arena), blanks.value);
  return succeed(close.next, group, true, close.error);
}

Reply<const Tex*> generalForm(const Reply<Text>& blanks, Env& env, Mode mode, Point start) {
  auto open = then(blanks, scan::openBraceChar(blanks.next, env), env);
  if (!open.ok) return failAs<const Tex*>(open);
  auto body = then(open, itemsOf(open.next, env, mode), env);
  if (!body.ok) return failAs<const Tex*>(body);
  const Tex* group =
      texBraces(env.arena, start, body.next.point(), scan::kOpenBrace.text(), body.value.closeText(env.arena),
                NodeList::copy(body.value.items, env.arena), blanks.value);
  return succeed(body.next, group, true, body.error);
}

Reply<const Tex*> groupForms(const Cursor& at, Env& env, Mode mode) {
  const Point start = at.point();
  // Every form reads the same leading blanks, so they are read once.
  const Reply<Text> blanks = scan::parseBlanks(at, env);
  const bool braceNext = !blanks.next.input.atEnd() && blanks.next.input.peek() == U'{';
  if (!braceNext && !env.errors.on()) return fail<const Tex*>({}, false);

  Alternatives<const Tex*> choice(at, env);
  // Without errors to show, the lone-shift forms are tried only where a "$"
  // follows the brace and the blanks after it: elsewhere both fail.
  bool shiftAhead = true;
  if (!env.errors.on()) {
    Cursor inside = blanks.next;
    inside.input.advance();
    const Input after = scan::parseBlanks(inside, env).next.input;
    shiftAhead = !after.atEnd() && after.peek() == U'$';
  }
  if (shiftAhead) {
    if (choice.tried(dollarForm(blanks, env, start, scan::kDollar.view()))) return choice.result();
    if (choice.tried(dollarForm(blanks, env, start, scan::kDoubleDollar.view()))) return choice.result();
  }
  if (choice.tried(generalForm(blanks, env, mode, start))) return choice.result();
  return choice.failed();
}

Reply<const Tex*> bracedGroupBody(const Cursor& at, Env& env, Mode mode) {
  const Point start = at.point();
  auto blanks = scan::parseBlanks(at, env);
  auto open = then(blanks, scan::openBraceChar(blanks.next, env), env);
  if (!open.ok) return failAs<const Tex*>(open);
  auto body = then(open, itemsOf(open.next, env, mode), env);
  if (!body.ok) return failAs<const Tex*>(body);
  const Tex* group = texBraces(env.arena, start, body.next.point(), Text(), body.value.closingBlanks,
                               NodeList::copy(body.value.items, env.arena), blanks.value);
  return succeed(body.next, group, true, body.error);
}

}  // namespace

Reply<const Tex*> groupItem(const Cursor& at, Env& env, Mode mode) {
  NestingGuard nesting(env);
  if (!braceAfterBlanks(at, env)) return groupForms(at, env, mode);
  const MemoReader key =
      memoForMode(mode, MemoReader::GroupItemTex, MemoReader::GroupItemMath, MemoReader::GroupItemDef);
  return rememberedGroupReply(at, env, key, [&] {
    return env.memo.run<const Tex*>(key, at, [&] { return groupForms(at, env, mode); });
  });
}

Reply<const Tex*> argumentItem(const Cursor& at, Env& env, Mode mode) {
  // A character that starts no blank, group, break or control sequence can
  // only be read by the symbol alternative: take it at once when no error can
  // be shown (the outcome is the same).
  if (!env.errors.on() && plainCharacterAt(at)) return characterSymbol(at, env);
  auto r = tentative(groupItem(at, env, mode));
  r = orElse(r, env, [&] { return tentative(scan::parseParagraph(at, env)); });
  r = orElse(r, env, [&] { return tentative(controlSequenceItem(at, env, mode)); });
  r = orElse(r, env, [&] { return tentative(scan::symbolToken(at, env)); });
  return orElse(r, env, [&] { return tentative(scan::spaceToken(at, env)); });
}

Reply<const Tex*> characterSymbol(const Cursor& at, Env& env) {
  const Cursor next{at.input.next(), at.state};
  const Tex* symbol = texSymbol(env.arena, at.point(), next.point(), Text::single(at.input.peek(), env.arena), Text());
  return succeed(next, symbol, true, ParseError{});
}

Reply<const Tex*> bracedGroup(const Cursor& at, Env& env, Mode mode) {
  NestingGuard nesting(env);
  // The memo key does not tell the modes apart. Every mode but "def" reads a
  // group alike, and the group readers in "def" are not remembered.
  if (mode == Mode::Def || !braceAfterBlanks(at, env)) return bracedGroupBody(at, env, mode);
  return env.memo.run<const Tex*>(MemoReader::BracedGroup, at, [&] { return bracedGroupBody(at, env, mode); });
}

}  // namespace morvane::macros
