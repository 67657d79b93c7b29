// Arena: the bump allocator that holds every node, text and table entry of one
// conversion. Nothing allocated in it is ever freed on its own or destroyed;
// the whole arena goes at once, so everything placed in it must be trivially
// destructible.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace morvane {

class Arena {
 public:
  Arena() = default;
  /// An arena that hands out the `size` bytes at `buffer` before it takes
  /// chunks of its own (the first of `nextChunk` bytes): a small table kept
  /// in its owner costs no allocation. The buffer is the owner's, and must
  /// outlive the arena.
  Arena(std::byte* buffer, std::size_t size, std::size_t nextChunk)
      : cursor_(reinterpret_cast<std::uintptr_t>(buffer)),
        limit_(cursor_ + size),
        buffer_(cursor_),
        bufferLimit_(limit_),
        nextChunk_(nextChunk) {}
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  ~Arena();

  /// Raw storage of `bytes` bytes aligned to `align` (a power of two up to 16).
  void* allocate(std::size_t bytes, std::size_t align) {
    auto p = (cursor_ + (align - 1)) & ~static_cast<std::uintptr_t>(align - 1);
    if (p + bytes > limit_) return allocateSlow(bytes, align);
    cursor_ = p + bytes;
#if defined(__SANITIZE_ADDRESS__)
    __asan_unpoison_memory_region(reinterpret_cast<void*>(p), bytes);
#endif
    return reinterpret_cast<void*>(p);
  }

  /// Constructs a T in the arena.
  template <class T, class... Args>
  T* make(Args&&... args) {
    static_assert(std::is_trivially_destructible_v<T>, "the arena never runs destructors");
    return ::new (allocate(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
  }

  /// Uninitialised array of n T.
  template <class T>
  T* array(std::size_t n) {
    static_assert(std::is_trivially_destructible_v<T>, "the arena never runs destructors");
    return static_cast<T*>(allocate(sizeof(T) * (n == 0 ? 1 : n), alignof(T)));
  }

  /// Bytes handed out so far, chunk slack included.
  std::size_t reserved() const { return reserved_; }

  /// A point in the arena's history: what was allocated after it can be given
  /// back at once with `release`, when nothing still in use refers to it.
  struct Mark {
    std::size_t chunks;  // chunks in use when the mark was taken
    std::uintptr_t cursor;
    std::size_t reserved;
  };
  Mark mark() const { return Mark{chunks_.size(), cursor_, reserved_}; }
  /// Whether `p` points into memory handed out after `m`.
  bool allocatedSince(const Mark& m, const void* p) const {
    const auto a = reinterpret_cast<std::uintptr_t>(p);
    // Mostly no chunk was begun since the mark: the memory handed out since
    // is then the rest of the current chunk (none when there is no chunk,
    // limit_ being 0 then).
    if (m.chunks == chunks_.size()) return a >= m.cursor && a < limit_;
    if (a >= m.cursor && a < limitBefore(m.chunks)) return true;
    for (std::size_t i = m.chunks; i < chunks_.size(); ++i)
      if (a >= chunkBegin(i) && a < chunkLimit(i)) return true;
    return false;
  }
  /// Gives back everything allocated after `m`: the arena is as it was then.
  /// The chunks begun since are kept for the allocations to come.
  void release(const Mark& m);

 private:
  void* allocateSlow(std::size_t bytes, std::size_t align);
  std::uintptr_t chunkBegin(std::size_t i) const { return reinterpret_cast<std::uintptr_t>(chunks_[i].memory.get()); }
  std::uintptr_t chunkLimit(std::size_t i) const { return chunkBegin(i) + chunks_[i].size; }
  /// The end of the memory handed out from while `chunks` chunks are in use.
  std::uintptr_t limitBefore(std::size_t chunks) const { return chunks == 0 ? bufferLimit_ : chunkLimit(chunks - 1); }

  struct FreeChunk {
    void operator()(std::byte* p) const;
  };
  struct Chunk {
    std::unique_ptr<std::byte, FreeChunk> memory;
    std::size_t size;
  };

  std::vector<Chunk> chunks_;
  std::vector<Chunk> spare_;  // chunks given back by `release`, largest last
  std::uintptr_t cursor_ = 0;
  std::uintptr_t limit_ = 0;
  std::uintptr_t buffer_ = 0;       // the owner's buffer; 0 without one
  std::uintptr_t bufferLimit_ = 0;  // its end
  std::size_t reserved_ = 0;
  std::size_t nextChunk_ = 64 * 1024;
};

}  // namespace morvane
