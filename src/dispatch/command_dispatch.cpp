#include "dispatch/command_dispatch.hpp"

#include "dispatch/fallbacks.hpp"
#include "dispatch/keyword_chain.hpp"
#include "macros/control_sequence.hpp"
#include "model/command_names.hpp"
#include "scan/char_readers.hpp"
#include "scan/keywords.hpp"

namespace morvane::dispatch {
namespace {

constexpr TextView kLetPrefix = U"\\LET";

/// The register branch: the value is read in the mode of the register's kind
/// and dropped; the blank text before the command goes with it.
Reply<const Tex*> registerAssignment(const Cursor& afterName, Env& env, const CommandContext& command,
                                     const TexRegistry& meaning) {
  const registers::ValueMode mode =
      meaning.registerKind == scan::kCount.view() ? registers::ValueMode::Nostrech : registers::ValueMode::Dimen;
  auto value = command.services->registerValue(afterName, env, mode, registers::KeywordEnds::Anywhere);
  if (!value.ok) return commandAlternatives(afterName, env, command, value.error);
  return succeed(value.next, emptyNode(), value.consumed, value.error);
}

/// The macro branch: the call's arguments are read, and the blank text before
/// the call and the expansion are put in front of what is left.
Reply<const Tex*> macroCall(const Cursor& afterName, Env& env, const CommandContext& command, const Tex* meaning) {
  // A \let marker's call: its name goes back with its prefixes as a shared
  // run, which the element read next takes at once.
  const bool ownExpansion = command.services->expandMacro == kDispatchServices.expandMacro;
  if (ownExpansion)
    if (const auto marker = macros::markerCallInput(afterName, env, command.blank, meaning))
      return succeed(*marker, emptyNode(), false, ParseError{});
  const auto expansion = [&] {
    // Arguments read the quick way: a reading that succeeds keeps nothing in
    // the argument memo, so the quick way needs no reading of its own.
    if (ownExpansion)
      if (auto quick = macros::quickMacroCall(afterName, env, meaning)) return *std::move(quick);
    // The chain's levels read the call's groups again when its arguments fail.
    ArgumentMemo::Reading reading(env.arguments, true);
    auto r = command.services->expandMacro(afterName, env, Mode::Def, meaning);
    if (r.ok)
      reading.succeeded();
    else
      reading.failed();
    return r;
  }();
  if (!expansion.ok) return commandAlternatives(afterName, env, command, expansion.error);
  bool anything = !command.blank.empty();
  for (const InputPiece& piece : expansion.value.pieces) anything = anything || piece.trap || !piece.text.empty();
  // Nothing to put back still counts towards the rewrite bound; the input stays as it is.
  const Cursor rewritten = anything ? macros::insertExpansion(expansion.next, env, command.blank, expansion.value)
                                    : env.rewrite(expansion.next, TextView());
  return succeed(rewritten, emptyNode(), expansion.consumed, expansion.error);
}

/// givenAsReadInFormulas of `name`, kept in the record.
[[gnu::noinline]] std::uint8_t keepPlainInFormulas(const CommandName& name) {
  name.plainInFormulas = givenAsReadInFormulas(name) ? 1 : 0;
  return name.plainInFormulas;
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
  // A command read with its "LET" prefixes counted (see
  // macros::dispatchedControlSequence) is dispatched as its written-out name
  // would be: no table lists a name with the prefix, so it has the facts of
  // the bare prefix, and it is read so only while no such name has a meaning.
  const bool prefixed = node.letPrefixes != 0;

  // One hash of the full name serves the macro table and the facts: the
  // hash that a name read from the input carries in its record, else one
  // made here.
  const TextView full = node.commandName.view();
  const CommandName* record = node.nameRecord;
  const TextView factsName = prefixed ? kLetPrefix : full;
  const std::uint64_t hash = record ? record->hash : PersistentMap::hashOf(factsName);
  const CommandFacts& facts = record ? commandNameFacts(*record) : fullNameFacts(factsName, hash);
  const CommandContext context{
      mode,   elementStart, node.commandName, TextView(full.data() + 1, full.size() - 1), node.blankBefore, &services,
      &facts, &node};
  const Tex* meaning = prefixed ? nullptr
                       : record ? record->meaningIn(afterName.state.macroState)
                                : afterName.state.macroState.find(full, hash);
  if (meaning && meaning->kind == TexKind::Registry)
    return registerAssignment(afterName, env, context, meaning->as<TexRegistry>());
  if (macros::isMacroMeaning(meaning)) return macroCall(afterName, env, context, meaning);
  if (env.errors.on()) return commandAlternatives(afterName, env, context, scan::emptyFailure(afterName, env).error);
  // Without errors the starting error is the empty one, and so is every
  // error merged into it.
  if (onlyPlainCommand(mode, facts, context.name)) return plainCommand(afterName, env, context);
  return commandAlternatives(afterName, env, context, ParseError{});
}

bool givesMathCommandAsRead(const CommandName& name, const TexState& state, const Env& env) {
  // Another dispatch (a test's) may have been put in this one's place.
  if (env.grammar->commandDispatch != &commandDispatch || env.errors.on()) return false;
  const std::uint8_t plain =
      name.plainInFormulas != CommandName::kNotAsked ? name.plainInFormulas : keepPlainInFormulas(name);
  return plain != 0 && name.meaningWithLookupOutOfLine(state.macroState) == nullptr;
}

}  // namespace morvane::dispatch
