// \multiply and \divide: the register, an optional "by" and the factor are
// read and dropped. The register's meaning plays no part: the factor is
// always an integer-style value ("nostrech").
#pragma once

#include "register_commands/register_command.hpp"

namespace morvane::register_commands {

/// Blanks, the register (a numbered reference, else a control sequence), an
/// optional "by" and the factor. Tentative as a whole: a failure consumes nothing.
Reply<const Tex*> multiplyCommand(const Cursor& afterName, Env& env, const RegisterCommand& command);

}  // namespace morvane::register_commands
