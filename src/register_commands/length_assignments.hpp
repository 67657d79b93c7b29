// \setlength and \addtolength: the register's name and the value are read and
// dropped, each with or without braces of its own. The name need not be a
// declared register; nothing is looked up or stored.
#pragma once

#include "register_commands/register_command.hpp"

namespace morvane::register_commands {

/// Blanks, an optional "{", blanks, the register's control sequence, blanks and
/// "}" when the name was braced; blanks, an optional "=", blanks, an optional
/// "{", the value, blanks and "}" when the value was braced. Tentative as a
/// whole: a failure consumes nothing.
Reply<const Tex*> setlengthCommand(const Cursor& afterName, Env& env, const RegisterCommand& command);

}  // namespace morvane::register_commands
