#include "math/ensuremath.hpp"

#include "math/end_markers.hpp"
#include "math/formula.hpp"
#include "parser/element.hpp"
#include "parser/memo_kinds.hpp"
#include "scan/blanks.hpp"
#include "scan/char_readers.hpp"
#include "scan/keywords.hpp"

namespace morvane::math {
namespace {

/// What follows the command word: blanks, "{", the content read by `item`,
/// blanks and "}". The blanks after the "}" are left to the next element, as
/// after every other formula.
template <class Item>
Reply<const Tex*> ensuremathArgument(const Cursor& at, Env& env, Point start, Text blank, Item&& item) {
  auto blanks = scan::parseBlanks(at, env);
  auto open = then(blanks, scan::openBraceChar(blanks.next, env), env);
  if (!open.ok) return failAs<const Tex*>(open);
  // The content is the item loop of a brace group read in mode "math": the
  // same elements up to the same "}", so it shares that loop's memory of
  // failed positions, and unclosed arguments are not read again and again.
  // Its plain elements are read the quick way, as in such a group.
  auto contents =
      then(open, formulaContents(open.next, env, item, ensuremathEnd, &parser::memo::kBraceItemsMath, {}, U'}'), env);
  if (!contents.ok) return failAs<const Tex*>(contents);
  auto close = then(contents, closingText(contents.next, env, scan::kCloseBrace.text()), env);
  if (!close.ok) return failAs<const Tex*>(close);
  const Tex* node = texMath(env.arena, start, close.next.point(), scan::kCsEnsuremathBrace.text(), close.value,
                            contents.value, blank);
  return succeed(close.next, node, true, close.error);
}

}  // namespace

Reply<const Tex*> ensuremathAlternative(const Cursor& at, Env& env, Point start, Text blank) {
  auto word = keyword(at, env, scan::kCsEnsuremath.view());
  if (!word.ok) return failAs<const Tex*>(word);
  return then(word, ensuremathArgument(word.next, env, start, blank, runMathExpr), env);
}

Reply<const Tex*> ensuremathCommand(const Cursor& afterName, Env& env, Mode, Point start, Text blank, TextView name) {
  if (name != scan::kEnsuremath.view()) return scan::emptyFailure<const Tex*>(afterName, env);
  return tentative(ensuremathArgument(afterName, env, start, blank, runMathExpr));
}

}  // namespace morvane::math
