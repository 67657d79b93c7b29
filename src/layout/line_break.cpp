/*
 * Turns a line break into a command node, with the bracketed length as its argument when there is
 * one. `lineBreakCommand` does the full reading through `lineBreakArguments`;
 * `lineBreakWithoutLength` is a shortcut that looks ahead a character or two and gives up whenever
 * a length might follow. Both must build the same node for the same input.
 */
#include "layout/line_break.hpp"

#include "layout/readers.hpp"
#include "registers/value_text.hpp"
#include "scan/blanks.hpp"
#include "scan/keywords.hpp"
#include "scan/single_chars.hpp"

namespace morvane::layout {

Reply<const Tex*> lineBreakArguments(const Cursor& at, Env& env, Mode mode, Point elementStart) {
  auto before = scan::parseBlanks(at, env);
  auto star = then(before, optionally(before.next, scan::starChar(before.next, env)), env);
  auto gap = then(star, scan::parseBlanks(star.next, env), env);
  auto open = then(gap, scan::openBracketChar(gap.next, env), env);
  // Without a "[" everything is undone, so a star and blanks read on the way stay in the input for
  // whoever reads next.
  if (!open.ok) return tentative(failAs<const Tex*>(open));
  auto value = then(open, registerValue(open.next, env, mode), env);
  if (!value.ok) return tentative(failAs<const Tex*>(value));
  auto blanks = then(value, scan::parseBlanks(value.next, env), env);
  auto close = then(blanks, scan::closeBracketChar(blanks.next, env), env);
  if (!close.ok) return tentative(failAs<const Tex*>(close));
  // The text is put together from fixed brackets and the value, so blanks read before "]" do not
  // show in it.
  const Text text =
      registers::joinTexts(env.arena, {scan::kOpenBracket.text(), value.value, scan::kCloseBracket.text()});
  const Tex* node = makeTextNode(env.arena, TexKind::Dimention, elementStart, close.next.point(), text, Text());
  return succeed(close.next, node, true, close.error);
}

Reply<const Tex*> lineBreakCommand(const Cursor& at, Env& env, Mode mode, Point elementStart, Text blank,
                                   TextView name) {
  if (name != TextView(U"\\")) return scan::emptyFailure<const Tex*>(at, env);
  auto argument = lineBreakArguments(at, env, mode, elementStart);
  const Cursor& after = argument.ok ? argument.next : at;
  const NodeList arguments = argument.ok ? NodeList::copy(std::span(&argument.value, 1), env.arena) : NodeList();
  const Tex* node = makeCommand(env.arena, elementStart, after.point(), scan::kCsLineBreak.text(), arguments, blank);
  // Turns a failed argument into success without consumed input while keeping its error for the
  // reply.
  auto r = optionally(at, argument);
  return succeed(after, node, r.consumed, r.error);
}

const Tex* lineBreakWithoutLength(const Cursor& afterName, Env& env, Point elementStart, Text blank) {
  if (env.errors.on()) return nullptr;
  const TextView rest = afterName.input.segmentRest();
  const std::size_t i = !rest.empty() && (rest[0] == U' ' || rest[0] == U'\n') ? 1 : 0;
  // Running out of text decides nothing, so it gives nullptr too. For " a", `i` is 1 and "a" lets
  // the node be made; for two spaces and "a", position 1 starts a blank, and for " [2pt]" it is
  // "[", so both are left to the full reader.
  if (i >= rest.size() || scan::startsBlank(rest[i]) || rest[i] == U'*' || rest[i] == U'[') return nullptr;
  return makeCommand(env.arena, elementStart, afterName.point(), scan::kCsLineBreak.text(), NodeList(), blank);
}

}  // namespace morvane::layout
