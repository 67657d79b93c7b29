#include "math/install.hpp"

namespace morvane::math {

void install(Grammar&) {}

}  // namespace morvane::math
