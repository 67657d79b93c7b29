/*
 * Checks how macro calls at the front of the input are replaced by their expansion until something
 * else stands there. Each table row runs with bodyExpansion, which yields a macro's body as it is,
 * and, unless the row needs a failing call, again with the real expansion. withTestMacros puts the
 * macros into the cursor's state before the read. Separate tests cover the position after a
 * rewrite and macros that call themselves.
 */
#include "registers/expand_in_input.hpp"

#include <gtest/gtest.h>

#include "macro_fixture.hpp"

namespace morvane::registers {
namespace {

struct ExpandCase {
  const char* name;
  std::string input;
  // True in the rows where a call was rewritten; in the others the rest equals the input,
  // character for character.
  bool consumed;
  std::string rest;
  bool needsAFailingCall = false;  // only the stand-in expansion fails on \needs
};
void PrintTo(const ExpandCase& c, std::ostream* os) { *os << c.name; }
class ExpandMacroInInput : public testing::TestWithParam<ExpandCase> {};

// Binds the expansion argument, leaving the cursor and environment parameters that withTestMacros
// passes on.
Reply<Unit> expandWithBodies(const Cursor& at, Env& env) { return expandMacroInInputWith(at, env, bodyExpansion); }

TEST_P(ExpandMacroInInput, ExpandsTheCallsAtTheFront) {
  const ExpandCase& c = GetParam();
  Outcome o = readBoth(c.input, withTestMacros(expandWithBodies));
  EXPECT_TRUE(o.ok);
  EXPECT_EQ(o.consumed, c.consumed);
  EXPECT_EQ(o.rest, c.rest);
  if (c.needsAFailingCall) return;
  Outcome real = readBoth(c.input, withTestMacros(expandMacroInInput));
  EXPECT_TRUE(real.ok);
  EXPECT_EQ(real.consumed, c.consumed);
  EXPECT_EQ(real.rest, c.rest);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExpandMacroInInput,
                         testing::Values(ExpandCase{"no_control_sequence", "12pt", false, "12pt"},
                                         ExpandCase{"blanks_stay", "  12", false, "  12"},
                                         ExpandCase{"end_of_input", "", false, ""},
                                         ExpandCase{"joined_with_the_rest", "\\two3", true, "23"},
                                         ExpandCase{"blank_before_the_call_kept", " \\two3", true, " 23"},
                                         ExpandCase{"comment_before_the_call_adds_nothing", " %c\n\\two3", true, " 23"},
                                         ExpandCase{"expansion_expanded_again", "\\a0", true, "70"},
                                         ExpandCase{"empty_expansions", "\\e\\e5", true, "5"},
                                         ExpandCase{"csname_form", "\\csname two\\endcsname3", true, "23"},
                                         ExpandCase{"built_in_register_stays", "\\parindent", false, "\\parindent"},
                                         ExpandCase{"declared_register_stays", " \\mylen", false, " \\mylen"},
                                         ExpandCase{"unknown_name_stays", "\\dimen3", false, "\\dimen3"},
                                         ExpandCase{"unreadable_call_stays", "\\needs x", false, "\\needs x", true},
                                         ExpandCase{"first_rewrite_stands", "\\c x", true, "\\needs x", true},
                                         ExpandCase{"only_the_front_is_expanded", "1\\two", false, "1\\two"}),
                         test::caseName);

// The inserted "2" has no place of its own in the document: after x, \two fills columns 2 to 5, so
// the point is column 6, that of the "3", although the "2" is still to be read.
TEST(ExpandMacroInInput, ThePositionStaysAfterTheCall) {
  Outcome o = readBoth("x\\two3", [](const Cursor& at, Env& env) {
    return withTestMacros(expandWithBodies)(Cursor{at.input.next(), at.state}, env);
  });
  EXPECT_EQ(o.rest, "23");
  EXPECT_EQ(o.point, (Point{1, 6}));
}

TEST(ExpandMacroInInput, ASelfCallingMacroStopsTheRun) {
  test::Harness h("\\recur");
  try {
    withTestMacros(expandWithBodies)(h.start(), h.env);
    FAIL() << "no fatal stop";
  } catch (const Fatal& stop) {
    // what() returns a char pointer; the string makes this compare the text and not addresses.
    EXPECT_EQ(std::string(stop.what()), messages::kTooManyExpansions);
  }
}

TEST(ExpandMacroInInput, ASelfCallingMacroStopsTheRunWithRealExpansion) {
  test::Harness h("\\recur");
  EXPECT_THROW(withTestMacros(expandMacroInInput)(h.start(), h.env), Fatal);
}

}  // namespace
}  // namespace morvane::registers
