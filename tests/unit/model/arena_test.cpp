#include "model/arena.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace morvane {
namespace {

TEST(Arena, ReleaseGivesBackWhatCameAfterTheMarkAndNothingBefore) {
  Arena arena;
  auto* kept = arena.make<std::uint64_t>(7);
  const Arena::Mark mark = arena.mark();
  const std::size_t reservedAtMark = arena.reserved();
  // Enough to run through several chunks.
  std::vector<char*> later;
  for (int i = 0; i < 200; ++i) later.push_back(arena.array<char>(4096));
  EXPECT_FALSE(arena.allocatedSince(mark, kept));
  for (char* p : later) EXPECT_TRUE(arena.allocatedSince(mark, p));
  EXPECT_GT(arena.reserved(), reservedAtMark);

  arena.release(mark);
  EXPECT_EQ(arena.reserved(), reservedAtMark);
  EXPECT_EQ(*kept, 7u);
  // The memory given back is handed out again, first from where the mark stood.
  EXPECT_EQ(static_cast<void*>(arena.array<char>(1)), static_cast<void*>(later.front()));
}

TEST(Arena, AnOwnersBufferIsHandedOutFirstAndReleasedLikeAChunk) {
  alignas(16) std::byte buffer[256];
  const auto inBuffer = [&](const void* p) {
    return static_cast<const std::byte*>(p) >= buffer && static_cast<const std::byte*>(p) < buffer + sizeof buffer;
  };
  Arena arena(buffer, sizeof buffer, 1024);
  auto* first = arena.make<std::uint64_t>(1);
  EXPECT_TRUE(inBuffer(first));
  EXPECT_EQ(arena.reserved(), 0u);  // the buffer is the owner's
  const Arena::Mark mark = arena.mark();
  char* rest = arena.array<char>(128);
  char* beyond = arena.array<char>(512);
  EXPECT_TRUE(inBuffer(rest));
  EXPECT_FALSE(inBuffer(beyond));
  EXPECT_FALSE(arena.allocatedSince(mark, first));
  EXPECT_TRUE(arena.allocatedSince(mark, rest));
  EXPECT_TRUE(arena.allocatedSince(mark, beyond));

  arena.release(mark);
  EXPECT_EQ(arena.reserved(), 0u);
  EXPECT_EQ(*first, 1u);
  // The buffer's room after the mark is handed out again before any chunk.
  EXPECT_EQ(static_cast<void*>(arena.array<char>(1)), static_cast<void*>(rest));
}

TEST(Arena, ChunksGivenBackAreUsedAgain) {
  Arena arena;
  const Arena::Mark mark = arena.mark();
  for (int i = 0; i < 100; ++i) arena.array<char>(8192);
  const std::size_t held = arena.reserved();
  arena.release(mark);
  EXPECT_EQ(arena.reserved(), 0u);
  // The same allocations again fit in the chunks given back: no new ones.
  for (int i = 0; i < 100; ++i) arena.array<char>(8192);
  EXPECT_LE(arena.reserved(), held);
}

TEST(Arena, NothingIsAllocatedSinceAFreshMark) {
  Arena arena;
  const Arena::Mark empty = arena.mark();
  static const int kStatic = 0;
  const int local = 0;
  EXPECT_FALSE(arena.allocatedSince(empty, nullptr));
  EXPECT_FALSE(arena.allocatedSince(empty, &kStatic));
  EXPECT_FALSE(arena.allocatedSince(empty, &local));
  auto* p = arena.make<int>(1);
  EXPECT_TRUE(arena.allocatedSince(empty, p));
  EXPECT_FALSE(arena.allocatedSince(arena.mark(), p));
}

}  // namespace
}  // namespace morvane
