/*
 * Checks the readers that take text raw, with no meaning given to braces, comments or backslashes:
 * verbDelimitedText up to a repeated delimiter, verbatimBody and textUpToEnd up to an end text.
 * Rows for the TextReader suite cover plain input. Further tests put text in front of the
 * document, to show that an end text is found across the seam and that the characters scanned in
 * such text are counted.
 */
#include "scan/verbatim_text.hpp"

#include <gtest/gtest.h>

#include <string>

#include "harness.hpp"
#include "scan/text_readers.hpp"
#include "scan/text_up_to.hpp"
#include "scan_cases.hpp"

namespace morvane::scan {
namespace {

using test::Harness;
using RawCase = TextReaderCase;

// The first character chooses the delimiter and its next occurrence ends the text; neither is part
// of the value. Blanks, line ends and "*" serve like any other character, so " a b" gives "a" and
// leaves "b". A letter is refused without consuming, but once a delimiter was read, a missing
// partner fails after consuming.
INSTANTIATE_TEST_SUITE_P(
    Verb, TextReader,
    testing::Values(RawCase{"bars", verbDelimitedText, "|a b|x", true, true, "a b", "x"},
                    RawCase{"star_is_an_ordinary_delimiter", verbDelimitedText, "*a|b* ok", true, true, "a|b", " ok"},
                    RawCase{"empty", verbDelimitedText, "++x", true, true, "", "x"},
                    RawCase{"blank_as_delimiter", verbDelimitedText, " a b", true, true, "a", "b"},
                    RawCase{"line_end_as_delimiter", verbDelimitedText, "\n\\x{\n}", true, true, "\\x{", "}"},
                    RawCase{"spans_lines", verbDelimitedText, "!a\n\nb!", true, true, "a\n\nb", ""},
                    RawCase{"letter_is_no_delimiter", verbDelimitedText, "abc|", false, false, "", ""},
                    RawCase{"end_of_input", verbDelimitedText, "", false, false, "", ""},
                    RawCase{"unclosed", verbDelimitedText, "|abc", false, true, "", ""}),
    test::caseName);

// The end text is read but left out of the value. Only its exact spelling counts, so
// "\End{verbatim}" and "\end{verb}" remain part of the body. An empty body is a success, while
// empty input fails without consuming.
INSTANTIATE_TEST_SUITE_P(
    Verbatim, TextReader,
    testing::Values(RawCase{"body", verbatimBody, "a\n b\\end{verbatim}x", true, true, "a\n b", "x"},
                    RawCase{"empty_body", verbatimBody, "\\end{verbatim}", true, true, "", ""},
                    RawCase{"other_end_texts_are_body", verbatimBody, "a\\end{alltt}b\\end{verbatim}", true, true,
                            "a\\end{alltt}b", ""},
                    RawCase{"first_end_text_ends_it", verbatimBody, "a\\end{verbatim}b\\end{verbatim}", true, true, "a",
                            "b\\end{verbatim}"},
                    RawCase{"letter_case_matters", verbatimBody, "\\End{verbatim}\\end{verbatim}", true, true,
                            "\\End{verbatim}", ""},
                    RawCase{"partial_end_text_is_body", verbatimBody, "\\end{verb}\\end{verbatim}", true, true,
                            "\\end{verb}", ""},
                    RawCase{"unclosed", verbatimBody, "a\\end{verb", false, true, "", ""},
                    RawCase{"end_of_input", verbatimBody, "", false, false, "", ""}),
    test::caseName);

TEST(VerbDelimitedText, ALetterAfterVerbIsNamed) {
  // As with the "\fi" reader, the error stands behind the refused letter: the "a" is at column 1,
  // the message says column 2.
  Harness h("abc|", test::kRecordErrors);
  EXPECT_EQ(h.shown(verbDelimitedText(h.start(), h.env).error), "\"t\" (line 1, column 2):\nunexpected 'a'");
}

TEST(EndTexts, EachReadsItsTextWholeOrNothing) {
  using EndReader = Reply<TextView> (*)(const Cursor&, Env&);
  struct Case {
    EndReader read;
    const char* text;
  };
  // Each end text is tried twice: once complete with an "x" behind it, which must stay unread, and
  // once against a different end text.
  for (const Case& c :
       {Case{endVerbatim, "\\end{verbatim}"}, Case{endAlltt, "\\end{alltt}"}, Case{endLstlisting, "\\end{lstlisting}"},
        Case{endAlgorithmic, "\\end{algorithmic}"}, Case{endAlgorithm2e, "\\end{algorithm2e}"}}) {
    Harness whole(std::string(c.text) + "x");
    auto r = c.read(whole.start(), whole.env);
    ASSERT_TRUE(r.ok) << c.text;
    EXPECT_EQ(latin1(r.value), c.text);
    EXPECT_EQ(Harness::rest(r.next), "x");
    // This text shares the beginning "\end{" with all the expected ones, so the reader gets some
    // way in before it fails and must still report nothing consumed.
    Harness partial("\\end{other}");
    auto p = c.read(partial.start(), partial.env);
    EXPECT_FALSE(p.ok) << c.text;
    EXPECT_FALSE(p.consumed) << c.text;
  }
}

TEST(TextUpToEnd, ServesAnyEndText) {
  // The first "\end{alltt" lacks its closing brace and turns out to be body. The search has to
  // take up again at the second backslash, which gives the value "x\end{alltt" and the rest "y".
  Harness h("x\\end{alltt\\end{alltt}y");
  auto r = textUpToEnd(h.start(), h.env, U"\\end{alltt}");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(latin1(r.value), "x\\end{alltt");
  EXPECT_EQ(Harness::rest(r.next), "y");
}

// Inserted text in front of the document: the end text may lie below it or
// across the seam, and a rest without it fails after consuming, as in one text.
TEST(TextUpToEnd, ReadsThroughInsertedText) {
  struct Case {
    const char* inserted;
    const char* document;
    bool ok;
    const char* text;
    const char* rest;
  };
  for (bool errorsOn : {true, false}) {
    // The first row splits the end text between "\end" and "{verbatim}", the second has it wholly
    // in the document with body on both sides of the seam, and the third runs out of input with an
    // incomplete end text.
    for (const Case& c : {Case{"a\\end", "{verbatim}b", true, "a", "b"},
                          Case{"a", "b\\end{verbatim}c", true, "ab", "c"}, Case{"a\\end{verb", "}", false, "", ""}}) {
      Harness h(c.document, errorsOn);
      Cursor at = h.start();
      const std::u32string inserted = test::chars(c.inserted);
      at.input = at.input.pushFront(inserted, false, h.arena);
      auto r = verbatimBody(at, h.env);
      EXPECT_EQ(r.ok, c.ok) << c.inserted << " errors " << errorsOn;
      // Holds for the failing row too, as the body characters before the missing end text were
      // already read.
      EXPECT_TRUE(r.consumed) << c.inserted;
      if (!r.ok) continue;
      EXPECT_EQ(latin1(r.value), c.text);
      EXPECT_EQ(Harness::rest(r.next), c.rest);
    }
  }
}

// Raw readers count the characters of text put back that they scan towards
// the rewrite bound, the same whether or not errors are recorded; the
// document's own characters do not count.
struct ScannedCase {
  const char* name;
  Reply<Text> (*read)(const Cursor&, Env&);
  const char* document;
  const char* putBack;  // in front of the document; nullptr: the remaining input is this text alone
  const char* alone;
  // The count expected after one read. It covers characters of the text put back only, without
  // delimiters or an end text.
  std::uint64_t scanned;
};

// Fixes the closing character, so that the general reader has the signature the table needs.
Reply<Text> upToBrace(const Cursor& at, Env& env) { return textUpToChar(at, env, U'}'); }
Reply<Text> skipToBrace(const Cursor& at, Env& env) {
  // The skipping reader has no text to return; on success an empty one stands in, with the reply's
  // position, consumption and error kept.
  auto r = skipUpToChar(at, env, U'}');
  return r.ok ? succeed(r.next, Text(), r.consumed, r.error) : failAs<Text>(r);
}

// In the first row "|ab" is put in front of "x|y": a and b count, the delimiter does not, and x
// belongs to the document, which gives 2. With "a}b" the scan ends at the brace, so only the a
// counts. For "abc\end{verbatim}" standing alone the count is 3, the end text left out. The
// unclosed rows show that a failing read counts as well.
TEST(RawReaders, CountTheCharactersPutBackThatTheyScan) {
  const ScannedCase cases[] = {
      {"verb", verbDelimitedText, "x|y", "|ab", nullptr, 2},
      {"verb_in_the_document_alone", verbDelimitedText, "|abx|y", "", nullptr, 0},
      {"verb_unclosed", verbDelimitedText, "xy", "|ab", nullptr, 2},
      {"text_up_to_a_character", upToBrace, "c}d", "ab", nullptr, 2},
      {"text_up_to_a_character_in_put_back_text", upToBrace, "cd", "a}b", nullptr, 1},
      {"text_up_to_a_character_missing", upToBrace, "cd", "ab", nullptr, 2},
      {"skip_up_to_a_character", skipToBrace, "c}d", "ab", nullptr, 2},
      {"verbatim_body", verbatimBody, "x\\end{verbatim}", "ab", nullptr, 2},
      {"verbatim_body_of_a_text_alone", verbatimBody, "", nullptr, "abc\\end{verbatim}", 3},
      {"verbatim_body_of_a_text_alone_unclosed", verbatimBody, "", nullptr, "abc", 3},
  };
  for (const ScannedCase& c : cases) {
    for (bool errorsOn : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (errorsOn ? ", errors recorded" : ""));
      // A new harness for every pass starts the count afresh, so no row sees characters scanned by
      // another.
      Harness h(c.document, errorsOn);
      const std::u32string putBack = test::chars(c.putBack ? c.putBack : "");
      const std::u32string alone = test::chars(c.alone ? c.alone : "");
      const Cursor start = h.start();
      // An empty putBack is not the same as nullptr: it still goes through rewrite and leaves the
      // document as the input, whereas nullptr replaces all the remaining input by the text in
      // alone.
      const Cursor at = c.putBack ? h.env.rewrite(start, putBack)
                                  : Cursor{start.input.replaceRest(alone, false, h.arena), start.state};
      // The reply is dropped on purpose, because some rows fail and only the count matters here.
      c.read(at, h.env);
      EXPECT_EQ(h.env.rewrites.scanned(), c.scanned);
    }
  }
}

}  // namespace
}  // namespace morvane::scan
