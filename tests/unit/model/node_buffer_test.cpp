/*
 * Checks that a NodeBuffer keeps pointers in the order they were pushed while it grows to 100
 * items, and that NodeList::copy takes the same pointers in the same order from it into the arena.
 */
#include "model/node_buffer.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "model/tex.hpp"

namespace morvane {
namespace {

TEST(NodeBuffer, KeepsItsItemsInOrderPastItsOwnStorage) {
  Arena arena;
  std::vector<const Tex*> made;
  NodeBuffer buffer;
  EXPECT_TRUE(buffer.empty());
  for (int i = 0; i < 100; ++i) {
    made.push_back(makeEmpty(arena, Text()));
    buffer.push_back(made.back());
    ASSERT_EQ(buffer.size(), made.size());
  }
  const NodeList list = NodeList::copy(buffer, arena);
  ASSERT_EQ(list.size(), made.size());
  for (std::size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(buffer[i], made[i]);
    EXPECT_EQ(list[i], made[i]);
  }
}

}  // namespace
}  // namespace morvane
