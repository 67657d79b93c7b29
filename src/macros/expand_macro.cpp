#include "macros/expand_macro.hpp"

namespace morvane::macros {

// Not built yet: no call can be read.
Reply<Expansion> expandMacro(const Cursor& afterName, Env& env, Mode, const Tex*) {
  return fail<Expansion>(env.noError(afterName), false);
}

}  // namespace morvane::macros
