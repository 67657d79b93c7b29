/*
 * Holds the one test body of the TextReader suite and checks the readers for bracketed text,
 * braces, magsteps, file names, "\fi" and a fixed failure. Readers that fit the table run as rows;
 * a reader without a text value is first wrapped so that it fits. The other tests cover what a row
 * cannot express: messages, text inserted in front of the input, traps, and results that must stay
 * in the input's own storage.
 */
#include "scan/text_readers.hpp"

#include <gtest/gtest.h>

#include "harness.hpp"
#include "morvane/morvane.hpp"
#include "scan_cases.hpp"

namespace morvane::scan {

// This body runs for the rows of every file that instantiates TextReader, so a change here alters
// what all of those tables check.
TEST_P(TextReader, ReadsItsTextOrFails) {
  using test::Harness;
  const TextReaderCase& c = GetParam();
  for (bool errorsOn : {true, false}) {
    Harness h(c.input, errorsOn);
    auto r = c.read(h.start(), h.env);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.consumed, c.consumed);
    // Text and rest have a meaning only on success, so failing rows leave both fields empty and
    // they are not compared.
    if (r.ok) {
      EXPECT_EQ(latin1(r.value), c.text);
      EXPECT_EQ(Harness::rest(r.next), c.rest);
    }
  }
}

