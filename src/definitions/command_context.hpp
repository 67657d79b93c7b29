// What the command dispatch hands to a definition command of its keyword
// chain: the command just read, where its element began, and the result node
// that a definition leaves in the tree.
#pragma once

#include "combinators/grammar.hpp"
#include "model/tex_state.hpp"

namespace morvane::definitions {

struct CommandContext {
  TextView name;              // the commandName without its backslash
  Point start;                // where the element began, before the blanks before the backslash
  Text blankBefore;           // the command's blankBefore
  const Tex* blankNode;       // a TexEmpty whose emptyText is blankBefore: what a definition yields
  Mode mode;                  // the parse mode of the element parser (only \let reads with it)
  const Tex* commandMeaning;  // the meaning of the command's name in macroState, or nullptr
};

/// The context of `command` (a TexCommand) read at `start` in `mode`, its meaning looked up in `state`.
inline CommandContext commandContext(const Tex& command, Point start, Mode mode, const TexState& state,
                                     Arena& arena) {
  const auto& c = command.as<TexCommand>();
  const TextView full = c.commandName.view();
  return CommandContext{full.empty() ? full : full.substr(1),
                        start,
                        c.blankBefore,
                        c.blankBefore.empty() ? emptyNode() : makeEmpty(arena, c.blankBefore),
                        mode,
                        state.macroState.find(full)};
}

}  // namespace morvane::definitions
