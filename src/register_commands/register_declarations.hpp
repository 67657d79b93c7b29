// Register declarations: \newcount, \newdimen and \newlength, \newskip and
// \newmuskip, \newtoks. A declaration stores a TexRegistry meaning under the
// register's name, with the register's kind and the text of an initial value
// that directly follows the name; no value is tracked afterwards. Any name is
// accepted, the protected command names and built-in registers included.
//
// Each reads blanks, the register's control sequence and blanks; then, after
// an "=", a value that must follow, or else a value if one can be read. It is
// tentative as a whole: a failure consumes nothing and declares nothing.
#pragma once

#include "register_commands/register_command.hpp"

namespace morvane::register_commands {

/// \newcount: kind "count".
Reply<const Tex*> newcountCommand(const Cursor& afterName, Env& env, const RegisterCommand& command);
/// \newdimen, \newlength: kind "dimen".
Reply<const Tex*> newdimenCommand(const Cursor& afterName, Env& env, const RegisterCommand& command);
/// \newskip, \newmuskip: kind "skip".
Reply<const Tex*> newskipCommand(const Cursor& afterName, Env& env, const RegisterCommand& command);
/// \newtoks: kind "token"; its initial value is a glue value.
Reply<const Tex*> newtoksCommand(const Cursor& afterName, Env& env, const RegisterCommand& command);

}  // namespace morvane::register_commands
