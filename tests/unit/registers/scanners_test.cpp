/*
 * Checks the small readers that register and environment parsing is put together from: name
 * characters, digits, a closing bracket, a default argument's item, and the shared nodes some of
 * them return. The failures tested here leave the input unconsumed, so a caller can try something
 * else at the same place. Several tests run with error recording on and off, since the result must
 * not depend on it, while messages are compared only where they are recorded.
 */
#include "registers/scanners.hpp"

#include <gtest/gtest.h>

#include "value_cases.hpp"

namespace morvane::registers {
namespace {

using test::Harness;

using NameCharFn = Reply<char32_t> (*)(const Cursor&, Env&);
// One input for the name character readers; only its first character matters, and what follows
// shows that nothing more is taken.
struct NameCharCase {
  const char* name;
  std::string input;
  bool ok;
  std::string character;  // on success
};
void PrintTo(const NameCharCase& c, std::ostream* os) { *os << c.name; }
class NameChar : public testing::TestWithParam<NameCharCase> {};

// The three instances accept the same characters.
TEST_P(NameChar, AcceptsLettersStarAndAt) {
  const NameCharCase& c = GetParam();
  for (NameCharFn read : {registerNameChar, boxRegisterNameChar, environmentNameChar}) {
    Outcome o = readBoth(c.input, read);
    EXPECT_EQ(o.ok, c.ok);
    // With a single character to read there is no partial failure: it is either accepted and
    // consumed or left in place.
    EXPECT_EQ(o.consumed, c.ok);
    if (o.ok) {
      EXPECT_EQ(o.text, c.character);
      EXPECT_EQ(o.point, (Point{1, 2}));
    }
  }
}

// The bytes above ASCII stand for Latin-1 characters. \xD7 and \xF7 are signs in the middle of the
// accented letters, and \xB5 and \xAA are letters below that block, so a plain range check from
// \xC0 to \xFF would get all four wrong.
INSTANTIATE_TEST_SUITE_P(
    Cases, NameChar,
    testing::Values(NameCharCase{"letter_before_digits", "count12", true, "c"}, NameCharCase{"star", "*}", true, "*"},
                    NameCharCase{"at", "@x", true, "@"}, NameCharCase{"e_acute", "\xC9", true, "\xC9"},
                    NameCharCase{"micro", "\xB5", true, "\xB5"}, NameCharCase{"y_diaeresis", "\xFF", true, "\xFF"},
                    NameCharCase{"ordinal", "\xAA", true, "\xAA"}, NameCharCase{"times_sign", "\xD7", false, ""},
                    NameCharCase{"division_sign", "\xF7", false, ""}, NameCharCase{"digit", "1", false, ""},
                    NameCharCase{"brace", "{", false, ""}, NameCharCase{"blank", " a", false, ""},
                    NameCharCase{"end_of_input", "", false, ""}),
    test::caseName);

// The accepted characters are the same, but the message lists the alternatives in each reader's
// own order: the two register readers name the letter first, the environment reader last.
TEST(NameChar, InstancesDifferInTheOrderOfTheirExpectations) {
  Harness h("1", test::kRecordErrors);
  EXPECT_EQ(h.shown(registerNameChar(h.start(), h.env).error),
            "\"t\" (line 1, column 1):\nunexpected \"1\"\nexpecting letter, \"*\" or \"@\"");
  EXPECT_EQ(h.shown(boxRegisterNameChar(h.start(), h.env).error),
            "\"t\" (line 1, column 1):\nunexpected \"1\"\nexpecting letter, \"*\" or \"@\"");
  EXPECT_EQ(h.shown(environmentNameChar(h.start(), h.env).error),
            "\"t\" (line 1, column 1):\nunexpected \"1\"\nexpecting \"*\", \"@\" or letter");
  Harness end("", test::kRecordErrors);
  EXPECT_EQ(end.shown(environmentNameChar(end.start(), end.env).error),
            "\"t\" (line 1, column 1):\nunexpected end of input\nexpecting \"*\", \"@\" or letter");
}

TEST(NameChar, RepeatedReadsStopAtTheFirstNonNameCharacter) {
  Harness h("align*}");
  std::string name;
  Cursor at = h.start();
  // The cursor moves only after a success, so when the brace ends the loop it still stands in
  // front of it. Each success consumes a character, which is what makes the loop end.
  for (auto r = environmentNameChar(at, h.env); r.ok; r = environmentNameChar(at, h.env)) {
    name += shownValue(r.value);
    at = r.next;
  }
  EXPECT_EQ(name, "align*");
  EXPECT_EQ(Harness::rest(at), "}");
}

// The value is present although its text is empty, which keeps an empty default apart from no
// default at all. Blanks are not skipped: " ]" fails at column 1.
TEST(EmptyDefaultClose, ReadsOnlyAClosingBracket) {
  Harness h("]x");
  auto r = emptyDefaultClose(h.start(), h.env);
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.consumed);
  EXPECT_TRUE(r.value.present);
  EXPECT_TRUE(r.value.text.empty());
  EXPECT_EQ(Harness::rest(r.next), "x");

