#include "scan/text_readers.hpp"

#include <gtest/gtest.h>

#include "harness.hpp"
#include "scan_cases.hpp"

namespace morvane::scan {

TEST_P(TextReader, ReadsItsTextOrFails) {
  using test::Harness;
  const TextReaderCase& c = GetParam();
  for (bool errorsOn : {true, false}) {
    Harness h(c.input, errorsOn);
    auto r = c.read(h.start(), h.env);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.consumed, c.consumed);
    if (r.ok) {
      EXPECT_EQ(latin1(r.value), c.text);
      EXPECT_EQ(Harness::rest(r.next), c.rest);
    }
  }
}

namespace {

using test::Harness;
using TextCase = TextReaderCase;

INSTANTIATE_TEST_SUITE_P(
    Brackets, TextReader,
    testing::Values(TextCase{"no_nesting", bracketedText, "[a[b]c]", true, true, "a[b", "c]"},
                    TextCase{"empty", bracketedText, "[]x", true, true, "", "x"},
                    TextCase{"line_ends_stay", bracketedText, "[a\n\nb]", true, true, "a\n\nb", ""},
                    TextCase{"unclosed_consumes_nothing", bracketedText, "[abc", false, false, "", ""},
                    TextCase{"no_bracket", bracketedText, "x[a]", false, false, "", ""},
                    TextCase{"committed", committedBracketedText, "[a]", true, true, "a", ""},
                    TextCase{"committed_unclosed", committedBracketedText, "[abc", false, true, "", ""},
                    TextCase{"committed_no_bracket", committedBracketedText, "x", false, false, "", ""}),
    test::caseName);

INSTANTIATE_TEST_SUITE_P(
    Braces, TextReader,
    testing::Values(TextCase{"no_nesting", textToClosingBrace, "a{b}c}", true, true, "a{b", "c}"},
                    TextCase{"empty", textToClosingBrace, "}x", true, true, "", "x"},
                    TextCase{"unclosed_consumes_nothing", textToClosingBrace, "abc", false, false, "", ""}),
    test::caseName);

INSTANTIATE_TEST_SUITE_P(Magstep, TextReader,
                         testing::Values(TextCase{"digits", magstepValue, "12pt", true, true, "12", "pt"},
                                         TextCase{"half", magstepValue, "half", true, true, "half", ""},
                                         TextCase{"partial_half", magstepValue, "hat", false, true, "", ""},
                                         TextCase{"neither", magstepValue, "x", false, false, "", ""}),
                         test::caseName);

TEST(MagstepValue, ExpectsDigitOrHalf) {
  Harness h("x", test::kRecordErrors);
  EXPECT_EQ(h.shown(magstepValue(h.start(), h.env).error),
            "\"t\" (line 1, column 1):\nunexpected \"x\"\nexpecting digit or \"half\"");
}

TEST(FileNameChar, EndsAnUnbracedNameAtADigit) {
  struct Case {
    const char* input;
    const char* name;
  };
  for (const Case& c : {Case{"chap2.tex", "chap"}, Case{"intro.tex x", "intro.tex"}, Case{"../a", ".."}}) {
    Harness h(c.input);
    std::string name;
    manyFold(h.start(), h.env, [&](const Cursor& at) { return fileNameChar(at, h.env); },
             [&](char32_t ch) { name.push_back(static_cast<char>(ch)); });
    EXPECT_EQ(name, c.name);
  }
  Harness h("-", test::kRecordErrors);
  EXPECT_EQ(h.shown(fileNameChar(h.start(), h.env).error),
            "\"t\" (line 1, column 1):\nunexpected \"-\"\nexpecting letter or \".\"");
}

TEST(FiKeyword, EndsWhereNoLetterFollows) {
  struct Case {
    const char* input;
    bool ok;
    bool consumed;
  };
  for (const Case& c : {Case{"\\fi x", true, true}, Case{"\\fi1", true, true}, Case{"\\fi\\else", true, true},
                        Case{"\\fi", true, true}, Case{"\\fix", false, true}, Case{"\\else", false, true},
                        Case{"fi", false, false}}) {
    Harness h(c.input);
    auto r = fiKeyword(h.start(), h.env);
    EXPECT_EQ(r.ok, c.ok) << c.input;
    EXPECT_EQ(r.consumed, c.consumed) << c.input;
  }
  Harness h("\\fix", test::kRecordErrors);
  EXPECT_EQ(h.shown(fiKeyword(h.start(), h.env).error), "\"t\" (line 1, column 5):\nunexpected 'x'");
}

TEST(GroupPatternFailure, FailsWithItsMessage) {
  Harness h("x", test::kRecordErrors);
  auto r = groupPatternFailure(h.start(), h.env);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.consumed);
  EXPECT_EQ(h.shown(r.error),
            "\"t\" (line 1, column 1):\nPattern match failure in do expression at Text\\Morvane:681:20-23");
}

}  // namespace
}  // namespace morvane::scan
