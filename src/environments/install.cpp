#include "environments/install.hpp"

namespace morvane::environments {

void install(Grammar&) {}

}  // namespace morvane::environments
