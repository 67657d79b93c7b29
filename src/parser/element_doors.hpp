// The element alternatives that modules above the parser read for it, and
// the slot of each in the grammar's table (`Grammar::elementDoors`): the
// conversion fills them once (environments::install, math::install).
#pragma once

#include <cstddef>
#include <cstdint>

#include "combinators/grammar.hpp"

namespace morvane::parser {

/// Element alternatives 1 to 5 (the verbatim forms), 8 (formulas, never
/// tried in mode "math") and 9 ("\begin" environments).
enum class ElementDoor : std::uint8_t {
  Verbatim,
  Alltt,
  Lstlisting,
  Algorithmic,
  Algorithm2e,
  Math,
  Environment,
  Count
};
static_assert(static_cast<std::size_t>(ElementDoor::Count) <= kElementDoorSlots);

/// The slot of `door` in `grammar`.
inline StartedReader& doorSlot(Grammar& grammar, ElementDoor door) {
  return grammar.elementDoors[static_cast<std::size_t>(door)];
}
/// The reader installed for `door`, or null.
inline StartedReader doorReader(const Grammar& grammar, ElementDoor door) {
  return grammar.elementDoors[static_cast<std::size_t>(door)];
}

}  // namespace morvane::parser
