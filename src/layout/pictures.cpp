/*
 * Reads picture coordinates for their form alone and keeps none of the numbers. `coordinatePair`
 * is the shared piece: a curve needs three pairs after its optional count, a line needs one pair
 * and then a group. It may fail after consuming input, so the argument readers around it make
 * their failures tentative. The two command functions test the name first and then set the node
 * that stands in the tree.
 */
#include "layout/pictures.hpp"

#include "layout/boxes.hpp"
#include "layout/readers.hpp"
#include "parser/groups.hpp"
#include "registers/values.hpp"
#include "scan/blanks.hpp"
#include "scan/char_readers.hpp"
#include "scan/keywords.hpp"

namespace morvane::layout {

Reply<Unit> coordinatePair(const Cursor& at, Env& env, Mode mode) {
  const registers::ValueMode valueMode = registers::valueModeOf(mode);
  auto before = scan::parseBlanks(at, env);
  auto open = then(before, charReader(before.next, env, U'('), env);
  if (!open.ok) return failAs<Unit>(open);
  // No blanks are skipped here between "(" and x, unlike after the comma, where `parseBlanks` runs
  // before y.
  auto x = then(open, registers::parseRegisterValue(open.next, env, valueMode), env);
  if (!x.ok) return failAs<Unit>(x);
  auto afterX = then(x, scan::parseBlanks(x.next, env), env);
  auto comma = then(afterX, charReader(afterX.next, env, U','), env);
  if (!comma.ok) return failAs<Unit>(comma);
  auto beforeY = then(comma, scan::parseBlanks(comma.next, env), env);
  auto y = then(beforeY, registers::parseRegisterValue(beforeY.next, env, valueMode), env);
  if (!y.ok) return failAs<Unit>(y);
  auto afterY = then(y, scan::parseBlanks(y.next, env), env);
  auto close = then(afterY, charReader(afterY.next, env, U')'), env);
  if (!close.ok) return failAs<Unit>(close);
  return succeed(close.next, Unit{}, true, close.error);
}

Reply<Text> qbezierArguments(const Cursor& at, Env& env, Mode mode) { return bracketedRegisterValue(at, env, mode); }

Reply<const Tex*> qbezierCurveArguments(const Cursor& at, Env& env, Mode mode) {
  // An unmatched count leaves the position where it was.
  auto count = qbezierArguments(at, env, mode);
  Reply<Unit> read =
      count.ok ? succeed(count.next, Unit{}, true, count.error) : succeed(at, Unit{}, false, count.error);
  // Each round starts where the last pair ended. If the third pair fails, the count and the first
  // two pairs are undone with it.
  for (int point = 0; point < 3; ++point) {
    read = then(read, coordinatePair(read.next, env, mode), env);
    if (!read.ok) return tentative(failAs<const Tex*>(read));
  }
  // Consumed is true even without a count, since three pairs have been read.
  return succeed(read.next, emptyNode(), true, read.error);
}

// Reuses the reply of the argument reader and replaces just its value, so position, consumed state
// and error stay as read. The node's range runs from the element start to the end of the third
// pair.
Reply<const Tex*> qbezierCommand(const Cursor& at, Env& env, Mode mode, Point start, Text blank, TextView name) {
  if (name != scan::kQbezier.view()) return scan::emptyFailure<const Tex*>(at, env);
  Reply<const Tex*> read = qbezierCurveArguments(at, env, mode);
  if (!read.ok) return read;
  // The numbers are gone: every curve carries the same fixed argument.
  read.value =
      makeCommand(env.arena, start, read.next.point(), commandNameText(name, env), scan::qbezierPointsNode(), blank);
  return read;
}

Reply<const Tex*> lineArguments(const Cursor& at, Env& env, Mode mode) {
  auto slope = coordinatePair(at, env, mode);
  if (!slope.ok) return tentative(failAs<const Tex*>(slope));
  return tentative(then(slope, parser::parseGroupArg(slope.next, env, mode), env));
}

// The star is part of the name here, so both spellings take the same path. The group keeps its own
// points, which is why the start point has no name.
Reply<const Tex*> lineCommand(const Cursor& at, Env& env, Mode mode, Point, Text blank, TextView name) {
  if (name != scan::kLine.view() && name != scan::kLineStar.view()) return scan::emptyFailure<const Tex*>(at, env);
  Reply<const Tex*> r = lineArguments(at, env, mode);
  if (r.ok) r.value = withLeadingBlank(r.value, blank, env.arena);
  return r;
}

}  // namespace morvane::layout
