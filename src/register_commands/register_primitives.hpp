// The register primitives and prefixes that are read and dropped: \count and
// \language with the register number after them, \wd, \ht, \dp, \dimen, \skip
// and \muskip with one value, and \global, \local and \obeylines, which have
// no effect. Each leaves only the blank text before the command in the tree;
// none changes the state.
#pragma once

#include "register_commands/register_command.hpp"

namespace morvane::register_commands {

/// \count, \language: blanks and one or more digits. No value is read after
/// the digits ("\count255=7" leaves "=7"). Without a digit it fails, after
/// consuming input when blanks were read.
Reply<const Tex*> countRegisterCommand(const Cursor& afterName, Env& env, const RegisterCommand& command);

/// \wd, \ht, \dp, \dimen, \skip, \muskip: one value, read by `skipValue` in the
/// command's mode and dropped; what follows the name is the value, no register
/// number is read first. Fails as `skipValue` fails.
Reply<const Tex*> dimenRegisterCommand(const Cursor& afterName, Env& env, const RegisterCommand& command,
                                       NodeReader skipValue);

/// \global, \local, \obeylines: the blanks after the name, dropped. Never fails.
Reply<const Tex*> ignoredPrefixCommand(const Cursor& afterName, Env& env, const RegisterCommand& command);

}  // namespace morvane::register_commands
