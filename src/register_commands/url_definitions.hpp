// \urldef: defines a command without arguments whose body is a url command
// with the address text as its one braced argument, as in
// "\urldef{\myurl}\url{a.b/c}" or "\urldef\myurl\url|a.b/c|". The address is
// read as argument items, so a later use of the command puts the url command
// and its text back into the input, to be read as if written there.
#pragma once

#include "register_commands/register_command.hpp"

namespace morvane::register_commands {

/// One command argument of \urldef: a control sequence, else "{", a control
/// sequence, blanks and "}". Read in `mode`, which expands a user macro met there.
Reply<const Tex*> urldefCommandArgument(const Cursor& at, Env& env, Mode mode);

/// The address text right after the url command: "{" and items up to blanks
/// and "}", else "|" and items up to blanks and "|"; the blanks before the
/// closing delimiter are dropped.
Reply<NodeList> urldefUrlText(const Cursor& at, Env& env, Mode mode);

/// Blanks, the defined command, the url command and the address text; the
/// meaning is stored as every definition is, so a protected name keeps its own.
/// Tentative as a whole: a failure consumes nothing and defines nothing.
Reply<const Tex*> urldefCommand(const Cursor& afterName, Env& env, const RegisterCommand& command);

}  // namespace morvane::register_commands
