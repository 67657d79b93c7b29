/*
 * Tests the readers of blanks, comments and paragraph breaks. They share the borders of an empty
 * line: parseBlanks and parseComment stop in front of it, so that the paragraph reader finds it
 * whole. Each reader takes a Cursor and the environment and reports whether it succeeded, whether
 * it consumed input, and its value with the next cursor or its error. The parameterised cases run
 * with error recording on and off and must behave alike. The last tests cover the blank runs
 * remembered in the environment, which must not outlast the memory they end in.
 */
#include "scan/blanks.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "harness.hpp"

namespace morvane::scan {
namespace {

using test::Harness;

// Text and rest need not add up to the input, because comments are read but left out of the blank
// text: " %note\n x" gives "  " and leaves "x".
struct BlankCase {
  const char* name;
  std::string input;
  std::string text;  // blank text returned
  std::string rest;  // input left
};
void PrintTo(const BlankCase& c, std::ostream* os) { *os << c.name; }
class ParseBlanks : public testing::TestWithParam<BlankCase> {};

TEST_P(ParseBlanks, ReadsBlankTextAndLeavesBreaks) {
  for (bool errorsOn : {true, false}) {
    Harness h(GetParam().input, errorsOn);
    auto r = parseBlanks(h.start(), h.env);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(latin1(r.value), GetParam().text);
    EXPECT_EQ(Harness::rest(r.next), GetParam().rest);
    // Consumption is judged by the input left and not by the text returned: "%note\n\nx" gives an
    // empty text although the comment was read.
    EXPECT_EQ(r.consumed, GetParam().rest.size() != GetParam().input.size());
  }
}

// A line end is taken only if no blank line follows, so " \n  \nx" stops after its first space.
// "\n\r" counts as one line end, while "\n\r\n" is two and therefore nothing of it is read. A line
// holding only a comment is not blank, so reading goes on past it.
INSTANTIATE_TEST_SUITE_P(Cases, ParseBlanks,
                         testing::Values(BlankCase{"two_spaces", "  x", "  ", "x"}, BlankCase{"nothing", "x", "", "x"},
                                         BlankCase{"single_line_end", " \n x", " \n ", "x"},
                                         BlankCase{"comment_takes_its_line_end", " %note\n x", "  ", "x"},
                                         BlankCase{"comment_before_empty_line", "%note\n\nx", "", "\n\nx"},
                                         BlankCase{"empty_line", "\n\nx", "", "\n\nx"},
                                         BlankCase{"line_of_spaces", " \n  \nx", " ", "\n  \nx"},
                                         BlankCase{"two_comments", "%a\n%b\n\nx", "", "\n\nx"},
                                         BlankCase{"comment_at_end_of_input", " %x", " ", ""},
                                         BlankCase{"line_end_at_end", "\n", "\n", ""},
                                         BlankCase{"tab_and_space_as_read", "\t x", "\t ", "x"},
                                         BlankCase{"tilde", "~x", "~", "x"}, BlankCase{"crlf", "\r\n x", "\r\n ", "x"},
                                         BlankCase{"lf_cr_is_one_line_end", "\n\rx", "\n\r", "x"},
                                         BlankCase{"lf_cr_lf_starts_blank_line", "\n\r\nx", "", "\n\r\nx"},
                                         BlankCase{"comment_line_is_not_blank", "\n%c\nx", "\n", "x"},
                                         BlankCase{"no_break_space_and_form_feed",
                                                   "\xA0\f"
                                                   "x",
                                                   "\xA0\f", "x"}),
                         test::caseName);

// Blank runs that begin in text put in front of the document and may go on in it.
struct InsertedCase {
  const char* name;
  std::string inserted;
  std::string document;
  std::string text;
  std::string rest;
};
void PrintTo(const InsertedCase& c, std::ostream* os) { *os << c.name; }
class BlanksAcrossTexts : public testing::TestWithParam<InsertedCase> {};

TEST_P(BlanksAcrossTexts, ReadOnAsInOneText) {
  for (bool errorsOn : {true, false}) {
    Harness h(GetParam().document, errorsOn);
    // The returned cursor reads the inserted text first and then goes on with the document, so a
    // blank run can cross from one into the other.
    const Cursor at = h.env.rewrite(h.start(), Text::copy(test::chars(GetParam().inserted), h.arena));
    auto r = parseBlanks(at, h.env);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(latin1(r.value), GetParam().text) << errorsOn;
    EXPECT_EQ(Harness::rest(r.next), GetParam().rest) << errorsOn;
    // Comparing with the text works here because every case returns some blank; a lone comment
    // would consume input and return nothing.
    EXPECT_EQ(r.consumed, !GetParam().text.empty()) << errorsOn;
  }
}

// The border between the two texts must not show: "\r" at the end of one and "\n" at the start of
// the other form one line end, and a line feed on either side forms a blank line, which is left
// unread from its first half on.
INSTANTIATE_TEST_SUITE_P(Cases, BlanksAcrossTexts,
                         testing::Values(InsertedCase{"spaces_in_both", "  ", " x", "   ", "x"},
                                         InsertedCase{"line_end_split_over_both", " \r", "\nx", " \r\n", "x"},
                                         InsertedCase{"blank_line_in_the_document", " ", "\n\nx", " ", "\n\nx"},
                                         InsertedCase{"blank_line_across_both", " \n", "\nx", " ", "\n\nx"},
                                         InsertedCase{"comment_in_the_document", " ", "%c\n x", "  ", "x"},
                                         InsertedCase{"ends_inside_the_inserted_text", " \n y", "x", " \n ", "yx"},
                                         InsertedCase{"up_to_the_end_of_the_input", " \n ", "", " \n ", ""}),
                         test::caseName);

TEST(ParseBlanks, PositionsAfterBlanks) {
  Harness h("\n\rx");
  EXPECT_EQ(parseBlanks(h.start(), h.env).next.point(), (Point{2, 2}));
  Harness t("\tx");
  // Tab stops are eight columns apart, so a tab at column 1 leads to column 9.
  EXPECT_EQ(parseBlanks(t.start(), t.env).next.point(), (Point{1, 9}));
}

struct CommentCase {
  const char* name;
  std::string input;
  std::string text;
  // The position just after the comment, which lies on the next line only if a line feed was taken
  // with it.
  Point stop;
  std::string rest;
};
void PrintTo(const CommentCase& c, std::ostream* os) { *os << c.name; }
class ParseComment : public testing::TestWithParam<CommentCase> {};

TEST_P(ParseComment, TakesItsLineEndUnlessAnEmptyLineFollows) {
  for (bool errorsOn : {true, false}) {
    Harness h(GetParam().input, errorsOn);
    auto r = parseComment(h.start(), h.env);
    ASSERT_TRUE(r.ok);
    const auto& c = r.value->as<TexTextNode>();
    EXPECT_EQ(r.value->kind, TexKind::Comment);
    EXPECT_EQ(latin1(c.texText), GetParam().text);
    EXPECT_EQ(c.texStart, (Point{1, 1}));
    EXPECT_EQ(c.texStop, GetParam().stop);
    EXPECT_TRUE(c.blankBefore.empty());
    EXPECT_EQ(Harness::rest(r.next), GetParam().rest);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ParseComment,
                         testing::Values(CommentCase{"line_end_then_word", "%\nword", "%\n", {2, 1}, "word"},
                                         CommentCase{"text_and_line_end", "% a b\nc", "% a b\n", {2, 1}, "c"},
                                         CommentCase{"empty_line_after", "% a\n\nc", "% a", {1, 4}, "\n\nc"},
                                         CommentCase{"two_empty_lines_after", "% a\n\n\nc", "% a", {1, 4}, "\n\n\nc"},
                                         CommentCase{"par_after_is_no_break", "% a\n\\par", "% a\n", {2, 1}, "\\par"},
                                         CommentCase{"line_end_at_end", "% a\n", "% a\n", {2, 1}, ""},
                                         CommentCase{"end_of_input_without_line_end", "%x", "%x", {1, 3}, ""},
                                         CommentCase{"lone_percent_at_end", "%", "%", {1, 2}, ""},
                                         CommentCase{"second_percent", "%a%b\nc", "%a%b\n", {2, 1}, "c"},
                                         CommentCase{"crlf", "%a\r\nb", "%a\r\n", {2, 1}, "b"},
                                         CommentCase{"crlf_twice", "%a\r\n\r\nb", "%a", {1, 3}, "\r\n\r\nb"},
                                         CommentCase{"lone_cr", "%a\rb", "%a\r", {1, 4}, "b"}),
                         test::caseName);

TEST(ParseComment, FailsWithoutPercent) {
  // Errors have to be recorded here, since the wording of the message is compared.
  Harness h("x", test::kRecordErrors);
  auto r = parseComment(h.start(), h.env);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.consumed);
  EXPECT_EQ(h.shown(r.error), "\"t\" (line 1, column 1):\nunexpected \"x\"\nexpecting \"%\"");
}

struct BreakCase {
  const char* name;
  std::string input;
  bool ok;
  // Failing after reading something differs from failing at once: "  \\parbox" has gone past its
  // blanks and reports consumed, while "\\parbox" reports that no input was used, although its
  // first four characters match "\\par".
  bool consumed;
  std::string text;  // the break text on success
  std::string rest;  // on success
};
void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }
class ParagraphBreakText : public testing::TestWithParam<BreakCase> {};

TEST_P(ParagraphBreakText, ReadsBreakItems) {
  for (bool errorsOn : {true, false}) {
    Harness h(GetParam().input, errorsOn);
    auto r = paragraphBreakText(h.start(), h.env);
    EXPECT_EQ(r.ok, GetParam().ok) << errorsOn;
    EXPECT_EQ(r.consumed, GetParam().consumed) << errorsOn;
    // The value and the next cursor are looked at only on success; the failing cases leave their
    // text and rest empty.
    if (r.ok) {
      EXPECT_EQ(latin1(r.value), GetParam().text) << errorsOn;
      EXPECT_EQ(Harness::rest(r.next), GetParam().rest) << errorsOn;
    }
  }
}

// Each \par stands for two line feeds in the text, so "\\par\\par\n\nx" gives six, and spaces,
// tabs or ties before the break are dropped. \par counts only if no letter follows, accented ones
// included, while a digit or a star ends the name. A single line end after \par makes the whole
// reading fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParagraphBreakText,
    testing::Values(BreakCase{"blank_par_blank", " \\par x", true, true, "\n\n", " x"},
                    BreakCase{"three_line_feeds", "\n\n\nabc", true, true, "\n\n\n", "abc"},
                    BreakCase{"par_and_empty_line", "\\par\n\nText", true, true, "\n\n\n\n", "Text"},
                    BreakCase{"empty_line_and_par", "\n\n\\par Text", true, true, "\n\n\n\n", " Text"},
                    BreakCase{"par_single_line_end", "\\par\nText", false, true, "", ""},
                    BreakCase{"single_line_end", "\n x", false, true, "", ""},
                    BreakCase{"parbox", "\\parbox", false, false, "", ""},
                    BreakCase{"blanks_parbox", "  \\parbox", false, true, "", ""},
                    BreakCase{"lfcr_twice", "\n\r\n\r", true, true, "\n\r\n\r", ""},
                    BreakCase{"lfcr_once", "\n\rx", false, true, "", ""},
                    BreakCase{"par_at_end", "\\par", true, true, "\n\n", ""},
                    BreakCase{"par_before_accented_letter", "\\par\xE9", false, false, "", ""},
                    BreakCase{"par_before_digit", "\\par1", true, true, "\n\n", "1"},
                    BreakCase{"par_before_star", "\\par*", true, true, "\n\n", "*"},
                    BreakCase{"tab_tilde_blanks", "\t~ \r\n\r\nx", true, true, "\r\n\r\n", "x"},
                    BreakCase{"blanks_only", " \t", false, true, "", ""},
                    BreakCase{"empty_line_blanks_empty_line", "\n\n \n\nx", true, true, "\n\n", " \n\nx"},
                    BreakCase{"par_then_par", "\\par\\par\n\nx", true, true, "\n\n\n\n\n\n", "x"}),
    test::caseName);

