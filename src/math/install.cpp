#include "math/install.hpp"

#include "math/formula.hpp"

namespace morvane::math {

void install(Grammar& grammar) { grammar.mathAlternative = &mathAlternative; }

}  // namespace morvane::math
