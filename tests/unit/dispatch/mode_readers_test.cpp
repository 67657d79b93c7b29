/*
 * Holds skipRegisterValue against parseRegisterValue, in both modes: the two must agree on
 * success, on consumption and on where they stop, while the skipping reader yields the empty node.
 */
#include "dispatch/mode_readers.hpp"

#include <gtest/gtest.h>

#include "harness.hpp"
#include "registers/values.hpp"

namespace morvane::dispatch {
namespace {

struct SkipCase {
  const char* name;
  std::string input;
  bool ok;
};
void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }
class SkipRegisterValue : public testing::TestWithParam<SkipCase> {};

TEST_P(SkipRegisterValue, DropsWhatTheValueReaderReads) {
  for (Mode mode : {Mode::Tex, Mode::Math}) {
    test::Harness h(GetParam().input);
    auto value = registers::parseRegisterValue(h.start(), h.env, registers::valueModeOf(mode));
    // Starts again from the harness's start, not from where the value reader stopped, so both see
    // the same text.
    auto skipped = skipRegisterValue(h.start(), h.env, mode);
    EXPECT_EQ(skipped.ok, GetParam().ok);
    EXPECT_EQ(skipped.ok, value.ok);
    EXPECT_EQ(skipped.consumed, value.consumed);
    // The node and the rest are compared on success alone; after a failure only the two flags have
    // to agree.
    if (skipped.ok) {
      EXPECT_EQ(skipped.value, emptyNode());
      EXPECT_EQ(test::Harness::rest(skipped.next), test::Harness::rest(value.next));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SkipRegisterValue,
                         testing::Values(SkipCase{"length", "12pt x", true}, SkipCase{"number", "=3 x", true},
                                         SkipCase{"no_value", "x", false}, SkipCase{"blank_and_no_value", " x", false}),
                         test::caseName);

}  // namespace
}  // namespace morvane::dispatch
