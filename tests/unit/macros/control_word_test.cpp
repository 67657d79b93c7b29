/*
 * Checks readers that work on one character: controlWordName, which takes a star, an at sign or a
 * letter, and the pair that look for an open brace. Each runs from a harness cursor, and its reply
 * is judged by success, by consumption and by where it leaves the input. Success and consumption
 * are separate answers: openBraceAhead succeeds with the brace still unread, while
 * openBraceKeyword takes it.
 */
#include "macros/control_word.hpp"

#include <gtest/gtest.h>

#include "harness.hpp"

namespace morvane::macros {
namespace {

struct NameCase {
  const char* name;
  std::string input;
  bool ok;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }
class ControlWordName : public testing::TestWithParam<NameCase> {};

TEST_P(ControlWordName, ReadsOneNameCharacter) {
  for (bool errorsOn : {true, false}) {
    test::Harness h(GetParam().input, errorsOn);
    auto r = controlWordName(h.start(), h.env);
    EXPECT_EQ(r.ok, GetParam().ok);
    // Consumption has to equal success here, so a refused character is still there for another
    // reader.
    EXPECT_EQ(r.consumed, GetParam().ok);
    if (r.ok) {
      // The step through unsigned char matters for "\xe9": where char is signed, a direct cast
      // would widen a negative value and give 0xFFFFFFE9 instead of 0xE9.
      EXPECT_EQ(r.value, static_cast<char32_t>(static_cast<unsigned char>(GetParam().input[0])));
      EXPECT_EQ(r.next.point().column, 2u);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ControlWordName,
                         testing::Values(NameCase{"star", "*", true}, NameCase{"at_sign", "@", true},
                                         NameCase{"letter", "x", true}, NameCase{"accented_letter", "\xe9", true},
                                         NameCase{"digit", "1", false}, NameCase{"times_sign", "\xd7", false},
                                         NameCase{"space", " ", false}, NameCase{"backslash", "\\", false},
                                         NameCase{"end_of_input", "", false}),
                         test::caseName);

TEST(ControlWordName, ExpectsStarThenAtThenLetter) {
  test::Harness h("1", test::kRecordErrors);
  EXPECT_EQ(h.shown(controlWordName(h.start(), h.env).error),
            "\"t\" (line 1, column 1):\nunexpected \"1\"\nexpecting \"*\", \"@\" or letter");
}

TEST(OpenBrace, LooksAheadWithoutConsuming) {
  test::Harness brace("{x");
  auto ahead = openBraceAhead(brace.start(), brace.env);
  ASSERT_TRUE(ahead.ok);
  EXPECT_FALSE(ahead.consumed);
  EXPECT_EQ(test::Harness::rest(ahead.next), "{x");
  test::Harness blank(" {");
  auto notAhead = openBraceAhead(blank.start(), blank.env);
  EXPECT_FALSE(notAhead.ok);
  EXPECT_FALSE(notAhead.consumed);
  auto noKeyword = openBraceKeyword(blank.start(), blank.env);
  EXPECT_FALSE(noKeyword.ok);
  EXPECT_FALSE(noKeyword.consumed);
  // Starts at the same brace that the look ahead accepted; this time only "x" may remain.
  auto keyword = openBraceKeyword(brace.start(), brace.env);
  ASSERT_TRUE(keyword.ok);
  EXPECT_EQ(test::Harness::rest(keyword.next), "x");
}

}  // namespace
}  // namespace morvane::macros
