/*
 * Reads a register name and a value, checks their form and yields just the command's blank node.
 * Each step in `assignment` starts at the cursor the previous one left, and the two optional
 * openings remember in their `value` whether a brace was read, which later decides whether a
 * closing one is required. A step may fail midway; `setlengthCommand` then turns that failure into
 * a tentative one for the whole assignment.
 */
#include "register_commands/length_assignments.hpp"

#include "macros/control_sequence.hpp"
#include "registers/values.hpp"
#include "scan/blanks.hpp"
#include "scan/char_readers.hpp"
#include "scan/single_chars.hpp"

namespace morvane::register_commands {
namespace {

/// Blanks, then `c` when it follows: whether it was read. Never fails.
Reply<bool> optionalCharAfterBlanks(const Cursor& at, Env& env, char32_t c) {
  auto blanks = scan::parseBlanks(at, env);
  auto read = then(blanks, charReader(blanks.next, env, c), env);
  if (read.ok) return succeed(read.next, true, true, read.error);
  // A miss goes back to the cursor after the blanks, so these stay read, and the error of the
  // failed try is passed on.
  return succeed(blanks.next, false, blanks.consumed, read.error);
}

/// Blanks and "}" when `braced`; nothing otherwise.
Reply<Unit> closingBraceIf(const Cursor& at, Env& env, bool braced) {
  auto blanks = scan::parseBlanks(at, env);
  if (!braced) return succeed(blanks.next, Unit{}, blanks.consumed, blanks.error);
  auto close = then(blanks, scan::closeBraceChar(blanks.next, env), env);
  if (!close.ok) return failAs<Unit>(close);
  return succeed(close.next, Unit{}, true, close.error);
}

// Both `{\foo}{2pt}` and `\foo=2pt` pass: the first sets the `value` flag of both openings and
// finds no "=", the second sets neither and reads the "=".
Reply<Unit> assignment(const Cursor& afterName, Env& env, Mode mode) {
  // The name is braced when a "{" follows the blanks; blanks before a bare name are dropped.
  auto nameOpen = optionalCharAfterBlanks(afterName, env, U'{');
  auto nameBlanks = then(nameOpen, scan::parseBlanks(nameOpen.next, env), env);
  auto name = then(nameBlanks, macros::controlSequenceItem(nameBlanks.next, env, mode), env);
  if (!name.ok) return failAs<Unit>(name);
  auto nameClose = then(name, closingBraceIf(name.next, env, nameOpen.value), env);
  if (!nameClose.ok) return nameClose;
  auto equals = then(nameClose, optionalCharAfterBlanks(nameClose.next, env, U'='), env);
  auto valueOpen = then(equals, optionalCharAfterBlanks(equals.next, env, U'{'), env);
  auto value = then(valueOpen, registers::parseRegisterValue(valueOpen.next, env, registers::valueModeOf(mode)), env);
  if (!value.ok) return failAs<Unit>(value);
  return then(value, closingBraceIf(value.next, env, valueOpen.value), env);
}

}  // namespace

Reply<const Tex*> setlengthCommand(const Cursor& afterName, Env& env, const RegisterCommand& command) {
  auto read = assignment(afterName, env, command.mode);
  if (!read.ok) return tentative(failAs<const Tex*>(read));
  return succeed(read.next, command.blankNode, read.consumed, read.error);
}

}  // namespace morvane::register_commands
