/*
 * Checks the arithmetic that turns a stack size into a nesting bound, and an address space limit
 * into a stack size, then that work run on the large stack is handed the matching bound. The
 * expected values are built from the header's own constants, so the cases stay at the edges when
 * those change.
 */
#include "pipeline/large_stack.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "harness.hpp"

namespace morvane::pipeline {
namespace {

struct BoundCase {
  const char* name;
  std::size_t stackBytes;
  std::uint32_t bound;
};
void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }
class StackBound : public testing::TestWithParam<BoundCase> {};

TEST_P(StackBound, CountsTheLevelsTheStackHolds) {
  EXPECT_EQ(nestingBoundFor(GetParam().stackBytes), GetParam().bound);
}

// A level counts only when it fits whole, so one byte short of the first gives 0. With no stack at
// all, subtracting the bytes below the levels unchecked would wrap around to a huge size.
INSTANTIATE_TEST_SUITE_P(
    Stacks, StackBound,
    testing::Values(BoundCase{"none", 0, 0}, BoundCase{"frames_below_the_levels_only", kStackBytesBelowLevels, 0},
                    BoundCase{"one_byte_short_of_a_level", kStackBytesBelowLevels + kStackBytesPerLevel - 1, 0},
                    BoundCase{"one_level", kStackBytesBelowLevels + kStackBytesPerLevel, 1},
                    BoundCase{"the_bound_exactly", kStackBytesBelowLevels + kMaxNesting* kStackBytesPerLevel,
                              kMaxNesting},
                    BoundCase{"more_than_the_bound", std::numeric_limits<std::size_t>::max(), kMaxNesting}),
    test::caseName);

TEST(ConversionStack, TakesAShareOfTheAddressSpaceLeftUnderALimit) {
  EXPECT_EQ(stackBytesWithin(std::numeric_limits<std::size_t>::max()), kConversionStackBytes);
  EXPECT_EQ(stackBytesWithin(kAddressSpaceShare * kConversionStackBytes), kConversionStackBytes);
  // Taking one share's worth off the limit lowers the quotient by exactly one byte.
  EXPECT_EQ(stackBytesWithin(kAddressSpaceShare * kConversionStackBytes - kAddressSpaceShare),
            kConversionStackBytes - 1);
  EXPECT_EQ(stackBytesWithin(0), 0u);
}

TEST(ConversionStack, HandsTheWorkTheBoundOfTheWholeStack) {
  std::uint32_t given = 0;
  // The result is read right after the call, so the work must have finished by then.
  runOnLargeStack([&](std::uint32_t nestingBound) { given = nestingBound; });
  EXPECT_EQ(given, kConversionNestingBound);
#if !defined(MORVANE_SMALL_STACK) && !defined(MORVANE_ADDRESS_SANITIZER)
  EXPECT_EQ(kConversionNestingBound, kMaxNesting);
#endif
}

}  // namespace
}  // namespace morvane::pipeline
