#include "register_commands/register_advance.hpp"

#include "register_commands/register_arithmetic.hpp"
#include "scan/keywords.hpp"
#include "scan/numbered_register.hpp"

namespace morvane::register_commands {
namespace {

/// The mode of the value after a register: by the name of a numbered reference
/// ("\toks3" and "\box3" read no factor), else by the control sequence's meaning.
ValueMode operandMode(const Cursor& afterName, Env& env, const Reply<RegisterOperand>& reg) {
  if (reg.value.command) return advanceRegisterMode(afterName.state, env, reg.value.command);
  auto mode = scan::registerMode(reg.next, env, reg.value.numbered);
  return mode.ok && mode.value.mode == scan::kNostrech.view() ? ValueMode::Nostrech : ValueMode::Strech;
}

}  // namespace

ValueMode advanceRegisterMode(const TexState& state, Env& env, const Tex* command) {
  const Tex* meaning = env.meaningOf(state, command);
  if (!meaning) return ValueMode::Strech;
  if (meaning->kind != TexKind::Registry) return ValueMode::Empty;
  const Text& kind = meaning->as<TexRegistry>().registerKind;
  return kind == scan::kCount.view() || kind == scan::kLanguage.view() ? ValueMode::Nostrech : ValueMode::Strech;
}

Reply<const Tex*> advanceCommand(const Cursor& afterName, Env& env, const RegisterCommand& command) {
  return registerArithmetic(afterName, env, command, &operandMode);
}

}  // namespace morvane::register_commands