TEST(ParseParagraph, BuildsTexPar) {
  Harness h("  \n\nword");
  auto r = parseParagraph(h.start(), h.env);
  ASSERT_TRUE(r.ok);
  const auto& p = r.value->as<TexTextNode>();
  EXPECT_EQ(r.value->kind, TexKind::Par);
  // The node's text is "\\par" even though the input has only line feeds, so both ways of writing
  // a break give the same node. The two leading spaces are missing from the blank but still lie
  // within the node's positions.
  EXPECT_EQ(latin1(p.texText), "\\par");
  EXPECT_EQ(latin1(p.blankBefore), "\n\n");
  EXPECT_EQ(p.texStart, (Point{1, 1}));
  EXPECT_EQ(p.texStop, (Point{3, 1}));
}

TEST(BlankItem, FailsAtALineEndBeforeABlankLineWithTheErrorAfterIt) {
  Harness h("\n\nx", test::kRecordErrors);
  auto r = blankItem(h.start(), h.env);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.consumed);
  EXPECT_EQ(h.shown(r.error), "\"t\" (line 3, column 1):\nunexpected \"\\n\"");
}

TEST(InlineBlank, LineEndGivesTheEmptyMessageAfterIt) {
  Harness h("\nx", test::kRecordErrors);
  auto r = inlineBlank(h.start(), h.env);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.consumed);
  // As above, the error lies behind the line feed although nothing was consumed.
  EXPECT_EQ(r.error.at, (Point{2, 1}));
  Harness t("\tx");
  auto tab = inlineBlank(t.start(), t.env);
  ASSERT_TRUE(tab.ok);
  EXPECT_EQ(tab.value, U'\t');
}

