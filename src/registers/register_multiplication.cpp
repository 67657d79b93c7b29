/*
 * Hands multiplication to registerArithmetic with a fixed choice of value mode.
 */
#include "registers/register_multiplication.hpp"

#include "registers/register_arithmetic.hpp"

namespace morvane::registers {
namespace {

// The operand is ignored: in this mode registerFactor reads no factor before a register.
ValueMode factorMode(const Cursor&, Env&, const Reply<RegisterOperand>&) { return ValueMode::Nostrech; }

}  // namespace

Reply<const Tex*> multiplyCommand(const Cursor& afterName, Env& env, const RegisterCommand& command) {
  return registerArithmetic(afterName, env, command, &factorMode);
}

}  // namespace morvane::registers
