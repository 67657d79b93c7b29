// The inside of a brace group as the macro readers read it: items up to
// blanks and '}' (tested before every item), then those blanks and the '}'.
// Shared by the group item, the argument group and the definition-text group.
#pragma once

#include <cstddef>
#include <type_traits>
#include <vector>

#include "combinators/primitives.hpp"
#include "combinators/remembered_loop.hpp"
#include "macros/argument_ends.hpp"
#include "model/chars.hpp"
#include "scan/blanks.hpp"
#include "scan/char_readers.hpp"

namespace morvane::macros {

/// Whether a '{' stands at `at`, after blanks if any. Elsewhere the group
/// readers fail at once, and their failure is not worth remembering.
inline bool braceAfterBlanks(const Cursor& at, Env& env) {
  if (at.input.atEnd()) return false;
  const char32_t c = at.input.peek();
  if (c == U'{') return true;
  if (c != U'%' && c != U'~' && !isWhite(c)) return false;
  const Cursor after = scan::parseBlanks(at, env).next;
  return !after.input.atEnd() && after.input.peek() == U'{';
}

/// Whether `c` starts no blank, group, paragraph break or control sequence
/// (so that only a one-character symbol can be read there); plainCharacterAt:
/// whether the next character is such a one.
[[gnu::always_inline]] inline bool plainCharacter(char32_t c) {
  return c != U'{' && c != U'\\' && c != U'%' && c != U'~' && !isWhite(c);
}
inline bool plainCharacterAt(const Cursor& at) { return !at.input.atEnd() && plainCharacter(at.input.peek()); }

/// The memo key of a reader that is remembered per mode.
template <class Kind>
const Kind& memoForMode(Mode mode, const Kind& tex, const Kind& math, const Kind& def) {
  switch (mode) {
    case Mode::Tex:
      return tex;
    case Mode::Math:
      return math;
    case Mode::Def:
      break;
  }
  return def;
}

/// The room a group body's list of items takes at its first item.
inline constexpr std::size_t kItemsAtFirst = 16;

struct GroupBody {
  std::vector<const Tex*> items;
  Text closingBlanks;  // the blanks before the '}'
  /// The closeText of a group that keeps its braces: the blanks, then "}".
  Text closeText(Arena& arena) const { return Text::joined({closingBlanks.view(), U"}"}, arena); }
};

/// Runs after the '{'; `item` reads one item and must not fail after consuming input.
/// `loop` names the item reader (and its mode): the loop's failures are
/// remembered under it, so that the loops of k unclosed braces, each of which
/// reads past the braces inside it once they fell back to symbols, do not read
/// the rest of the input k times.
/// `quick(cursor)`, where no errors are shown, may read an item the cheap way
/// (see rememberedManyTillFold): at a character that starts neither a blank
/// nor the '}' it may yield the item `item` would read there and move the
/// cursor past it; else it yields nullptr and leaves the cursor.
template <class Item, class Quick = std::nullptr_t>
Reply<GroupBody> groupBody(const Cursor& afterOpen, Env& env, const LoopKind& loop, Item&& item,
                           Quick&& quick = nullptr) {
  GroupBody body;
  // One allocation for most bodies, made at their first item.
  auto onItem = [&](const Tex* node) {
    if (body.items.empty()) body.items.reserve(kItemsAtFirst);
    body.items.push_back(node);
  };
  auto end = [&](const Cursor& c) { return argumentGroupEndAhead(c, env); };
  Reply<Unit> items;
  if constexpr (std::is_same_v<std::decay_t<Quick>, std::nullptr_t>) {
    items = rememberedManyTillFold(afterOpen, env, loop, item, end, onItem);
  } else {
    auto cheap = [&](Cursor& c) {
      const Tex* node = quick(c);
      if (node) onItem(node);
      return node != nullptr;
    };
    items = rememberedManyTillFold(afterOpen, env, loop, item, end, onItem, TextView(), cheap);
  }
  if (!items.ok) return failAs<GroupBody>(items);
  auto closing = then(items, scan::parseBlanks(items.next, env), env);
  auto close = then(closing, scan::closeBraceChar(closing.next, env), env);
  if (!close.ok) return failAs<GroupBody>(close);
  body.closingBlanks = closing.value;
  return succeed(close.next, std::move(body), close.consumed, close.error);
}

}  // namespace morvane::macros