TEST(EndOfLine, ReadsEachFormAsOneLineEnd) {
  struct Case {
    std::string input;
    std::string read;
  };
  // The two-character forms must win over the single ones: reading "\r\n" as just "\r" would leave
  // a second line end behind and turn one line break into an empty line.
  for (const Case& c : {Case{"\r\nx", "\r\n"}, Case{"\n\rx", "\n\r"}, Case{"\nx", "\n"}, Case{"\rx", "\r"}}) {
    Harness h(c.input);
    auto r = parseEndOfLine(h.start(), h.env);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(latin1(r.value), c.read);
  }
  Harness none("x", test::kRecordErrors);
  auto r = parseEndOfLine(none.start(), none.env);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(none.shown(r.error),
            "\"t\" (line 1, column 1):\nunexpected \"x\"\nexpecting \"\\r\\n\", \"\\n\\r\", \"\\n\" or \"\\r\"");
  Harness ahead("\nx");
  auto la = lineEndAhead(ahead.start(), ahead.env);
  EXPECT_TRUE(la.ok);
  // Looking ahead succeeds but leaves the line end to be read by whoever comes next.
  EXPECT_FALSE(la.consumed);
}

// An element's look-ahead reads the blanks after it, in text that lives on.
// Once the element's memory is given back and handed out again, reading
// there again must not hand back the text made in that memory.
TEST(ParseBlanks, ReadAgainAfterTheElementsMemoryIsGivenBack) {
  Harness h("   x", false);
  const Cursor at = h.start();
  h.env.beginElement();
  // The value is compared straight away, since its characters may lie in the memory that
  // endElement gives back.
  ASSERT_EQ(latin1(parseBlanks(at, h.env).value), "   ");
  h.env.endElement(at);
  // Fills newly handed out memory with 'Z', so that a remembered text still pointing there would
  // show up as letters instead of the three spaces.
  for (int i = 0; i < 64; ++i) std::fill_n(h.arena.array<char>(256), 256, 'Z');
  EXPECT_EQ(latin1(parseBlanks(at, h.env).value), "   ");
}

