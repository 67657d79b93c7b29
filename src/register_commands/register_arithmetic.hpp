// What \advance, \multiply and \divide read, and then drop: blanks, the
// register (a numbered reference such as \dimen3, else any control sequence,
// declared or not), an optional "by" and the value. Nothing is computed.
#pragma once

#include "register_commands/register_command.hpp"
#include "registers/values.hpp"

namespace morvane::register_commands {

/// A register as written: exactly one of the two is set.
struct RegisterOperand {
  Text numbered;                 // the text of a numbered reference ("\dimen3"), or empty
  const Tex* command = nullptr;  // else the TexCommand of the control sequence
};

/// A numbered reference, tentatively, else a control sequence read in `mode`
/// (which expands a user macro met there).
Reply<RegisterOperand> registerOperand(const Cursor& at, Env& env, Mode mode);

/// The value mode of the value after the register `reg` read at `afterName`.
using OperandMode = ValueMode (*)(const Cursor& afterName, Env& env, const Reply<RegisterOperand>& reg);

/// Blanks, the register, blanks, an optional "by", blanks and a value read in
/// the mode `modeOf` gives; yields the command's blank node. Tentative as a
/// whole: a failure (a "b" that does not begin "by" among them) consumes nothing.
Reply<const Tex*> registerArithmetic(const Cursor& afterName, Env& env, const RegisterCommand& command,
                                     OperandMode modeOf);

}  // namespace morvane::register_commands