  Harness blank(" ]", test::kRecordErrors);
  auto f = emptyDefaultClose(blank.start(), blank.env);
  EXPECT_FALSE(f.ok);
  EXPECT_FALSE(f.consumed);
  EXPECT_EQ(blank.shown(f.error), "\"t\" (line 1, column 1):\nunexpected \" \"\nexpecting \"]\"");
}

struct DigitsCase {
  const char* name;
  std::string input;
  bool ok;
  std::string rest;  // on success
};
void PrintTo(const DigitsCase& c, std::ostream* os) { *os << c.name; }
class RegisterDigits : public testing::TestWithParam<DigitsCase> {};

TEST_P(RegisterDigits, DropsTheDigits) {
  const DigitsCase& c = GetParam();
  for (bool errorsOn : {true, false}) {
    Harness h(c.input, errorsOn);
    auto r = registerDigits(h.start(), h.env);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.consumed, c.ok);
    if (r.ok) {
      // The digits are only checked and passed over; the result is the shared empty node, compared
      // by address.
      EXPECT_EQ(r.value, emptyNode());
      EXPECT_EQ(Harness::rest(r.next), c.rest);
    } else if (errorsOn) {
      // Without recording there is no message to look at, so this is checked in the first pass
      // only.
      EXPECT_NE(h.shown(r.error).find("expecting digit"), std::string::npos);
    }
  }
}

// At least one digit is needed and the run ends at the first other character: "1.5" leaves ".5",
// and a blank in front is a failure.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegisterDigits,
    testing::Values(DigitsCase{"leading_zeros", "0042x", true, "x"}, DigitsCase{"one_digit", "7", true, ""},
                    DigitsCase{"stops_at_separator", "1.5", true, ".5"}, DigitsCase{"letter", "x1", false, ""},
                    DigitsCase{"blank_first", " 1", false, ""}, DigitsCase{"end_of_input", "", false, ""}),
    test::caseName);

// Success without consumption: the cursor comes back unmoved, so repeating this reader until it
// fails would never end.
TEST(ReturnEmptyNode, ReadsNothing) {
  Harness h("12");
  auto r = returnEmptyNode(h.start(), h.env);
  ASSERT_TRUE(r.ok);
  EXPECT_FALSE(r.consumed);
  EXPECT_EQ(r.value, emptyNode());
  EXPECT_EQ(Harness::rest(r.next), "12");
  EXPECT_EQ(r.next.point(), (Point{1, 1}));
}

// Callers may compare this node by address: a second call returns the same one, and it differs
// from emptyNode(). The kind is asserted first because the cast to TexEmpty relies on it.
TEST(BlankLineEmpty, IsOneSharedNodeOfTwoLineFeeds) {
  const Tex* node = blankLineEmpty();
  ASSERT_EQ(node->kind, TexKind::Empty);
  EXPECT_EQ(latin1(node->as<TexEmpty>().emptyText), "\n\n");
  EXPECT_EQ(blankLineEmpty(), node);
  EXPECT_NE(node, emptyNode());
}

// A braced group counts as a single item, so "{a}b" gives one Braces node and leaves "b".
TEST(DefaultArgumentItem, ReadsOneItemAndFailsOnlyAtTheEnd) {
  for (bool errorsOn : {true, false}) {
    Harness h("{a}b", errorsOn);
    auto r = defaultArgumentItem(h.start(), h.env);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.consumed);
    EXPECT_EQ(r.value->kind, TexKind::Braces);
    EXPECT_EQ(Harness::rest(r.next), "b");

    Harness end("", errorsOn);
    auto f = defaultArgumentItem(end.start(), end.env);
    EXPECT_FALSE(f.ok);
    EXPECT_FALSE(f.consumed);
  }
}

}  // namespace
}  // namespace morvane::registers
