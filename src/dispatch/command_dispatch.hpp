// Command dispatch: what a control sequence read by the element parser
// becomes. Its name is looked up in the macro table first: a register reads
// and drops its value, a user macro is expanded in front of the remaining
// input; a name without a meaning, and a register or macro whose value or
// call cannot be read, goes along the keyword chain.
#pragma once

#include "dispatch/command_context.hpp"

namespace morvane::dispatch {

/// Dispatches `command` (a TexCommand read in mode "def") on the cursor right
/// after its name, for an element of `mode` that began at `elementStart`.
Reply<const Tex*> commandDispatch(const Cursor& afterName, Env& env, Mode mode, Point elementStart, const Tex* command);
/// commandDispatch with the register, glue and macro readers of `services`.
Reply<const Tex*> commandDispatchWith(const Cursor& afterName, Env& env, Mode mode, Point elementStart,
                                      const Tex* command, const DispatchServices& services);
/// Whether commandDispatch, as the grammar of `env` runs it in mode "math"
/// with errors off, gives a command read with the name record `name` as it
/// was read and reads nothing after the name, where the state after the name
/// is `state`: the name has no meaning, and the first level that takes it
/// is the plain command's or the text-symbol level, which reads as it does.
bool givesMathCommandAsRead(const CommandName& name, const TexState& state, const Env& env);

}  // namespace morvane::dispatch
