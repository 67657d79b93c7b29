// Puts this module's readers into the grammar's doors.
#pragma once

#include "combinators/grammar.hpp"

namespace morvane::dispatch {

void install(Grammar& grammar);

}  // namespace morvane::dispatch
