// What the command dispatch knows about the one command it is deciding, and
// the shape of a keyword-chain alternative. Every alternative runs on the
// cursor right after the command's name and is handed the same context.
#pragma once

#include "combinators/grammar.hpp"
#include "combinators/primitives.hpp"
#include "dispatch/command_facts.hpp"
#include "macros/expand_macro.hpp"
#include "registers/values.hpp"

namespace morvane::dispatch {

/// The readers of other modules that the dispatch and its fallbacks call:
/// register values, glue values and macro expansion. Real runs use
/// `kDispatchServices`; a test can hand in readers of its own.
struct DispatchServices {
  Reply<Text> (*registerValue)(const Cursor& at, Env& env, registers::ValueMode mode, registers::KeywordEnds ends);
  Reply<Text> (*glueValue)(const Cursor& at, Env& env, registers::ValueMode mode, registers::KeywordEnds ends);
  Reply<macros::Expansion> (*expandMacro)(const Cursor& afterName, Env& env, Mode mode, const Tex* meaning);
};

inline constexpr DispatchServices kDispatchServices{&registers::parseRegisterValue, &registers::parseGlueValue,
                                                    &macros::expandMacro};

/// The command being dispatched, fixed for every level of the chain.
struct CommandContext {
  Mode mode;      // the parse mode of the element parser that read the command
  Point start;    // the element start, before the blanks in front of the backslash
  Text fullName;  // the name with its backslash ("\section", "\\" for the line break)
  TextView name;  // the name without its backslash ("section", "\")
  Text blank;     // the command's blankBefore
  const DispatchServices* services;
  const CommandFacts* facts = nullptr;  // the facts of `name` once looked up, or nullptr
  const TexCommand* read = nullptr;     // the command as read, without arguments, or nullptr
};

/// The facts of the command's name: the ones the dispatch looked up, else a lookup of its own.
inline const CommandFacts& factsOf(const CommandContext& command) {
  return command.facts ? *command.facts : commandFacts(command.name);
}

/// The command as read, when it is the very node that a level reading nothing
/// after the name makes of it (from the element start to `stop`, without
/// arguments, with the same name and blank); else nullptr.
inline const TexCommand* commandAsRead(const CommandContext& command, Point stop) {
  const TexCommand* read = command.read;
  return read && read->texStart == command.start && read->texStop == stop && read->commandArguments.empty() &&
                 read->commandName.sameBlock(command.fullName) && read->blankBefore.sameBlock(command.blank)
             ? read
             : nullptr;
}

/// A TexEmpty holding the command's blank text (`blankNode`).
inline const Tex* blankNode(const CommandContext& command, Env& env) {
  return command.blank.empty() ? emptyNode() : makeEmpty(env.arena, command.blank);
}

/// One alternative of the keyword chain, run on the cursor right after the name.
using LevelReader = Reply<const Tex*> (*)(const Cursor& afterName, Env& env, const CommandContext& command);

}  // namespace morvane::dispatch
