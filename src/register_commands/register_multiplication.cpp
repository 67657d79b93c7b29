/*
 * Runs the shared register arithmetic with a mode function that ignores its arguments, so the
 * register just read cannot change how the factor is parsed.
 */
#include "register_commands/register_multiplication.hpp"

#include "register_commands/register_arithmetic.hpp"

namespace morvane::register_commands {
namespace {

ValueMode factorMode(const Cursor&, Env&, const Reply<RegisterOperand>&) { return ValueMode::Nostrech; }

}  // namespace

Reply<const Tex*> multiplyCommand(const Cursor& afterName, Env& env, const RegisterCommand& command) {
  return registerArithmetic(afterName, env, command, &factorMode);
}

}  // namespace morvane::register_commands
