// The fallbacks at the end of the keyword chain, for a command that no
// keyword took. In running text a command takes one value argument when a
// value follows and no table knows its name (`valueCommandFallback`),
// otherwise the arguments that the argument-count tables give, or every
// braced or bracketed argument that follows (`tableCommand`). In a formula it
// takes nothing (`plainCommand`). Box names go to the box reader in both modes.
#pragma once

#include "dispatch/command_context.hpp"
#include "dispatch/command_facts.hpp"

namespace morvane::dispatch {

//=== the value fallback ===//

/// The entry test of the value fallback: running text, and a name in neither
/// count table, not a font switch and not one of the renderer's named commands
/// (whose arguments are printed, so their numbers are text).
bool takesValueArgument(const CommandContext& command);
/// The same test on the facts of the command's name, already looked up.
bool takesValueArgument(const CommandContext& command, const CommandFacts& facts);
/// The same test for a command read in `mode`.
bool takesValueArgument(Mode mode, const CommandFacts& facts);
/// Blanks and a register value whose keywords end at word ends, as a
/// TexDimention starting at `at`.
Reply<const Tex*> dimensionArgument(const Cursor& at, Env& env, const CommandContext& command);
/// A glue value whose keywords end at word ends, after the blanks `blank`
/// read from `start`, as a TexToken.
Reply<const Tex*> glueTokenArgument(const Cursor& at, Env& env, const CommandContext& command, Point start, Text blank);
/// Whether, without errors to show, both ways of the value fallback surely
/// fail after `afterName` without reading anything: the value readers are
/// the registers' own, no digit follows the name, and no value can begin
/// after the blanks that both ways read first (the value readers read no
/// further blanks there). The fallback then fails without consuming input,
/// with the empty error, and leaves everything as it was.
bool valueGuessSurelyFails(const Cursor& afterName, Env& env, const CommandContext& command);
/// Digits (dropped) and a dimension argument, else blanks and a glue value;
/// yields the command with that one argument. Never fails after consuming input.
Reply<const Tex*> valueCommandFallback(const Cursor& afterName, Env& env, const CommandContext& command);

//=== the plain command of a formula ===//

/// In a formula: the command without arguments, consuming nothing.
Reply<const Tex*> plainCommand(const Cursor& afterName, Env& env, const CommandContext& command);

//=== the table command ===//

/// Blanks (dropped) and one optional argument; a null node when there is none
/// (nothing consumed then). Never fails.
Reply<const Tex*> tableCommandOption(const Cursor& at, Env& env, Mode mode);
/// Blanks (dropped) and one element; tentative.
Reply<const Tex*> tableCommandElement(const Cursor& at, Env& env, Mode mode);
/// Blanks (dropped) and a group argument, else blanks and an optional argument; tentative.
Reply<const Tex*> genericArgument(const Cursor& at, Env& env, Mode mode);
/// Without errors to show, the node of a table command that surely takes no
/// argument: a name that neither table lists, before no opener after its
/// blanks. tableCommand then yields this node without consuming input, with
/// the empty error. Else nullptr, and nothing made.
const Tex* tableCommandWithoutArguments(const Cursor& afterName, Env& env, const CommandContext& command);
/// The optional arguments of `commandOptionCounts` (dropped), then the count
/// of `commandArgumentCounts` in elements, or every generic argument that
/// follows for a name that table does not list. Fails only when fewer
/// elements than the count are left before the end of the input.
Reply<const Tex*> tableCommand(const Cursor& afterName, Env& env, const CommandContext& command);
/// tableCommand where tableCommandWithoutArguments gave no node: the same
/// reading without that test.
Reply<const Tex*> tableCommandArguments(const Cursor& afterName, Env& env, const CommandContext& command);

}  // namespace morvane::dispatch
