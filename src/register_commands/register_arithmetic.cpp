/*
 * Reads the register, the optional "by" and the value for the arithmetic commands as one chain, in
 * which every failure is returned as a tentative one. The commands differ in the `modeOf` function
 * they pass, which picks the value mode once the register is known. The value itself is dropped,
 * and the reply carries the blank node.
 */
#include "register_commands/register_arithmetic.hpp"

#include "macros/control_sequence.hpp"
#include "registers/value_text.hpp"
#include "scan/blanks.hpp"
#include "scan/keywords.hpp"
#include "scan/numbered_register.hpp"

namespace morvane::register_commands {
namespace {

/// Blanks, an optional "by", blanks, all dropped.
Reply<Unit> optionalBy(const Cursor& at, Env& env) {
  auto before = scan::parseBlanks(at, env);
  auto by = then(before, registers::optionalKeyword(before.next, env, scan::kBy.text()), env);
  if (!by.ok) return failAs<Unit>(by);
  auto after = then(by, scan::parseBlanks(by.next, env), env);
  return succeed(after.next, Unit{}, after.consumed, after.error);
}

}  // namespace

Reply<RegisterOperand> registerOperand(const Cursor& at, Env& env, Mode mode) {
  auto numbered = tentative(scan::numberedRegister(at, env));
  if (numbered.ok) return succeed(numbered.next, RegisterOperand{numbered.value, nullptr}, true, numbered.error);
  // Both attempts start at `at`, so the numbered one is made tentative: a reference that fails
  // halfway must not keep the control sequence from being tried there.
  auto command = orElse(failAs<const Tex*>(numbered), env, [&] { return macros::controlSequenceItem(at, env, mode); });
  if (!command.ok) return failAs<RegisterOperand>(command);
  return succeed(command.next, RegisterOperand{Text(), command.value}, command.consumed, command.error);
}

Reply<const Tex*> registerArithmetic(const Cursor& afterName, Env& env, const RegisterCommand& command,
                                     OperandMode modeOf) {
  auto blanks = scan::parseBlanks(afterName, env);
  auto reg = then(blanks, registerOperand(blanks.next, env, command.mode), env);
  if (!reg.ok) return tentative(failAs<const Tex*>(reg));
  auto by = then(reg, optionalBy(reg.next, env), env);
  if (!by.ok) return tentative(failAs<const Tex*>(by));
  // `afterName` still holds the state from before the register, `reg.next` the one after it;
  // `modeOf` gets both.
  auto value = then(by, registers::parseRegisterValue(by.next, env, modeOf(afterName, env, reg)), env);
  if (!value.ok) return tentative(failAs<const Tex*>(value));
  return succeed(value.next, command.blankNode, value.consumed, value.error);
}

}  // namespace morvane::register_commands