// A run with comments is remembered up to where it ends; where that is in
// an element's memory, the run is forgotten when that memory is given back,
// and reading the same blanks in text made there later reads them anew.
TEST(ParseBlanks, ARunWithCommentsEndingInAnElementsMemoryGoesWithIt) {
  Harness h("x", false);
  // This cursor lies in the harness's own input, made before the element began, so it stays valid
  // when the element's memory goes.
  const Cursor after = h.start();
  h.env.beginElement();
  // Text of the element's own, read where no rewrite put it: nothing else
  // is recorded for the element.
  const std::u32string blanks = U" % one\n  % two\n y";
  const Cursor within{Input::document(blanks, h.arena), after.state};
  ASSERT_TRUE(parseBlanks(within, h.env).ok);
  // A segment other than 0 means that a run is remembered. Without this check the test would pass
  // even if nothing had been stored in the first place.
  ASSERT_NE(h.env.blankRuns.segment, 0u);
  h.env.endElement(after);
  ASSERT_TRUE(h.env.openElements.empty());
  EXPECT_EQ(h.env.blankRuns.segment, 0u);
  // The stored end has to be cleared along with the number, as it would otherwise still point into
  // memory that was given back.
  EXPECT_EQ(h.env.blankRuns.end.segment(), nullptr);
  for (int i = 0; i < 64; ++i) std::fill_n(h.arena.array<char>(256), 256, 'Z');
  const std::u32string other = U"  % three\n\t% four\n y";
  // A separate harness has no remembered runs, so its result shows what a new reading gives. The
  // second text yields two spaces, a tab and a space, while the first yielded four spaces, so an
  // old run used by mistake would be noticed.
  Harness fresh("x", false);
  const std::string expected =
      latin1(parseBlanks(Cursor{Input::document(other, fresh.arena), after.state}, fresh.env).value);
  EXPECT_EQ(latin1(parseBlanks(Cursor{Input::document(other, h.arena), after.state}, h.env).value), expected);
}

// A run with comments in text that lives on stays remembered past the end
// of the element that read it.
TEST(ParseBlanks, ARunWithCommentsInTextThatLivesOnOutlivesTheElement) {
  Harness h(" % one\n  % two\n y", false);
  const Cursor at = h.start();
  h.env.beginElement();
  ASSERT_TRUE(parseBlanks(at, h.env).ok);
  // Noted before the element ends: the same number afterwards shows that the run was kept, not
  // merely that some run is stored.
  const std::uint64_t segment = h.env.blankRuns.segment;
  ASSERT_NE(segment, 0u);
  h.env.endElement(at);
  ASSERT_TRUE(h.env.openElements.empty());
  EXPECT_EQ(h.env.blankRuns.segment, segment);
}

}  // namespace
}  // namespace morvane::scan
