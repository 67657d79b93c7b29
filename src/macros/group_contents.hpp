// The item reader of definition text: one comment, parameter reference, brace
// group (read whole, with its nested items), control sequence, character or
// run of blanks at the end of the input. Definition bodies are read with it in
// mode "def", so nothing in them is expanded.
#pragma once

#include "combinators/grammar.hpp"
#include "combinators/primitives.hpp"

namespace morvane::macros {

/// One item of definition text; never fails after consuming input.
Reply<const Tex*> groupContents(const Cursor& at, Env& env, Mode mode);
/// groupContents in mode "def".
inline Reply<const Tex*> defGroupContents(const Cursor& at, Env& env) { return groupContents(at, env, Mode::Def); }

}  // namespace morvane::macros
