// What the command dispatch hands to a register command of its keyword chain:
// the command just read and the node that keeps its blank text. Every register
// command runs on the cursor right after the command's name, once the chain
// has matched that name.
#pragma once

#include "combinators/grammar.hpp"
#include "combinators/primitives.hpp"
#include "registers/values.hpp"

namespace morvane::register_commands {

/// The modes of the value readers, in which the register commands read their values.
using registers::ValueMode;

struct RegisterCommand {
  Mode mode;             // the parse mode of the element parser that read the command
  Point start;           // where the element began, before the blanks before the backslash
  Text blank;            // the command's blankBefore
  const Tex* blankNode;  // a TexEmpty holding `blank`: what a register command leaves in the tree
};

/// One register command of the keyword chain.
using RegisterCommandReader = Reply<const Tex*> (*)(const Cursor& afterName, Env& env, const RegisterCommand& command);

}  // namespace morvane::register_commands
