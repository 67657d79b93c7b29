// The items that macro arguments are made of: one brace group, paragraph
// break, control sequence, character or run of blanks (`argumentItem`), the
// brace group read as one item (`groupItem`), and the argument group whose
// text carries no outer braces (`bracedGroup`). The mode reaches only the
// control sequences: outside mode "def" a user macro met there is expanded.
#pragma once

#include "combinators/grammar.hpp"
#include "combinators/primitives.hpp"
#include "macros/group_body.hpp"

namespace morvane::macros {

/// Blanks and one brace group as a TexBraces: a lone "$" or "$$" between braces
/// (blanks allowed around it) as one TexSymbol, else the items up to blanks and
/// '}'. Never fails after consuming input.
Reply<const Tex*> groupItem(const Cursor& at, Env& env, Mode mode);

/// One item, the first of: groupItem, a paragraph break, a control sequence, one
/// character with the blanks before it, a run of blanks. Never fails after
/// consuming input; fails only at the end of the input.
Reply<const Tex*> argumentItem(const Cursor& at, Env& env, Mode mode);
/// argumentItem in mode "def": nothing is expanded.
inline Reply<const Tex*> defArgumentItem(const Cursor& at, Env& env) { return argumentItem(at, env, Mode::Def); }

/// What symbolToken reads at a character that starts no blank, where no
/// errors are shown: the one character as a TexSymbol with no blank text.
/// The input must not end at `at`.
Reply<const Tex*> characterSymbol(const Cursor& at, Env& env);
/// The node characterSymbol reads at `at`, `at` moved past its character:
/// inlined in the loops that read runs of such characters.
inline const Tex* takeCharacterSymbol(Cursor& at, Env& env) {
  const Point start = at.point();
  const char32_t c = at.input.peek();
  at.input.advance();
  return texSymbol(env.arena, start, at.point(), Text::single(c, env.arena), Text());
}

/// The items of a brace group body after its '{', read as groupItem reads
/// them outside noted text: up to blanks and '}', then those blanks and the
/// '}'. A body of plain characters alone is read without the item loop.
Reply<GroupBody> groupItems(const Cursor& afterOpen, Env& env, Mode mode);
/// groupItems read by the item loop alone, item by item.
Reply<GroupBody> groupItemsByLoop(const Cursor& afterOpen, Env& env, Mode mode);

/// Where the text of a brace group lies in a noted text (see Segment::note):
/// the group read at `before` as `group` (by groupItem or bracedGroup in
/// `mode`) from characters that are its text. `note` is nullptr where that
/// is not known.
struct GroupText {
  TextView whole;  // the blanks, "{", the items, the closing blanks and "}"
  TextView inner;  // the items and the closing blanks
  const TextNote* note = nullptr;
};
GroupText groupTextAt(const Cursor& before, const Tex& group, Env& env, Mode mode);

/// Blanks, '{', items up to blanks and '}', the '}': a TexBraces whose openText
/// is empty and whose closeText holds only the blanks before the '}', so that
/// its text is the group without its outer braces. Not tentative.
Reply<const Tex*> bracedGroup(const Cursor& at, Env& env, Mode mode);

}  // namespace morvane::macros
