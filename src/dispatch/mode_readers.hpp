// Mode-bound readers of the command chain that drop what they read, and the
// two mode tests.
#pragma once

#include "combinators/grammar.hpp"
#include "combinators/primitives.hpp"

namespace morvane::dispatch {

/// One register operand read by `parseRegisterValue` in the value mode of
/// `mode` and dropped; yields emptyNode. Fails as that reader fails.
Reply<const Tex*> skipRegisterValue(const Cursor& at, Env& env, Mode mode);

inline bool isMathMode(Mode mode) { return mode == Mode::Math; }
inline bool notMathMode(Mode mode) { return mode != Mode::Math; }

}  // namespace morvane::dispatch
