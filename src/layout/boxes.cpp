/*
 * Reads what follows a box-making command as a chain of replies: each step starts at the `next` of
 * the one before, and `then` carries the earlier reply along. Names in `boxCommandNames` end in a
 * new command node built by `boxCommand`. The other alternatives go through `standingFor`, which
 * tests the name, runs the matching `...Arguments` reader and hands its group to
 * `withLeadingBlank`. New nodes and joined texts are made in an arena, so nothing here frees them.
 */
#include "layout/boxes.hpp"

#include <algorithm>
#include <array>

#include "layout/readers.hpp"
#include "model/name_index.hpp"
#include "parser/arguments.hpp"
#include "parser/groups.hpp"
#include "registers/values.hpp"
#include "scan/blanks.hpp"
#include "scan/char_readers.hpp"
#include "scan/keywords.hpp"
#include "scan/single_chars.hpp"
#include "scan/text_readers.hpp"

namespace morvane::layout {
namespace {

/// Blanks, "to", "in" or "spread", blanks, a value, blanks; tentative as a whole.
Reply<Unit> boxSizeSpecification(const Cursor& at, Env& env, Mode mode) {
  auto before = scan::parseBlanks(at, env);
  const Cursor& c = before.next;
  // All three words are tried from the same cursor `c`. Each try is tentative because a keyword
  // that breaks off after its first letter fails after consuming input, and `orElse` would then
  // not go on to the next word.
  auto word = tentative(keyword(c, env, scan::kTo.view()));
  word = orElse(word, env, [&] { return tentative(keyword(c, env, scan::kIn.view())); });
  word = orElse(word, env, [&] { return tentative(keyword(c, env, scan::kSpread.view())); });
  auto keywordRead = then(before, word, env);
  if (!keywordRead.ok) return tentative(failAs<Unit>(keywordRead));
  auto middle = then(keywordRead, scan::parseBlanks(keywordRead.next, env), env);
  auto value = then(middle, tentative(registerValue(middle.next, env, mode)), env);
  if (!value.ok) return tentative(failAs<Unit>(value));
  auto after = then(value, scan::parseBlanks(value.next, env), env);
  return succeed(after.next, Unit{}, true, after.error);
}

/// One size of \resizebox: "{", blanks, "!" or a value, blanks, "}".
Reply<Text> resizeboxSize(const Cursor& at, Env& env, Mode mode) {
  auto open = scan::openBraceChar(at, env);
  if (!open.ok) return failAs<Text>(open);
  auto before = then(open, scan::parseBlanks(open.next, env), env);
  auto size = scan::charText(before.next, env, U'!');
  size = orElse(size, env, [&] { return registerValue(before.next, env, mode); });
  auto sized = then(before, size, env);
  if (!sized.ok) return sized;
  auto after = then(sized, scan::parseBlanks(sized.next, env), env);
  return then(after, scan::closeBraceText(after.next, env), env);
}

}  // namespace

// Looks the name up through an index over slots computed at compile time. "framebox", "raisebox"
// and "scalebox" are in the list and also have alternatives of their own below, so their result
// depends on which alternative is asked first; "makebox", "resizebox" and "circle" are not in it.
bool isBoxCommandName(TextView name) {
  // Asked about every command that reaches the end of the keyword chain.
  static constexpr auto kNames = std::to_array(boxCommandNames);
  static constexpr auto kSlots = builtSlots(kNames, [](TextView n) { return n; });
  static const NameIndex<TextView> index{std::span<const TextView>(kNames),
                                         std::span<const NameIndex<TextView>::Slot>(kSlots)};
  return index.contains(name);
}

Reply<Text> bracketedRegisterValue(const Cursor& at, Env& env, Mode mode) {
  auto open = scan::openBracketChar(at, env);
  if (!open.ok) return failAs<Text>(open);
  auto value = then(open, registerValue(open.next, env, mode), env);
  // The "[" is read by now, so failures from here on are wrapped in `tentative`: a caller such as
  // `makeboxArguments` may have to read the same bracket again as something else.
  if (!value.ok) return tentative(value);
  auto blanks = then(value, scan::parseBlanks(value.next, env), env);
  return tentative(then(blanks, scan::closeBracketText(blanks.next, env), env));
}

// Failures keep their consumed state, so the argument readers that call this wrap them in
// `tentative` themselves. Success holds the closing brace and not the value.
Reply<Text> skipBracedValue(const Cursor& at, Env& env, Mode mode) {
  auto open = scan::openBraceChar(at, env);
  if (!open.ok) return failAs<Text>(open);
  auto value = then(open, registerValue(open.next, env, mode), env);
  if (!value.ok) return value;
  auto blanks = then(value, scan::parseBlanks(value.next, env), env);
  return then(blanks, scan::closeBraceText(blanks.next, env), env);
}

// Each piece after the name is optional, which leaves the name test as the one way to fail. In
// "\hbox to 3cm{x}" the blank is read first, the size takes "to 3cm", the value and the options
// are absent, and "{x}" becomes the argument.
Reply<const Tex*> boxCommand(const Cursor& at, Env& env, Mode mode, Point start, Text blank, TextView name) {
  if (!isBoxCommandName(name)) return scan::emptyFailure<const Tex*>(at, env);
  auto blanks = scan::parseBlanks(at, env);
  auto size = then(blanks, optionally(blanks.next, boxSizeSpecification(blanks.next, env, mode)), env);
  auto value = then(size, optionally(size.next, tentative(registerValue(size.next, env, mode))), env);
  auto options = then(
      value,
      manyFold(
          value.next, env, [&](const Cursor& c) { return parser::tryOptionalArg(c, env, mode); }, [](const Tex*) {}),
      env);
  // The text of a box is running text, also inside a formula.
  auto group = tentative(parser::parseTexGroupArg(options.next, env));
  auto read = then(options, optionally(options.next, group), env);
  const NodeList arguments = group.ok ? NodeList::copy(std::span(&group.value, 1), env.arena) : NodeList();
  // The node stops where the last piece ended, so blanks and options after the name lie inside its
  // range even when no group follows.
  const Tex* node = makeCommand(env.arena, start, read.next.point(), commandNameText(name, env), arguments, blank);
  return succeed(read.next, node, read.consumed, read.error);
}

Reply<const Tex*> circleArguments(const Cursor& at, Env& env, Mode mode) {
  return tentative(parser::parseGroupArg(at, env, mode));
}

// The width is tried first because both options open with "[". A first bracket that holds no value
// is given back and read again as the position, so a position can stand without a width.
Reply<const Tex*> makeboxArguments(const Cursor& at, Env& env, Mode mode) {
  auto width = optionally(at, bracketedRegisterValue(at, env, mode));
  auto position = then(width, optionally(width.next, scan::skipBracketedText(width.next, env)), env);
  return tentative(then(position, parser::parseGroupArg(position.next, env, mode), env));
}

Reply<const Tex*> frameboxArguments(const Cursor& at, Env& env, Mode mode) { return makeboxArguments(at, env, mode); }

Reply<const Tex*> raiseboxArguments(const Cursor& at, Env& env, Mode mode) {
  auto lift = skipBracedValue(at, env, mode);
  if (!lift.ok) return tentative(failAs<const Tex*>(lift));
  // Height and depth have the same form and are told apart by order alone: a single bracket counts
  // as the height.
  auto height = then(lift, optionally(lift.next, bracketedRegisterValue(lift.next, env, mode)), env);
  auto depth = then(height, optionally(height.next, bracketedRegisterValue(height.next, env, mode)), env);
  return tentative(then(depth, parser::parseGroupArg(depth.next, env, mode), env));
}

Reply<const Tex*> resizeboxArguments(const Cursor& at, Env& env, Mode mode) {
  // Blanks are skipped inside the braces but not before them, so the height's "{" must directly
  // follow the width's "}".
  auto width = resizeboxSize(at, env, mode);
  if (!width.ok) return tentative(failAs<const Tex*>(width));
  auto height = then(width, resizeboxSize(width.next, env, mode), env);
  if (!height.ok) return tentative(failAs<const Tex*>(height));
  return tentative(then(height, parser::parseGroupArg(height.next, env, mode), env));
}

Reply<const Tex*> scaleboxArguments(const Cursor& at, Env& env, Mode mode) {
  auto factor = skipBracedValue(at, env, mode);
  if (!factor.ok) return tentative(failAs<const Tex*>(factor));
  auto vertical = then(factor, optionally(factor.next, bracketedRegisterValue(factor.next, env, mode)), env);
  return tentative(then(vertical, parser::parseGroupArg(vertical.next, env, mode), env));
}

// Builds a new node from the fields of the const one. The start and stop points are carried over,
// so the range does not grow to take in the blank. With a space as `blank` and a line feed as the
// node's own, the new blank text is the space, then the line feed.
const Tex* withLeadingBlank(const Tex* node, Text blank, Arena& arena) {
  if (blank.empty()) return node;
  auto joined = [&](Text own) { return Text::joined({blank.view(), own.view()}, arena); };
  if (isDelimitedKind(node->kind)) {
    const auto& n = node->as<TexDelimited>();
    return makeDelimited(arena, n.kind, n.texStart, n.texStop, n.openText, n.closeText, n.contents,
                         joined(n.blankBefore));
  }
  if (isTextKind(node->kind)) {
    const auto& n = node->as<TexTextNode>();
    return makeTextNode(arena, n.kind, n.texStart, n.texStop, n.texText, joined(n.blankBefore));
  }
  if (node->kind == TexKind::Command) {
    const auto& n = node->as<TexCommand>();
    // Let prefixes need their own maker: `makeCommand` takes none, and the rebuilt node would lose
    // them.
    if (n.letPrefixes != 0)
      return makeLetPrefixedCommand(arena, n.texStart, n.texStop, n.letPrefixes, n.commandName, n.commandArguments,
                                    joined(n.blankBefore));
    return makeCommand(arena, n.texStart, n.texStop, n.commandName, n.commandArguments, joined(n.blankBefore));
  }
  // Other kinds come back as the same pointer, without the blank.
  return node;
}

// The start point has no name in the alternatives that yield a group, because the group keeps its
// own points. The lambda delays the reader until `standingFor` has accepted the name.
Reply<const Tex*> circleCommand(const Cursor& at, Env& env, Mode mode, Point, Text blank, TextView name) {
  return standingFor(at, env, name == scan::kCircle.view() || name == scan::kCircleStar.view(), blank,
                     [&] { return circleArguments(at, env, mode); });
}
Reply<const Tex*> makeboxCommand(const Cursor& at, Env& env, Mode mode, Point, Text blank, TextView name) {
  return standingFor(at, env, name == scan::kMakebox.view(), blank, [&] { return makeboxArguments(at, env, mode); });
}
Reply<const Tex*> frameboxCommand(const Cursor& at, Env& env, Mode mode, Point, Text blank, TextView name) {
  return standingFor(at, env, name == scan::kFramebox.view(), blank, [&] { return frameboxArguments(at, env, mode); });
}
Reply<const Tex*> raiseboxCommand(const Cursor& at, Env& env, Mode mode, Point, Text blank, TextView name) {
  return standingFor(at, env, name == scan::kRaisebox.view(), blank, [&] { return raiseboxArguments(at, env, mode); });
}
Reply<const Tex*> resizeboxCommand(const Cursor& at, Env& env, Mode mode, Point, Text blank, TextView name) {
  return standingFor(at, env, name == scan::kResizebox.view(), blank,
                     [&] { return resizeboxArguments(at, env, mode); });
}
Reply<const Tex*> scaleboxCommand(const Cursor& at, Env& env, Mode mode, Point, Text blank, TextView name) {
  return standingFor(at, env, name == scan::kScalebox.view(), blank, [&] { return scaleboxArguments(at, env, mode); });
}

Reply<const Tex*> boxCommandAlternative(const Cursor& at, Env& env, Mode mode, Point start, Text blank, TextView name) {
  return tentative(boxCommand(at, env, mode, start, blank, name));
}

}  // namespace morvane::layout
