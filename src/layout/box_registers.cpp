/*
 * Reads the operands of the box register commands and yields an empty node for each. The register
 * reader is shared: it skips blanks, then takes digits or a control sequence, and leaves it to its
 * callers to make a failure tentative. The assignment goes on from there through an optional
 * equals sign and a backslash to the name of a box, which it hands to boxCommand. Replies are
 * chained with then, so each step starts at the cursor the one before it left.
 */
#include "layout/box_registers.hpp"

#include <string>

#include "layout/boxes.hpp"
#include "layout/readers.hpp"
#include "macros/control_sequence.hpp"
#include "registers/scanners.hpp"
#include "scan/blanks.hpp"
#include "scan/keywords.hpp"
#include "scan/single_chars.hpp"

namespace morvane::layout {
namespace {

/// Blanks, then digits, or else one control sequence; not tentative.
Reply<const Tex*> boxRegister(const Cursor& at, Env& env, Mode mode) {
  auto blanks = scan::parseBlanks(at, env);
  const Cursor& c = blanks.next;
  auto reg = orElse(registers::registerDigits(c, env), env, [&] { return macros::controlSequenceItem(c, env, mode); });
  return then(blanks, reg, env);
}

/// The name of the box after its backslash: name characters, or else any one character.
Reply<Text> boxName(const Cursor& at, Env& env) {
  std::u32string name;
  auto chars = manyFold(
      at, env, [&](const Cursor& c) { return registers::boxRegisterNameChar(c, env); },
      [&](char32_t c) { name.push_back(c); });
  // Consumption, not success, tells whether a name character was read: the loop also succeeds on
  // none, and that reply is turned into a failure below so that orElse tries a single character.
  if (chars.consumed) return succeed(chars.next, Text::copy(name, env.arena), true, chars.error);
  auto one = orElse(failAs<char32_t>(chars), env, [&] { return scan::anyCharacter(at, env); });
  if (!one.ok) return failAs<Text>(one);
  return succeed(one.next, Text::single(one.value, env.arena), true, one.error);
}

}  // namespace

Reply<const Tex*> newboxArguments(const Cursor& at, Env& env, Mode mode) {
  auto name = tentative(macros::controlSequenceItem(at, env, mode));
  if (!name.ok) return name;
  return succeed(name.next, emptyNode(), name.consumed, name.error);
}

Reply<const Tex*> boxNumber(const Cursor& at, Env& env, Mode mode) {
  // Blanks may already be consumed when neither digits nor a control sequence follows, hence the
  // tentative.
  auto reg = tentative(boxRegister(at, env, mode));
  if (!reg.ok) return reg;
  return succeed(reg.next, emptyNode(), reg.consumed, reg.error);
}

Reply<const Tex*> setboxArguments(const Cursor& at, Env& env, Mode mode, Point elementStart) {
  auto reg = boxRegister(at, env, mode);
  if (!reg.ok) return tentative(reg);
  auto gap = then(reg, scan::parseBlanks(reg.next, env), env);
  // For "0 = \" this is the space before the equals sign; the one after it is dropped.
  const Text boxBlank = gap.value;
  auto equals = then(gap, optionally(gap.next, scan::equalsChar(gap.next, env)), env);
  auto blanks = then(equals, scan::parseBlanks(equals.next, env), env);
  auto backslash = then(blanks, scan::backslashChar(blanks.next, env), env);
  if (!backslash.ok) return tentative(failAs<const Tex*>(backslash));
  auto name = then(backslash, boxName(backslash.next, env), env);
  if (!name.ok) return tentative(failAs<const Tex*>(name));
  // The box is read whole and dropped, its blank text with it.
  auto box = then(name, boxCommand(name.next, env, mode, elementStart, boxBlank, name.value.view()), env);
  if (!box.ok) return tentative(box);
  return succeed(box.next, emptyNode(), true, box.error);
}

Reply<const Tex*> setboxCommand(const Cursor& at, Env& env, Mode mode, Point elementStart, Text, TextView name) {
  // Any other name fails here before an argument is read.
  if (name != scan::kSetbox.view()) return scan::emptyFailure<const Tex*>(at, env);
  return setboxArguments(at, env, mode, elementStart);
}

}  // namespace morvane::layout
