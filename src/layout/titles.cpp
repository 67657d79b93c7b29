/*
 * Reads the arguments of commands that leave nothing in the tree and throws the nodes away. The
 * readers are built from brace groups, control sequences and single characters, and each of them
 * returns through `dropped`, which turns a failure into one that consumed nothing and a success
 * into emptyNode. A new exit must go through it too, or partly read input could escape to the
 * caller.
 */
#include "layout/titles.hpp"

#include "macros/argument_item.hpp"
#include "macros/control_sequence.hpp"
#include "parser/arguments.hpp"
#include "registers/values.hpp"
#include "scan/blanks.hpp"
#include "scan/single_chars.hpp"
#include "scan/text_readers.hpp"

namespace morvane::layout {
namespace {

/// The success of a reader that read `last` as its final piece.
template <class T>
Reply<const Tex*> dropped(const Reply<T>& last) {
  if (!last.ok) return tentative(failAs<const Tex*>(last));
  return succeed(last.next, emptyNode(), last.consumed, last.error);
}

/// A brace group, or else (from the same place) a control sequence.
Reply<const Tex*> groupOrControlSequence(const Cursor& at, Env& env, Mode mode) {
  return orElse(macros::groupItem(at, env, mode), env, [&] { return macros::controlSequenceItem(at, env, mode); });
}

/// Every brace group that follows, blanks between them allowed; none is fine.
Reply<Unit> moreGroups(const Cursor& at, Env& env, Mode mode) {
  return manyFold(
      at, env, [&](const Cursor& c) { return macros::groupItem(c, env, mode); }, [](const Tex*) {});
}

}  // namespace

Reply<const Tex*> kernArguments(const Cursor& at, Env& env, Mode mode) {
  return dropped(registers::parseRegisterValue(at, env, registers::valueModeOf(mode)));
}

Reply<const Tex*> labelArguments(const Cursor& at, Env& env, Mode mode) {
  return dropped(macros::groupItem(at, env, mode));
}

// In "\titleformat{\section}[block]{a}{b}" the command is "{\section}", the shape "[block]", the
// required group "{a}", and moreGroups takes "{b}".
Reply<const Tex*> titleformatArguments(const Cursor& at, Env& env, Mode mode) {
  auto command = groupOrControlSequence(at, env, mode);
  if (!command.ok) return dropped(command);
  // The shape is optional, but blanks that no "[" follows end the reading.
  auto shape = parser::parseOptionalArg(command.next, env, mode);
  if (!shape.ok && shape.consumed) return dropped(then(command, shape, env));
  const Cursor& afterShape = shape.ok ? shape.next : command.next;
  // A shape that is absent becomes a success that consumed nothing, placed after the command.
  // Passing the failed reply to `then` would make the optional shape required.
  Reply<Unit> shaped =
      shape.ok ? succeed(shape.next, Unit{}, true, shape.error) : succeed(afterShape, Unit{}, false, shape.error);
  auto first = then(command, then(shaped, macros::groupItem(afterShape, env, mode), env), env);
  if (!first.ok) return dropped(first);
  return dropped(then(first, moreGroups(first.next, env, mode), env));
}

// The first item is read outside the loop because manyFold accepts none at all; this makes one
// item required.
Reply<const Tex*> titleformatStarArguments(const Cursor& at, Env& env, Mode mode) {
  auto first = groupOrControlSequence(at, env, mode);
  if (!first.ok) return dropped(first);
  auto rest = manyFold(
      first.next, env, [&](const Cursor& c) { return groupOrControlSequence(c, env, mode); }, [](const Tex*) {});
  return dropped(then(first, rest, env));
}

Reply<const Tex*> titlespacingArguments(const Cursor& at, Env& env, Mode mode) {
  auto group = macros::groupItem(at, env, mode);
  // One group is read above and up to three here, four in all. After a failure the loop stops and
  // keeps that reply, so three groups alone fail and none of them stays consumed.
  for (int n = 1; n < 4 && group.ok; ++n) group = then(group, macros::groupItem(group.next, env, mode), env);
  return dropped(group);
}

Reply<const Tex*> inputArguments(const Cursor& at, Env& env, Mode mode) {
  auto braced = macros::groupItem(at, env, mode);
  if (braced.ok) return dropped(braced);
  // The bare form starts over at `at`, however far the group reader got. From " chap.tex x" it
  // skips the blank, takes "c" as the required first character, then "hap.tex", and stops at the
  // next blank.
  auto blanks = scan::parseBlanks(at, env);
  auto first = then(blanks, scan::fileNameChar(blanks.next, env), env);
  if (!first.ok) return dropped(first);
  auto name = manyFold(
      first.next, env, [&](const Cursor& c) { return scan::fileNameChar(c, env); }, [](char32_t) {});
  return dropped(then(first, name, env));
}

Reply<const Tex*> tikzstyleArguments(const Cursor& at, Env& env, Mode mode) {
  auto name = macros::groupItem(at, env, mode);
  if (!name.ok) return dropped(name);
  // The "=" only right after the brace: no blanks are skipped before it.
  auto equals = scan::equalsChar(name.next, env);
  const Cursor& beforeOptions = equals.ok ? equals.next : name.next;
  auto options = then(name, then(equals, parser::parseOptionalArg(beforeOptions, env, mode), env), env);
  return dropped(options);
}

}  // namespace morvane::layout
