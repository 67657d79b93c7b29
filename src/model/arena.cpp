#include "model/arena.hpp"

#include <algorithm>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace morvane {
namespace {

// Chunks of this size and more are aligned to it and offered to the system
// as huge pages: touching the memory of a large document then costs one
// page fault per 2 MiB instead of one per 4 KiB.
constexpr std::size_t kHugePage = 2 * 1024 * 1024;

std::byte* newChunk(std::size_t& size) {
  void* p = nullptr;
  if (size >= kHugePage) {
    size = (size + kHugePage - 1) / kHugePage * kHugePage;
    p = std::aligned_alloc(kHugePage, size);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (p) madvise(p, size, MADV_HUGEPAGE);
#endif
  } else {
    p = std::malloc(size);
  }
  if (!p) throw std::bad_alloc();
  return static_cast<std::byte*>(p);  // left uninitialised on purpose
}

}  // namespace

void Arena::FreeChunk::operator()(std::byte* p) const { std::free(p); }

Arena::~Arena() {
#if defined(__SANITIZE_ADDRESS__)
  // The owner's buffer goes back to it readable, whatever `release` made of it.
  if (buffer_ != 0) __asan_unpoison_memory_region(reinterpret_cast<void*>(buffer_), bufferLimit_ - buffer_);
#endif
}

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
    std::byte* memory = newChunk(size);
    chunks_.push_back(Chunk{std::unique_ptr<std::byte, FreeChunk>(memory), size});
  }
  reserved_ += chunks_.back().size;
  cursor_ = chunkBegin(chunks_.size() - 1);
  limit_ = chunkLimit(chunks_.size() - 1);
  return allocate(bytes, align);
}

void Arena::release(const Mark& m) {
#if defined(__SANITIZE_ADDRESS__)
  // Memory given back is unreadable until it is handed out again, so that
  // the sanitizer build finds a reader still holding on to it.
  if (m.cursor < limitBefore(m.chunks))
    __asan_poison_memory_region(reinterpret_cast<void*>(m.cursor), limitBefore(m.chunks) - m.cursor);
  for (std::size_t i = m.chunks; i < chunks_.size(); ++i)
    __asan_poison_memory_region(chunks_[i].memory.get(), chunks_[i].size);
#endif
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
  limit_ = limitBefore(m.chunks);
}

}  // namespace morvane
