#include "parser/arguments.hpp"

#include "combinators/remembered_loop.hpp"
#include "parser/element.hpp"
#include "parser/groups.hpp"
#include "parser/memo_kinds.hpp"
#include "scan/blanks.hpp"
#include "scan/single_chars.hpp"
#include "scan/text_joiner.hpp"

namespace morvane::parser {
namespace {

constexpr FixedText kOpenBracket{U"["};

Reply<const Tex*> bracketGroup(const Cursor& at, Env& env) {
  const Point start = at.point();
  auto outer = scan::parseBlanks(at, env);
  auto open = then(outer, scan::openBracketChar(outer.next, env), env);
  if (!open.ok) return failAs<const Tex*>(open);
  auto inner = then(open, scan::parseBlanks(open.next, env), env);
  // Runs of plain elements are read at once, as in a brace group: they stop
  // before "]", so that every place where the closing bracket could come up
  // stays an item boundary.
  ElementItems items;
  auto body = rememberedManyTillFold(
      inner.next, env, memo::kBracketItemsTex,
      [&](const Cursor& c) { return plainRunOrElement(c, env, Mode::Tex, U']', items); },
      [&](const Cursor& c) { return closingBracketAhead(c, env); },
      [&](const Tex* node) {
        if (node != plainRunMarker()) items.push_back(node);
      },
      {}, [&](Cursor& c, auto& boundary) { return quickPlainItems(c, env, U']', items, boundary); });
  auto loop = then(inner, body, env);
  if (!loop.ok) return failAs<const Tex*>(loop);
  auto closing = then(loop, scan::parseBlanks(loop.next, env), env);
  auto close = then(closing, scan::closeBracketChar(closing.next, env), env);
  if (!close.ok) return failAs<const Tex*>(close);
  const Text openText = scan::joinTexts(env.arena, {U"[", inner.value.view()});
  const Text closeText = scan::joinTexts(env.arena, {closing.value.view(), U"]"});
  const Tex* node = texBraces(env.arena, start, close.next.point(), openText, closeText, items.list(env), outer.value);
  return succeed(close.next, node, true, close.error);
}

}  // namespace

Reply<char32_t> closingBracketAhead(const Cursor& at, Env& env) {
  if (!env.errors.on()) {
    const auto blanks = scan::parseBlanks(at, env);
    Input in = blanks.next.input;
    if (in.atEnd() || in.peek() != U']') return fail<char32_t>(ParseError{}, false);
    in.advance();  // read as the bracket reader reads it
    return succeed(at, U']', false, ParseError{});
  }
  auto blanks = scan::parseBlanks(at, env);
  auto bracket = then(blanks, scan::closeBracketChar(blanks.next, env), env);
  return lookAhead(at, env, tentative(bracket));
}

Reply<const Tex*> parseBracketToken(const Cursor& at, Env& env) {
  const Point start = at.point();
  auto blanks = scan::parseBlanks(at, env);
  auto open = then(blanks, scan::openBracketChar(blanks.next, env), env);
  if (!open.ok) return failAs<const Tex*>(open);
  const Tex* node = texToken(env.arena, start, open.next.point(), kOpenBracket.text(), blanks.value);
  return succeed(open.next, node, true, open.error);
}

Reply<const Tex*> parseOptionalArg(const Cursor& at, Env& env, Mode mode) {
  if (mode != Mode::Tex) return parseBracketToken(at, env);
  if (!env.errors.on()) {
    // Where no '[' follows the blanks the reader fails at once, after the
    // blanks: nothing to remember.
    const auto blanks = scan::parseBlanks(at, env);
    if (blanks.next.input.atEnd() || blanks.next.input.peek() != U'[') return fail<const Tex*>({}, blanks.consumed);
  }
  return env.memo.run<const Tex*>(memo::kOptionalArgTex, at, [&] { return bracketGroup(at, env); });
}

Reply<const Tex*> parseNonEmpty(const Cursor& at, Env& env, Mode mode) {
  auto first = parseExpr(at, env, mode);
  Reply<const Tex*> r = first;
  // Elements that leave nothing in the tree (a macro call whose expansion now
  // stands in front of the input) are passed over.
  while (r.ok && r.value->kind == TexKind::Empty && r.value->as<TexEmpty>().emptyText.empty()) {
    r = then(r, parseExpr(r.next, env, mode), env);
  }
  return r;
}

Reply<const Tex*> skipGroupArg(const Cursor& at, Env& env, Mode mode) {
  auto blanks = scan::parseBlanks(at, env);
  auto group = then(blanks, parseGroupArg(blanks.next, env, mode), env);
  if (!group.ok) return group;
  group.value = emptyNode();
  return group;
}

}  // namespace morvane::parser
