// Chain levels in test messages: by the name of their alternative.
#pragma once

#include <ostream>

#include "dispatch/keyword_chain.hpp"

namespace morvane::dispatch {

inline void PrintTo(Level level, std::ostream* os) {
  *os << (level == Level::None ? std::string_view("no level") : chainLevel(level).alternative);
}

}  // namespace morvane::dispatch
