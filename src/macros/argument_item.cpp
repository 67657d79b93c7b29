#include "macros/argument_item.hpp"

#include <algorithm>
#include <optional>

#include "macros/argument_ends.hpp"
#include "macros/control_sequence.hpp"
#include "macros/group_body.hpp"
#include "macros/memo_kinds.hpp"
#include "macros/tex_as_txt.hpp"
#include "model/chars.hpp"
#include "scan/blanks.hpp"
#include "scan/char_readers.hpp"
#include "scan/keywords.hpp"
#include "scan/tokens.hpp"

namespace morvane::macros {
namespace {

const LoopKind& bodyLoopOf(Mode mode) {
  return memoForMode(mode, memo::kArgumentItemsTex, memo::kArgumentItemsMath, memo::kArgumentItemsDef);
}

/// A group body read in a noted text (a conditional's branch, which is read
/// again at every level of conditionals nested in one another), kept in the
/// reading memo under the place after its '{'. Its items were read from its
/// own characters alone: no macro was expanded and nothing was read past the
/// '}', so the same characters in the same state and mode read the same.
struct RememberedBody {
  NodeList items;
  Text closingBlanks;
  std::uint32_t length;  // characters from after the '{' to after the '}'
  std::uint32_t lines;   // line feeds among them
  std::uint32_t column;  // the column after them where lines > 0, else the columns they take
  std::uint32_t height;  // how deep groups nest inside the body
  bool tabOnLastLine;    // a tab after the last line feed (or anywhere, without one)
};

/// The place of the character `at` of the noted text `note`.
ReadingMemo::Place placeOf(const TextNote& note, const char32_t* at) {
  return ReadingMemo::Place{note.id, note.offsetOf(at)};
}

const RememberedBody* rememberedBodyAt(const TextNote& note, const char32_t* at, const TexState& state, Env& env,
                                       const LoopKind& loop) {
  return static_cast<const RememberedBody*>(env.readings.find(loop.kind, placeOf(note, at), state));
}

/// The body remembered at `afterOpen`, where it can be taken as read there:
/// the segment holds all of it, its column after is known, and its groups
/// nest no deeper than the nesting bound lets them.
std::optional<Reply<GroupBody>> takenBody(const Cursor& afterOpen, Env& env, const LoopKind& loop) {
  const TextView rest = afterOpen.input.segmentRest();
  const RememberedBody* known = rememberedBodyAt(*afterOpen.input.note(), rest.data(), afterOpen.state, env, loop);
  if (known == nullptr || known->length > rest.size() || (known->lines == 0 && known->tabOnLastLine) ||
      env.depth + known->height > env.nestingBound)
    return std::nullopt;
  Point after = afterOpen.point();
  if (known->lines > 0) {
    after.line += known->lines;
    after.column = known->column;
  } else {
    after.column += known->column;
  }
  Input in = afterOpen.input;
  in.skip(known->length, after);
  GroupBody body{std::vector<const Tex*>(known->items.begin(), known->items.end()), known->closingBlanks};
  return succeed(Cursor{in, afterOpen.state}, std::move(body), true, ParseError{});
}

/// Keeps `body`, read at `afterOpen` in a noted text with no macro expanded,
/// when its items' texts, its closing blanks and its '}' are the characters
/// that follow `afterOpen` in the same segment. A group among the items must
/// have been kept itself (or be the lone "$" form); the constructed form,
/// which reads on for its "\endcsname", keeps its body from being kept.
void rememberBody(const Cursor& afterOpen, Env& env, const LoopKind& loop, const Reply<GroupBody>& body) {
  const TextNote& note = *afterOpen.input.note();
  const TextView rest = afterOpen.input.segmentRest();
  std::size_t p = 0;
  bool tab = false;
  std::uint32_t height = 0;
  const auto take = [&](TextView chars) {
    if (rest.size() - p < chars.size() || rest.substr(p, chars.size()) != chars) return false;
    for (char32_t c : chars) tab = c == U'\n' ? false : tab || c == U'\t';
    p += chars.size();
    return true;
  };
  std::u32string text;
  for (const Tex* item : body.value.items) {
    if (item->kind == TexKind::Braces) {
      const auto& group = item->as<TexDelimited>();
      const std::size_t start = p;
      if (!take(group.blankBefore.view()) || !take(U"{")) return;
      if (const RememberedBody* inner = rememberedBodyAt(note, rest.data() + p, afterOpen.state, env, loop)) {
        if (rest.size() - p < inner->length) return;
        p += inner->length;
        tab = inner->lines > 0 ? inner->tabOnLastLine : tab || inner->tabOnLastLine;
        height = std::max(height, inner->height + 1);
        continue;
      }
      // The lone "$" form reads no items.
      if (group.contents.size() != 1 || group.contents[0]->kind != TexKind::Symbol) return;
      p = start;
      height = std::max(height, std::uint32_t{1});
    } else if (item->kind == TexKind::Command) {
      const TextView name = item->as<TexCommand>().commandName.view();
      if (name.starts_with(U"\\csname") && (name.size() == 7 || !isLetter(name[7]))) return;
    }
    text.clear();
    texAsTxt(*item, text);
    if (!take(text)) return;
  }
  if (!take(body.value.closingBlanks.view()) || !take(U"}")) return;
  // The reading ended right after that '}'.
  const Input& end = body.next.input;
  const std::size_t offset = afterOpen.input.offset() + p;
  if (end.segment() == afterOpen.input.segment() ? end.offset() != offset : p != rest.size()) return;
  const Point a = afterOpen.point();
  const Point b = body.next.point();
  const std::uint32_t lines = b.line - a.line;
  const auto* kept = env.arena.make<RememberedBody>(
      RememberedBody{NodeList::copy(body.value.items, env.arena), body.value.closingBlanks,
                     static_cast<std::uint32_t>(p), lines, lines > 0 ? b.column : b.column - a.column, height, tab});
  env.readings.record(loop.kind, placeOf(note, rest.data()), afterOpen.state, kept);
}

/// The body of a group whose items, up to its '}', are plain characters
/// other than '}' lying in the text after `afterOpen`: each is the symbol
/// that the item loop of readItems takes at once, and the '}' follows the
/// last with no blanks before it. Read without the loop where no errors are
/// recorded and no loop failure is remembered (the loop would meet none at
/// its places); it passes the loop's item boundaries, one before each item
/// and one at the '}'. nullopt where the body is another.
std::optional<Reply<GroupBody>> plainCharactersBody(const Cursor& afterOpen, Env& env) {
  if (env.errors.on() || env.memo.loopRecords() != 0) return std::nullopt;
  const TextView rest = afterOpen.input.segmentRest();
  std::size_t n = 0;
  while (n < rest.size() && rest[n] != U'}' && plainCharacter(rest[n])) ++n;
  if (n == rest.size() || rest[n] != U'}') return std::nullopt;
  GroupBody body;
  Cursor c = afterOpen;
  if (n > 0) body.items.reserve(std::max(n, kItemsAtFirst));
  for (std::size_t i = 0; i < n; ++i) body.items.push_back(takeCharacterSymbol(c, env));
  env.memo.passBoundaries(n + 1);
  const Cursor next{c.input.next(), c.state};
  return succeed(next, std::move(body), true, env.noError(next));
}

Reply<GroupBody> readItems(const Cursor& afterOpen, Env& env, Mode mode, const LoopKind& loop) {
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

Reply<GroupBody> itemsOf(const Cursor& afterOpen, Env& env, Mode mode) {
  const LoopKind& loop = bodyLoopOf(mode);
  const bool noted = afterOpen.input.note() != nullptr && !env.errors.on();
  if (noted) {
    if (auto taken = takenBody(afterOpen, env, loop)) return *std::move(taken);
  }
  const std::uint64_t rewrites = env.rewrites.total();
  Reply<GroupBody> body = groupItems(afterOpen, env, mode);
  if (noted && body.ok && env.rewrites.total() == rewrites) rememberBody(afterOpen, env, loop, body);
  return body;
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
  const Tex* symbol = texSymbol(env.arena, start, stop,
                                Text::joined({inner.value.view(), shift, trailing.value.view()}, env.arena), Text());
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

Reply<GroupBody> groupItems(const Cursor& afterOpen, Env& env, Mode mode) {
  if (auto plain = plainCharactersBody(afterOpen, env)) return *std::move(plain);
  return groupItemsByLoop(afterOpen, env, mode);
}

Reply<GroupBody> groupItemsByLoop(const Cursor& afterOpen, Env& env, Mode mode) {
  return readItems(afterOpen, env, mode, bodyLoopOf(mode));
}

Reply<const Tex*> groupItem(const Cursor& at, Env& env, Mode mode) {
  NestingGuard nesting(env);
  if (!braceAfterBlanks(at, env)) return groupForms(at, env, mode);
  const MemoKind key = memoForMode(mode, memo::kGroupItemTex, memo::kGroupItemMath, memo::kGroupItemDef);
  return rememberedGroupReply(
      at, env, key, [&] { return env.memo.run<const Tex*>(key, at, [&] { return groupForms(at, env, mode); }); });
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
  Cursor next = at;
  const Tex* symbol = takeCharacterSymbol(next, env);
  return succeed(next, symbol, true, ParseError{});
}

GroupText groupTextAt(const Cursor& before, const Tex& group, Env& env, Mode mode) {
  if (before.input.note() == nullptr || env.errors.on() || group.kind != TexKind::Braces) return {};
  const TextView blank = group.as<TexDelimited>().blankBefore.view();
  const TextView rest = before.input.segmentRest();
  if (rest.size() <= blank.size() || rest.substr(0, blank.size()) != blank || rest[blank.size()] != U'{') return {};
  const std::size_t open = blank.size() + 1;
  const RememberedBody* body =
      rememberedBodyAt(*before.input.note(), rest.data() + open, before.state, env, bodyLoopOf(mode));
  if (body == nullptr || rest.size() - open < body->length) return {};
  return GroupText{rest.substr(0, open + body->length), rest.substr(open, body->length - 1), before.input.note()};
}

Reply<const Tex*> bracedGroup(const Cursor& at, Env& env, Mode mode) {
  NestingGuard nesting(env);
  // The memo key does not tell the modes apart. Every mode but "def" reads a
  // group alike, and the group readers in "def" are not remembered.
  if (mode == Mode::Def || !braceAfterBlanks(at, env)) return bracedGroupBody(at, env, mode);
  return env.memo.run<const Tex*>(memo::kBracedGroup, at, [&] { return bracedGroupBody(at, env, mode); });
}

}  // namespace morvane::macros
