#include "model/arena.hpp"

#include <algorithm>

namespace morvane {

void* Arena::allocateSlow(std::size_t bytes, std::size_t align) {
  // Chunks grow geometrically up to 4 MiB, so a large document costs few
  // allocations and a small one little memory.
  constexpr std::size_t kMaxChunk = 4 * 1024 * 1024;
  std::size_t size = std::max(nextChunk_, bytes + align);
  nextChunk_ = std::min(nextChunk_ * 2, kMaxChunk);
  chunks_.emplace_back(new std::byte[size]);  // left uninitialised on purpose
  reserved_ += size;
  cursor_ = reinterpret_cast<std::uintptr_t>(chunks_.back().get());
  limit_ = cursor_ + size;
  return allocate(bytes, align);
}

}  // namespace morvane
