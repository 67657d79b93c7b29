#include "dispatch/install.hpp"

#include "dispatch/command_dispatch.hpp"

namespace morvane::dispatch {

void install(Grammar& grammar) { grammar.commandDispatch = &commandDispatch; }

}  // namespace morvane::dispatch
