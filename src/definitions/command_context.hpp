// What the command dispatch hands to a definition command of its keyword
// chain: the command just read and where its element began. Building one costs
// nothing; the result node and the meaning of the command's own name are made
// only by the level that needs them, once its name test has passed.
#pragma once

#include "combinators/grammar.hpp"
#include "model/tex_state.hpp"

namespace morvane::definitions {

struct CommandContext {
  TextView name;     // the commandName without its backslash
  Text fullName;     // the commandName, backslash included
  Point start;       // where the element began, before the blanks before the backslash
  Text blankBefore;  // the command's blankBefore
  Mode mode;         // the parse mode of the element parser (only \let reads with it)
};

/// The context of `command` (a TexCommand) read at `start` in `mode`.
inline CommandContext commandContext(const Tex& command, Point start, Mode mode) {
  const auto& c = command.as<TexCommand>();
  const TextView full = c.commandName.view();
  return CommandContext{full.empty() ? full : full.substr(1), c.commandName, start, c.blankBefore, mode};
}

/// What a definition leaves in the tree: a TexEmpty holding the command's blank text.
inline const Tex* blankNode(const CommandContext& command, Arena& arena) {
  return command.blankBefore.empty() ? emptyNode() : makeEmpty(arena, command.blankBefore);
}

/// The meaning of the command's own name in `state` (the state right after the name), or nullptr.
inline const Tex* commandMeaning(const CommandContext& command, const TexState& state) {
  return state.macroState.find(command.fullName.view());
}

}  // namespace morvane::definitions