namespace {

using test::Harness;
using TextCase = TextReaderCase;

/// A reader that passes over its text, as a text reader whose text is empty.
template <Reply<Unit> (*Skip)(const Cursor&, Env&)>
Reply<Text> passedOver(const Cursor& at, Env& env) {
  const Reply<Unit> r = Skip(at, env);
  if (!r.ok) return failAs<Text>(r);
  // Consumption and error are handed on from the skipping reader unchanged, so the consumed column
  // of a row still tests that reader and not the wrapper.
  return succeed(r.next, Text(), r.consumed, r.error);
}
// Each constant is a plain function pointer to one instance of the template, which lets it stand
// in the read field of a row.
constexpr auto skipped = passedOver<skipBracketedText>;
constexpr auto committed = passedOver<skipBracketedTextCommitted>;

// The first "]" ends the text whatever was opened inside, so "[a[b]c]" leaves "c]". The two
// readers differ only on an unclosed bracket: for "[abc" the first reports that nothing was
// consumed, the committed one that input was. Without an opening bracket both fail unconsumed.
INSTANTIATE_TEST_SUITE_P(Brackets, TextReader,
                         testing::Values(TextCase{"no_nesting", skipped, "[a[b]c]", true, true, "", "c]"},
                                         TextCase{"empty", skipped, "[]x", true, true, "", "x"},
                                         TextCase{"line_ends_stay", skipped, "[a\n\nb]", true, true, "", ""},
                                         TextCase{"unclosed_consumes_nothing", skipped, "[abc", false, false, "", ""},
                                         TextCase{"no_bracket", skipped, "x[a]", false, false, "", ""},
                                         TextCase{"committed", committed, "[a]", true, true, "", ""},
                                         TextCase{"committed_unclosed", committed, "[abc", false, true, "", ""},
                                         TextCase{"committed_no_bracket", committed, "x", false, false, "", ""}),
                         test::caseName);

// Braces are not counted: "a{b}c}" ends at the first "}", which is read but not part of the value.
// Without a closing brace the whole attempt is given back.
INSTANTIATE_TEST_SUITE_P(Braces, TextReader,
                         testing::Values(TextCase{"no_nesting", textToClosingBrace, "a{b}c}", true, true, "a{b", "c}"},
                                         TextCase{"empty", textToClosingBrace, "}x", true, true, "", "x"},
                                         TextCase{"unclosed_consumes_nothing", textToClosingBrace, "abc", false, false,
                                                  "", ""}),
                         test::caseName);

// "hat" shares the h and a with "half", so it fails after consuming; "x" matches no start and
// fails without consuming.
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

// Letters and "." are the characters accepted, so "chap2.tex" is cut to "chap" and "../a" to "..".
TEST(FileNameChar, EndsAnUnbracedNameAtADigit) {
  struct Case {
    const char* input;
    const char* name;
  };
  for (const Case& c : {Case{"chap2.tex", "chap"}, Case{"intro.tex x", "intro.tex"}, Case{"../a", ".."}}) {
    Harness h(c.input);
    std::string name;
    // Repeats the one-character reader until it stops matching and passes each character to the
    // second function, which collects the name. The narrowing to char is harmless because the
    // names here are plain ASCII.
    manyFold(
        h.start(), h.env, [&](const Cursor& at) { return fileNameChar(at, h.env); },
        [&](char32_t ch) { name.push_back(static_cast<char>(ch)); });
    EXPECT_EQ(name, c.name);
  }
  Harness h("-", test::kRecordErrors);
  EXPECT_EQ(h.shown(fileNameChar(h.start(), h.env).error),
            "\"t\" (line 1, column 1):\nunexpected \"-\"\nexpecting letter or \".\"");
}

TEST(TextToClosingBrace, ReadsOnThroughInsertedTextAndLongLines) {
  // Long runs, a line end and tabs put the brace far from the start, so the reader must cross many
  // characters and still get line and column right. The only "e" stands behind the brace.
  const std::string far = std::string(300, 'x') + "\n\t" + std::string(300, 'y') + "\tz}e";
  for (bool errorsOn : {true, false}) {
    Harness h("cd" + far, errorsOn);
    // The text "ab" now stands in front of "cd", so the reader has to go on from one piece of
    // input into the next.
    const Cursor start = h.env.rewrite(h.start(), U"ab");
    auto r = textToClosingBrace(start, h.env);
    ASSERT_TRUE(r.ok);
    // Taking two characters off removes the "}" and the "e", which leaves what the value must
    // hold.
    EXPECT_EQ(latin1(r.value), "abcd" + far.substr(0, far.size() - 2));
    EXPECT_EQ(Harness::rest(r.next), "e");
    Input read = start.input;  // the position reading gives
    while (read.peek() != U'e') read.advance();
    EXPECT_EQ(r.next.point(), read.point());
  }
}

TEST(TextToClosingBrace, ReachesATrapBeforeTheBrace) {
  for (bool errorsOn : {true, false}) {
    Harness h("cd}", errorsOn);
    // The second piece has no text but a message, and acts as a trap between "ab" and the
    // document. The brace lies behind it, so reading must throw rather than report an unclosed
    // text.
    const InputPiece pieces[] = {{U"ab"}, {U"", "stopped"}};
    const Cursor start = h.env.rewrite(h.start(), pieces);
    EXPECT_THROW(textToClosingBrace(start, h.env), Fatal);
  }
}

// The name after "\begin": read as textToClosingBrace reads it, its
// characters left in place where they lie in one text.
TEST(CharsToClosingBrace, ReadsAsTextToClosingBrace) {
  struct Case {
    const char32_t* inserted;  // text put in front of the input, or nullptr
    const char* input;
  };
  // The rows place the brace in the document, behind inserted text, inside inserted text, or
  // nowhere, so both readers are compared on one piece and across a seam.
  for (const Case& c : {Case{nullptr, "a{b}c}"}, Case{nullptr, "}x"}, Case{nullptr, "abc"}, Case{U"ab", "cd}e"},
                        Case{U"ab", "cd"}, Case{U"a}", "b"}}) {
    for (bool errorsOn : {true, false}) {
      SCOPED_TRACE(std::string(c.input) + (c.inserted ? " after inserted text" : "") + (errorsOn ? ", errors" : ""));
      Harness h(c.input, errorsOn);
      const Cursor start = c.inserted ? h.env.rewrite(h.start(), TextView(c.inserted)) : h.start();
      auto text = textToClosingBrace(start, h.env);
      auto chars = charsToClosingBrace(start, h.env);
      EXPECT_EQ(chars.ok, text.ok);
      EXPECT_EQ(chars.consumed, text.consumed);
      // A disagreement about success was already reported above; values and positions are compared
      // only when both replies have them.
      if (!text.ok || !chars.ok) continue;
      EXPECT_EQ(chars.value, text.value.view());
      EXPECT_EQ(Harness::rest(chars.next), Harness::rest(text.next));
      EXPECT_EQ(chars.next.point(), text.next.point());
    }
  }
  Harness h("name}x", false);
  auto chars = charsToClosingBrace(h.start(), h.env);
  ASSERT_TRUE(chars.ok);
  // Comparing addresses, not characters, shows that the name is a view into the input and that no
  // copy was made.
  EXPECT_EQ(chars.value.data(), h.start().input.segmentRest().data());
  const InputPiece pieces[] = {{U"ab"}, {U"", "stopped"}};
  EXPECT_THROW(charsToClosingBrace(h.env.rewrite(h.start(), pieces), h.env), Fatal);
}

TEST(FiKeyword, EndsWhereNoLetterFollows) {
  struct Case {
    const char* input;
    bool ok;
    bool consumed;
  };
  // A digit, a blank, another control sequence or the end may follow "\fi", but no letter. "\else"
  // fails after consuming because its backslash was already read, while "fi" fails at once.
  for (const Case& c :
       {Case{"\\fi x", true, true}, Case{"\\fi1", true, true}, Case{"\\fi\\else", true, true}, Case{"\\fi", true, true},
        Case{"\\fix", false, true}, Case{"\\else", false, true}, Case{"fi", false, false}}) {
    Harness h(c.input);
    auto r = fiKeyword(h.start(), h.env);
    EXPECT_EQ(r.ok, c.ok) << c.input;
    EXPECT_EQ(r.consumed, c.consumed) << c.input;
  }
  Harness h("\\fix", test::kRecordErrors);
  // The x is at column 4, but the error is placed at column 5, behind the letter that was read and
  // refused, and the letter stands in single quotes.
  EXPECT_EQ(h.shown(fiKeyword(h.start(), h.env).error), "\"t\" (line 1, column 5):\nunexpected 'x'");
}

// The message is compared word for word, including the numbers at its end, so they must stay as
// they are even when the surrounding code moves.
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
