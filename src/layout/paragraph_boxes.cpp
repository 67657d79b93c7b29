/*
 * Reads the bracket options of a paragraph box one after another, then ends in `widthAndText`,
 * which needs the width and the group. The options pass on only their position, as Unit replies,
 * so both boxes can share that ending.
 */
#include "layout/paragraph_boxes.hpp"

#include "layout/boxes.hpp"
#include "layout/readers.hpp"
#include "parser/groups.hpp"
#include "scan/keywords.hpp"
#include "scan/text_readers.hpp"

namespace morvane::layout {
namespace {

/// The width "{value}" and the text group: the end that both boxes share.
Reply<const Tex*> widthAndText(const Reply<Unit>& before, Env& env, Mode mode) {
  auto width = then(before, skipBracedValue(before.next, env, mode), env);
  // `skipBracedValue` can fail after reading "{", hence the `tentative` here.
  if (!width.ok) return tentative(failAs<const Tex*>(width));
  return tentative(then(width, parser::parseGroupArg(width.next, env, mode), env));
}

}  // namespace

Reply<const Tex*> parboxArguments(const Cursor& at, Env& env, Mode mode) {
  auto position = optionally(at, scan::skipBracketedText(at, env));
  // The first bracket is taken as the position whatever text it holds, so a height can be
  // recognised only in the second. A second bracket without a value is given back and read as the
  // inner position.
  auto height = then(position, optionally(position.next, bracketedRegisterValue(position.next, env, mode)), env);
  auto inner = then(height, optionally(height.next, scan::skipBracketedText(height.next, env)), env);
  return widthAndText(inner, env, mode);
}

Reply<const Tex*> pboxArguments(const Cursor& at, Env& env, Mode mode) {
  return widthAndText(optionally(at, scan::skipBracketedText(at, env)), env, mode);
}

Reply<const Tex*> parboxCommand(const Cursor& at, Env& env, Mode mode, Point, Text blank, TextView name) {
  return standingFor(at, env, name == scan::kParbox.view(), blank, [&] { return parboxArguments(at, env, mode); });
}

Reply<const Tex*> pboxCommand(const Cursor& at, Env& env, Mode mode, Point, Text blank, TextView name) {
  return standingFor(at, env, name == scan::kPbox.view(), blank, [&] { return pboxArguments(at, env, mode); });
}

}  // namespace morvane::layout
