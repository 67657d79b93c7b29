#include "dispatch/command_dispatch.hpp"

#include "dispatch/keyword_chain.hpp"
#include "scan/char_readers.hpp"
#include "scan/keywords.hpp"

namespace morvane::dispatch {
namespace {

/// The register branch: the value is read in the mode of the register's kind
/// and dropped; the blank text before the command goes with it.
Reply<const Tex*> registerAssignment(const Cursor& afterName, Env& env, const CommandContext& command,
                                     const TexRegistry& meaning) {
  const registers::ValueMode mode =
      meaning.registerKind == scan::kCount.view() ? registers::ValueMode::Nostrech : registers::ValueMode::Dimen;
  auto value = command.services->registerValue(afterName, env, mode);
  if (!value.ok) return commandAlternatives(afterName, env, command, value.error);
  return succeed(value.next, emptyNode(), value.consumed, value.error);
}

/// The macro branch: the call's arguments are read, and the blank text before
/// the call and the expansion are put in front of what is left.
Reply<const Tex*> macroCall(const Cursor& afterName, Env& env, const CommandContext& command, const Tex* meaning) {
  auto expansion = command.services->expandMacro(afterName, env, Mode::Def, meaning);
  if (!expansion.ok) return commandAlternatives(afterName, env, command, expansion.error);
  bool anything = !command.blank.empty();
  for (const InputPiece& piece : expansion.value.pieces) anything = anything || piece.trap || !piece.text.empty();
  // Nothing to put back still counts towards the rewrite bound; the input stays as it is.
  const Cursor rewritten = anything ? macros::insertExpansion(expansion.next, env, command.blank, expansion.value)
                                    : env.rewrite(expansion.next, TextView());
  return succeed(rewritten, emptyNode(), expansion.consumed, expansion.error);
}

Reply<const Tex*> patternFailure(const Cursor& at, Env& env) {
  return scan::failWith<const Tex*>(at, env, std::string(scan::kDispatchPatternMessage));
}

}  // namespace

Reply<const Tex*> commandDispatch(const Cursor& afterName, Env& env, Mode mode, Point elementStart,
                                  const Tex* command) {
  return commandDispatchWith(afterName, env, mode, elementStart, command, kDispatchServices);
}

Reply<const Tex*> commandDispatchWith(const Cursor& afterName, Env& env, Mode mode, Point elementStart,
                                      const Tex* command, const DispatchServices& services) {
  if (command == nullptr || command->kind != TexKind::Command) return patternFailure(afterName, env);
  const TexCommand& node = command->as<TexCommand>();
  if (node.commandName.empty() || node.commandName[0] != U'\\') return patternFailure(afterName, env);

  // One hash of the full name serves the macro table and the facts.
  const TextView full = node.commandName.view();
  const std::uint64_t hash = PersistentMap::hashOf(full);
  const CommandFacts facts = fullNameFacts(full, hash);
  const CommandContext context{mode, elementStart, node.commandName, full.substr(1), node.blankBefore, &services,
                               &facts};
  const Tex* meaning = afterName.state.macroState.find(full, hash);
  if (meaning && meaning->kind == TexKind::Registry)
    return registerAssignment(afterName, env, context, meaning->as<TexRegistry>());
  if (macros::isMacroMeaning(meaning)) return macroCall(afterName, env, context, meaning);
  // Without errors the starting error is the empty one.
  const ParseError initial = env.errors.on() ? scan::emptyFailure(afterName, env).error : ParseError{};
  return commandAlternatives(afterName, env, context, initial);
}

}  // namespace morvane::dispatch
