/*
 * Hooks mathAlternative into the grammar through its Math door slot.
 */
#include "math/install.hpp"

#include "math/formula.hpp"
#include "parser/element_doors.hpp"

namespace morvane::math {

// Repeated calls store the same pointer.
void install(Grammar& grammar) { parser::doorSlot(grammar, parser::ElementDoor::Math) = &mathAlternative; }

}  // namespace morvane::math
