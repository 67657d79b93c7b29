// Formulas: the math alternative of the element parser and its delimited
// branches. A formula's content is read element by element in mode "math" up
// to an end marker tried before each element, so delimiters do not nest and a
// closing delimiter counts only where an element would begin.
#pragma once

#include <vector>

#include "combinators/grammar.hpp"
#include "combinators/primitives.hpp"
#include "combinators/remembered_loop.hpp"
#include "model/node_buffer.hpp"
#include "parser/element.hpp"

namespace morvane::math {

/// Element alternative 8 (never tried in mode "math"): "$$", "\[", a math
/// environment, "\ensuremath{", "\(" and "$", tried in this order from the
/// same place; the first whose whole formula can be read gives the node.
Reply<const Tex*> mathAlternative(const Cursor& afterBlanks, Env& env, Mode mode, Point elementStart, Text blank);

/// The delimited branches: "$$" ... "$$" and "\[" ... "\]" as a TexMathDisp,
/// "\(" ... "\)" and "$" ... "$" as a TexMath.
Reply<const Tex*> displayDollarsMath(const Cursor& at, Env& env, Point elementStart, Text blank);
Reply<const Tex*> displayBracketMath(const Cursor& at, Env& env, Point elementStart, Text blank);
Reply<const Tex*> inlineParenMath(const Cursor& at, Env& env, Point elementStart, Text blank);
Reply<const Tex*> inlineDollarMath(const Cursor& at, Env& env, Point elementStart, Text blank);

/// One element of formula content: the element parser of mode "math", tentatively.
Reply<const Tex*> runMathExpr(const Cursor& at, Env& env);

/// plainCommandAt where a backslash comes first or after one space.
const Tex* plainCommandSlowly(const Cursor& at, Env& env, Input& after, bool& asRead);
/// The command that the element parser of formulas reads at `at` the direct
/// way where errors are off (see parser::directElementAt): a backslash, with
/// at most one space before it, and a name that ends inside the current
/// text, has a record and begins none of the other alternatives' first
/// texts. The node, as the control sequence's reading makes it, with `after`
/// set to the input after the name and `asRead` to whether the dispatch
/// gives it as read (see Grammar::plainMathCommand); nullptr (and `after`
/// untouched) where the command is read otherwise.
inline const Tex* plainCommandAt(const Cursor& at, Env& env, Input& after, bool& asRead) {
  const TextView rest = at.input.segmentRest();
  if (rest.size() < 2 || (rest[0] != U'\\' && (rest[0] != U' ' || rest[1] != U'\\'))) return nullptr;
  return plainCommandSlowly(at, env, after, asRead);
}

/// plainGroupAt where a brace comes first or after one space.
const Tex* plainGroupSlowly(const Cursor& at, Env& env, Input& after);
/// The brace group, with at most one space before it, that the element
/// parser of formulas reads at `at` where errors are off, where its items are
/// those of a plain formula (see plainFormula: plain elements, commands the
/// dispatch gives as read, "<" and ">", such groups) and it ends inside the
/// current text: the node, as the group reader makes it, with `after` set to
/// the input after the group; nullptr (and `after` untouched) elsewhere.
inline const Tex* plainGroupAt(const Cursor& at, Env& env, Input& after) {
  const TextView rest = at.input.segmentRest();
  if (rest.size() < 2 || (rest[0] != U'{' && (rest[0] != U' ' || rest[1] != U'{'))) return nullptr;
  return plainGroupSlowly(at, env, after);
}

/// plainComparisonAt where a "<" or ">" comes first or after one space.
const Tex* plainComparisonSlowly(const Cursor& at, Env& env, Input& after);
/// The "<" or ">", with at most one space before it, that the element
/// parser of formulas reads at `at` where errors are off and the character
/// after it, inside the current text, is no "{" (so that it opens no column
/// group): its symbol node, with `after` set to the input after it; nullptr
/// (and `after` untouched) elsewhere.
inline const Tex* plainComparisonAt(const Cursor& at, Env& env, Input& after) {
  const TextView rest = at.input.segmentRest();
  if (rest.size() < 2) return nullptr;
  const char32_t c = rest[0] == U' ' ? rest[1] : rest[0];
  if (c != U'<' && c != U'>') return nullptr;
  return plainComparisonSlowly(at, env, after);
}

/// Elements read by `item` up to the place where the look-ahead `end` matches;
/// both are readers taking the cursor and the Env. With a `loop` key the
/// loop's failure is remembered for every position it passed (see
/// rememberedManyTillFold): the loop must then be the item loop that the key
/// names. A `markerFirst` other than 0 says that `item` is the element parser
/// of formulas and `end` blanks and then a marker beginning with that
/// character, so that plain elements, commands the dispatch gives as read,
/// groups of those, and "<" and ">" that open no column group are read the
/// quick way.
template <class Item, class End>
Reply<NodeList> formulaContents(const Cursor& at, Env& env, Item&& item, End&& end, const LoopKind* loop = nullptr,
                                TextView tag = {}, char32_t markerFirst = 0) {
  parser::ElementItems nodes;
  auto itemAt = [&](const Cursor& c) {
    if (markerFirst == 0) return item(c, env);
    // The item's first character, after at most one space, tells which
    // quick reading can read it (see plainCommandAt, plainGroupAt and
    // plainComparisonAt).
    const TextView rest = c.input.segmentRest();
    const char32_t first = rest.size() < 2 ? 0 : rest[0] == U' ' ? rest[1] : rest[0];
    Input after;
    if (first == U'\\') {
      bool asRead = false;
      if (const Tex* command = plainCommandSlowly(c, env, after, asRead)) {
        if (asRead) return succeed(Cursor{after, c.state}, command, true, ParseError{});
        // The command read already goes to the dispatch.
        return parser::commandElementRead(c, env, Mode::Math, command, after);
      }
    } else if (first == U'{') {
      if (const Tex* group = plainGroupSlowly(c, env, after))
        return succeed(Cursor{after, c.state}, group, true, ParseError{});
    } else if (first == U'<' || first == U'>') {
      if (const Tex* symbol = plainComparisonSlowly(c, env, after))
        return succeed(Cursor{after, c.state}, symbol, true, ParseError{});
    }
    return parser::plainRunOrElement(c, env, Mode::Math, markerFirst, nodes);
  };
  auto endAt = [&](const Cursor& c) { return end(c, env); };
  auto collect = [&](const Tex* node) {
    if (node != parser::plainRunMarker()) nodes.push_back(node);
  };
  auto quick = [&](Cursor& c, auto& boundary) {
    if (markerFirst == 0) return QuickRun{false, false};
    return parser::quickPlainItems(c, env, markerFirst, nodes, boundary);
  };
  auto r = loop == nullptr ? manyTillFold(at, env, itemAt, endAt, collect)
                           : rememberedManyTillFold(at, env, *loop, itemAt, endAt, collect, tag, quick);
  if (!r.ok) return failAs<NodeList>(r);
  return succeed(r.next, nodes.list(env), r.consumed, r.error);
}

/// Blanks, then `delimiter`: yields the blanks followed by the delimiter, the
/// `closeText` of a formula.
Reply<Text> closingText(const Cursor& at, Env& env, Text delimiter);

}  // namespace morvane::math
