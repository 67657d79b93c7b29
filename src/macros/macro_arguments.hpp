// The argument list of a \newcommand call, read one item per argument with a
// look-ahead for the end of the enclosing group before each, and the
// parameter count of a \def parameter text.
#pragma once

#include <cstdint>
#include <span>

#include "combinators/grammar.hpp"
#include "combinators/primitives.hpp"
#include "macros/substitution.hpp"

namespace morvane::macros {

/// Reads `count` arguments, each one argumentItem of `mode`, appending them to
/// `into`. When blanks and '}' are ahead, the missing arguments are empty (kept
/// as a number in `into.padding`) and nothing more is read. A negative count
/// never runs down: items are read up to the end of the group. Fails as the
/// item reader fails; after consuming input once an argument was read.
Reply<Unit> macroArguments(const Cursor& at, Env& env, std::int64_t count, Mode mode, MacroArguments& into);

/// The number of TexDefArgExp nodes (the "#{" marker included).
std::size_t defParameterCount(std::span<const Tex* const> parameterText);

}  // namespace morvane::macros
