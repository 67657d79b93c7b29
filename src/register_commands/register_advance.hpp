// \advance: the register, an optional "by" and the value are read and
// dropped; nothing is computed. The register decides how the value is read:
// an integer register's value takes no factor in front of a register name.
#pragma once

#include "register_commands/register_command.hpp"
#include "registers/values.hpp"

namespace morvane::register_commands {

/// The value mode of a register named by `command` (a TexCommand) in `state`:
/// "strech" for a name without a meaning, "nostrech" for a register of kind
/// "count" or "language", "strech" for one of any other kind, and the empty
/// mode for a macro.
ValueMode advanceRegisterMode(const TexState& state, Env& env, const Tex* command);

/// Blanks, the register (a numbered reference, else a control sequence), an
/// optional "by" and a value in the register's mode. Tentative as a whole: a
/// failure consumes nothing.
Reply<const Tex*> advanceCommand(const Cursor& afterName, Env& env, const RegisterCommand& command);

}  // namespace morvane::register_commands
