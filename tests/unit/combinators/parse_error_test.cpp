/*
 * Fixes how parse errors combine: which position wins when two are merged, which messages survive
 * a label, and how the result is written out. An ErrorArena makes the errors and is needed again
 * to read their messages, so an error is always read through the arena that built it. One test
 * runs the same calls on an arena that keeps messages and on one that drops them, and a table adds
 * messages one by one and compares the formatted text.
 */
#include "combinators/parse_error.hpp"

#include <gtest/gtest.h>

#include "harness.hpp"

namespace morvane {
namespace {

using K = MessageKind;

// Between two errors with messages the farther position wins, whichever argument comes first:
// columns 2 and 3 give 3. At equal positions the messages are joined in argument order, here x and
// then z.
TEST(ParseError, MergeRule) {
  ErrorArena a;
  ParseError none1 = a.empty({1, 5});
  ParseError early = a.message({1, 2}, K::Expecting, "x");
  ParseError late = a.message({1, 3}, K::Expecting, "y");
  ParseError same = a.message({1, 2}, K::Expecting, "z");
  EXPECT_EQ(a.merge(none1, early).at, (Point{1, 2}));  // messages win over a farther empty error
  EXPECT_EQ(a.merge(early, none1).at, (Point{1, 2}));
  EXPECT_EQ(a.merge(early, late).at, (Point{1, 3}));
  EXPECT_EQ(a.merge(late, early).at, (Point{1, 3}));
  auto joined = a.messages(a.merge(early, same));
  ASSERT_EQ(joined.size(), 2u);
  EXPECT_EQ(joined[0].text, "x");
  EXPECT_EQ(joined[1].text, "z");
}

// The label takes the place of old and comes out ahead of the SysUnexpected message, although that
// one was put in first.
TEST(ParseError, LabelDropsExpectationsKeepsTheRest) {
  ErrorArena a;
  ParseError e = a.add(a.message({1, 1}, K::SysUnexpected, "\"q\""), K::Expecting, "old");
  auto m = a.messages(a.label(e, "new"));
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].kind, K::Expecting);
  EXPECT_EQ(m[0].text, "new");
  EXPECT_EQ(m[1].kind, K::SysUnexpected);
}

// Readers look at an error's position and at whether it holds messages;
// once messages are dropped both must come out as when they are kept.
TEST(ParseError, DroppedMessagesKeepPositionsAndPresence) {
  ErrorArena kept, dropped;
  dropped.dropMessages();
  // Both arenas go through the same calls, so equal indexes hold the outcome of the same step. The
  // list covers merges with an empty error on either side or on both, and labels and additions on
  // errors with and without messages.
  auto build = [](ErrorArena& a) {
    const ParseError none = a.empty({1, 5});
    const ParseError x = a.message({1, 2}, K::Expecting, "x");
    const ParseError y = a.message({1, 3}, K::Unexpected, "y");
    const ParseError z = a.message({1, 2}, K::Expecting, "z");
    return std::vector<ParseError>{none,
                                   x,
                                   a.merge(none, x),
                                   a.merge(x, none),
                                   a.merge(x, y),
                                   a.merge(x, z),
                                   a.merge(none, none),
                                   a.label(none, "l"),
                                   a.label(x, "l"),
                                   a.add(none, K::Message, "m"),
                                   a.add(y, K::Message, "m")};
  };
  const auto a = build(kept), b = build(dropped);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a[i].at, b[i].at);
    EXPECT_EQ(a[i].hasMessages(), b[i].hasMessages());
    // Presence is remembered without the text: hasMessages can be true while the list read back is
    // empty.
    EXPECT_TRUE(dropped.messages(b[i]).empty());
  }
}

struct FormatCase {
  const char* name;
  std::vector<std::pair<K, const char*>> messages;
  const char* expected;  // after the position and colon
};
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }
class Formatting : public testing::TestWithParam<FormatCase> {};

TEST_P(Formatting, WritesTheLinesOfAParseError) {
  ErrorArena a;
  ParseError e = a.empty({1, 1});
  for (auto& [kind, text] : GetParam().messages) e = a.add(e, kind, text);
  EXPECT_EQ(formatParseError(e, a, "stdin"), std::string("\"stdin\" (line 1, column 1):") + GetParam().expected);
}

// An Unexpected message silences SysUnexpected ones, and of several SysUnexpected only the first
// is written. Expectations are listed once each and empty ones are left out, so a, empty, b, c
// becomes "a, b or c". A single empty Message still counts as a message: nothing follows the
// colon, not even "unknown parse error".
INSTANTIATE_TEST_SUITE_P(
    Cases, Formatting,
    testing::Values(FormatCase{"no_message", {}, "unknown parse error"},
                    FormatCase{"end_of_input_and_two_expectations",
                               {{K::Expecting, "letter"}, {K::Expecting, "digit"}, {K::SysUnexpected, ""}},
                               "\nunexpected end of input\nexpecting letter or digit"},
                    FormatCase{"first_sys_unexpected_only",
                               {{K::SysUnexpected, ""}, {K::SysUnexpected, "\"a\""}},
                               "\nunexpected end of input"},
                    FormatCase{"unexpected_hides_sys_unexpected",
                               {{K::SysUnexpected, "\"a\""}, {K::Unexpected, "'b'"}},
                               "\nunexpected 'b'"},
                    FormatCase{"repeated_expectation_once",
                               {{K::Expecting, "x"}, {K::Expecting, "x"}, {K::Expecting, "x"}},
                               "\nexpecting x"},
                    FormatCase{"three_with_commas",
                               {{K::Expecting, "a"}, {K::Expecting, ""}, {K::Expecting, "b"}, {K::Expecting, "c"}},
                               "\nexpecting a, b or c"},
                    FormatCase{"empty_message_adds_no_line", {{K::Message, ""}}, ""},
                    FormatCase{"plain_messages", {{K::Message, "m1"}, {K::Message, "m2"}}, "\nm1 or m2"}),
    test::caseName);

TEST(ParseError, EmptySourceNameHasNoQuotes) {
  ErrorArena a;
  EXPECT_EQ(formatParseError(a.empty({3, 4}), a, ""), "(line 3, column 4):unknown parse error");
}

}  // namespace
}  // namespace morvane
