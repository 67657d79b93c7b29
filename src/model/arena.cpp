#include "model/arena.hpp"

#include <algorithm>

namespace morvane {

void* Arena::allocateSlow(std::size_t bytes, std::size_t align) {
  // Chunks grow geometrically up to 4 MiB, so a large document costs few
  // allocations and a small one little memory.
  constexpr std::size_t kMaxChunk = 4 * 1024 * 1024;
  if (!spare_.empty() && spare_.back().size >= bytes + align) {
    chunks_.push_back(std::move(spare_.back()));
    spare_.pop_back();
  } else {
    std::size_t size = std::max(nextChunk_, bytes + align);
    nextChunk_ = std::min(nextChunk_ * 2, kMaxChunk);
    chunks_.push_back(Chunk{std::unique_ptr<std::byte[]>(new std::byte[size]), size});  // left uninitialised on purpose
  }
  reserved_ += chunks_.back().size;
  cursor_ = chunkBegin(chunks_.size() - 1);
  limit_ = chunkLimit(chunks_.size() - 1);
  return allocate(bytes, align);
}

void Arena::release(const Mark& m) {
  if (chunks_.size() > m.chunks) {
    while (chunks_.size() > m.chunks) {
      spare_.push_back(std::move(chunks_.back()));
      chunks_.pop_back();
    }
    // Largest last, so that a large request finds its chunk first.
    std::sort(spare_.begin(), spare_.end(), [](const Chunk& a, const Chunk& b) { return a.size < b.size; });
  }
  reserved_ = m.reserved;
  cursor_ = m.cursor;
  limit_ = m.chunks == 0 ? 0 : chunkLimit(m.chunks - 1);
}

}  // namespace morvane
