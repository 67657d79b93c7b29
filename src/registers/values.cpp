#include "registers/values.hpp"

namespace morvane::registers {

// Not built yet: both readers fail without consuming input.
Reply<Text> parseRegisterValue(const Cursor& at, Env& env, ValueMode) { return fail<Text>(env.noError(at), false); }
Reply<Text> parseGlueValue(const Cursor& at, Env& env, ValueMode) { return fail<Text>(env.noError(at), false); }

}  // namespace morvane::registers
