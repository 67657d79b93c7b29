/*
 * Checks two small readers used for names: one accepts a single name character, the other looks at
 * what follows "\\par" to decide whether the word ends there. The first consumes its character on
 * success, while the second consumes nothing whatever it decides. Both run with error recording on
 * and off, and separate tests compare the messages.
 */
#include "scan/names.hpp"

#include <gtest/gtest.h>

#include "harness.hpp"

namespace morvane::scan {
namespace {

using test::Harness;

struct NameCharCase {
  const char* name;
  std::string input;
  bool ok;
};
void PrintTo(const NameCharCase& c, std::ostream* os) { *os << c.name; }
class NameChar : public testing::TestWithParam<NameCharCase> {};

TEST_P(NameChar, AcceptsLettersStarAndAtOnly) {
  for (bool errorsOn : {true, false}) {
    // The added x shows that exactly one character is taken. In the rejected rows it is a valid
    // name character, so the reader must not skip ahead to it.
    Harness h(GetParam().input + "x", errorsOn);
    auto r = nameChar(h.start(), h.env);
    EXPECT_EQ(r.ok, GetParam().ok);
    EXPECT_EQ(r.consumed, GetParam().ok);
    if (r.ok) {
      // The cast keeps bytes above 7F positive where char is signed: "\xE9" must compare as E9,
      // not as a negative number.
      EXPECT_EQ(r.value, static_cast<unsigned char>(GetParam().input[0]));
      EXPECT_EQ(Harness::rest(r.next), "x");
    }
  }
}

// Letters are judged by Unicode class, not by range: the micro sign and the feminine ordinal count
// as letters, while the times and division signs do not, although they lie among the accented
// letters.
INSTANTIATE_TEST_SUITE_P(Cases, NameChar,
                         testing::Values(NameCharCase{"ascii_letter", "a", true}, NameCharCase{"e_acute", "\xE9", true},
                                         NameCharCase{"sharp_s", "\xDF", true},
                                         NameCharCase{"micro_sign", "\xB5", true},
                                         NameCharCase{"feminine_ordinal", "\xAA", true},
                                         NameCharCase{"star", "*", true}, NameCharCase{"at", "@", true},
                                         NameCharCase{"times_sign", "\xD7", false},
                                         NameCharCase{"division_sign", "\xF7", false},
                                         NameCharCase{"underscore", "_", false}, NameCharCase{"hyphen", "-", false},
                                         NameCharCase{"digit", "1", false}, NameCharCase{"space", " ", false}),
                         test::caseName);

TEST(NameChar, FailureExpectsLetterStarAndAt) {
  Harness h("", test::kRecordErrors);
  auto r = nameChar(h.start(), h.env);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.consumed);
  EXPECT_EQ(h.shown(r.error), "\"t\" (line 1, column 1):\nunexpected end of input\nexpecting letter, \"*\" or \"@\"");
}

struct ParEndCase {
  const char* name;
  std::string next;  // what follows "\par"
  bool ok;
};
void PrintTo(const ParEndCase& c, std::ostream* os) { *os << c.name; }
class ParWordEnd : public testing::TestWithParam<ParEndCase> {};

TEST_P(ParWordEnd, OnlyALetterContinuesTheWord) {
  for (bool errorsOn : {true, false}) {
    Harness h("\\par" + GetParam().next, errorsOn);
    Cursor at = h.start();
    // Steps over the four characters of "\\par", since the reader expects to start right after the
    // word.
    for (int i = 0; i < 4; ++i) at.input.advance();
    auto r = parWordEnd(at, h.env);
    EXPECT_EQ(r.ok, GetParam().ok);
    EXPECT_FALSE(r.consumed);
    if (r.ok) {
      // The word stands for a paragraph break, so success yields two line feeds, though none are
      // in the input.
      EXPECT_EQ(latin1(r.value), "\n\n");
      EXPECT_TRUE(r.next.input.sameAs(at.input));
    }
  }
}

// Stars and at signs end this word even though the name character reader accepts them; only
// letters, accented ones included, continue it.
INSTANTIATE_TEST_SUITE_P(Cases, ParWordEnd,
                         testing::Values(ParEndCase{"letter", "box", false},
                                         ParEndCase{"accented_letter", "\xE9", false}, ParEndCase{"brace", "{", true},
                                         ParEndCase{"space", " ", true}, ParEndCase{"digit", "1", true},
                                         ParEndCase{"at", "@", true}, ParEndCase{"star", "*", true},
                                         ParEndCase{"end_of_input", "", true}),
                         test::caseName);

// A refused letter is reported one column past itself: the b of "\\parbox" is in column 5, the
// message says 6. Before a brace the reader succeeds, yet its reply still carries the error of the
// letter it looked for, at column 5.
TEST(ParWordEnd, NamesTheLetterOrPassesOnItsExpectation) {
  Harness h("\\parbox", test::kRecordErrors);
  Cursor at = h.start();
  for (int i = 0; i < 4; ++i) at.input.advance();
  EXPECT_EQ(h.shown(parWordEnd(at, h.env).error), "\"t\" (line 1, column 6):\nunexpected 'b'");
  Harness ok("\\par{", test::kRecordErrors);
  Cursor end = ok.start();
  for (int i = 0; i < 4; ++i) end.input.advance();
  EXPECT_EQ(ok.shown(parWordEnd(end, ok.env).error), "\"t\" (line 1, column 5):\nunexpected \"{\"\nexpecting letter");
}

}  // namespace
}  // namespace morvane::scan
