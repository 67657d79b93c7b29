// Macro expansion where a value is read: while the front of the input (blanks
// aside) is a call of a user macro, the call is replaced by its expansion, so
// that the value reader reads on from the expanded text. Registers and names
// without a meaning stay in the input.
#pragma once

#include "combinators/primitives.hpp"
#include "macros/expand_macro.hpp"

namespace morvane::registers {

/// Expands the calls of user macros at the front of the input, one pass per
/// call; never fails. It has consumed input exactly when a call was expanded.
Reply<Unit> expandMacroInInput(const Cursor& at, Env& env);

/// The expansion step of one call: reads the arguments after the name and yields the text.
using MacroExpander = Reply<macros::Expansion> (*)(const Cursor& afterName, Env& env, Mode mode, const Tex* meaning);
/// expandMacroInInput with the expansion step given (expandMacroInInput passes macros::expandMacro).
Reply<Unit> expandMacroInInputWith(const Cursor& at, Env& env, MacroExpander expand);

}  // namespace morvane::registers
