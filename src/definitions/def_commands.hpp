// The definition commands of TeX in the command dispatch's keyword chain:
// starred calls of user macros, the rejection of \catcode, \let and the \def
// family. Each runs on the input right after the command name, and is
// emptyFailure (fails without consuming, one empty message) for a name it does
// not take. Their name lists: `starredMacroName` for starred calls, kCatcode,
// kLet and kDefCommandNames below.
#pragma once

#include "combinators/primitives.hpp"
#include "definitions/command_context.hpp"
#include "scan/keywords.hpp"

namespace morvane::definitions {

/// The names of the \def family, in the order they are tested.
inline constexpr TextView kDefCommandNames[] = {scan::kDef.view(), scan::kEdef.view(), scan::kGdef.view(),
                                                scan::kXdef.view()};

/// Whether the starred-call level takes the command: the name ends in '*' and the name without
/// that star, with a backslash in front, is a user macro of `state`.
bool starredMacroName(TextView name, const TexState& state);

/// A starred call: the star is put back in front of the input and the macro named
/// without it is expanded there; the blank text and the expansion replace the
/// call, and the empty node is the element. Fails only without consuming input.
Reply<const Tex*> starredMacroCommand(const Cursor& afterName, Env& env, const CommandContext& command);

/// \catcode: "catcode" stops the run; any other name fails without consuming input.
Reply<const Tex*> catcodeCommand(const Cursor& afterName, Env& env, const CommandContext& command);

/// \let binds its first command to the marker definition named after
/// the second (or to a copy of \let's own macro meaning). May fail after
/// consuming input: the chain tries it tentatively.
Reply<const Tex*> letCommand(const Cursor& afterName, Env& env, const CommandContext& command);

/// \def, \edef, \gdef and \xdef. Stops the run when the parameters are
/// not numbered 1, 2, ... in order; fails only without consuming input.
Reply<const Tex*> defCommand(const Cursor& afterName, Env& env, const CommandContext& command);

}  // namespace morvane::definitions
