// The LaTeX definition commands in the command dispatch's keyword chain:
// \newcommand and its variants, \renewcommand and \newenvironment with
// \renewenvironment, in that order. Each runs on the input right after the
// command name, and is emptyFailure (fails without consuming, one empty
// message) for a name it does not take. Once the defined name is read,
// the count, the default and the body are optional: a part that cannot be read
// takes its empty value and gives its input back.
#pragma once

#include "combinators/primitives.hpp"
#include "definitions/command_context.hpp"
#include "scan/keywords.hpp"

namespace morvane::definitions {

/// The names of \newcommand's level, in the order they are tested.
inline constexpr TextView kNewcommandNames[] = {scan::kNewcommand.view(), scan::kProvidecommand.view(),
                                                scan::kNewcommandStar.view(), scan::kProvidecommandStar.view(),
                                                scan::kDeclareRobustCommand.view()};
/// The names of \renewcommand's level.
inline constexpr TextView kRenewcommandNames[] = {scan::kRenewcommand.view(), scan::kRenewcommandStar.view()};
/// The names of \newenvironment's level.
inline constexpr TextView kNewenvironmentNames[] = {scan::kNewenvironment.view(), scan::kRenewenvironment.view(),
                                                    scan::kNewenvironmentStar.view(),
                                                    scan::kRenewenvironmentStar.view()};

/// \newcommand and its variants. Fails only when no defined command can be read: after consuming
/// input when blanks were read before it (the chain tries it tentatively).
Reply<const Tex*> newcommandCommand(const Cursor& afterName, Env& env, const CommandContext& command);
/// The definition that \newcommand and \renewcommand read after their
/// name, its defined name, count and default read part by part, as they are
/// where errors are recorded or the definition is written another way than
/// the common one.
Reply<const Tex*> commandDefinitionByParts(const Cursor& afterName, Env& env, const CommandContext& command);
/// \renewcommand: the same definition as \newcommand; fails only without consuming input.
Reply<const Tex*> renewcommandCommand(const Cursor& afterName, Env& env, const CommandContext& command);
/// \newenvironment: stores a TexNewEnvironment in the environment table; fails only
/// without consuming input.
Reply<const Tex*> newenvironmentCommand(const Cursor& afterName, Env& env, const CommandContext& command);

}  // namespace morvane::definitions
