/*
 * Points two hooks of the caller's grammar at this module, replacing earlier values.
 */
#include "dispatch/install.hpp"

#include "dispatch/command_dispatch.hpp"

namespace morvane::dispatch {

void install(Grammar& grammar) {
  grammar.commandDispatch = &commandDispatch;
  grammar.plainMathCommand = &givesMathCommandAsRead;
}

}  // namespace morvane::dispatch
