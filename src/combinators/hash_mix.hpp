// The one way the memos and caches mix the fields of a key into its hash.
#pragma once

#include <cstddef>

namespace morvane {

/// Mixes `v` into the hash `h`.
inline void mixHash(std::size_t& h, std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); }

}  // namespace morvane
