#include "dispatch/install.hpp"

namespace morvane::dispatch {

void install(Grammar&) {}

}  // namespace morvane::dispatch
