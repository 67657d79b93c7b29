/*
 * Checks how an environment without a reader of its own becomes one group, and how its end is
 * found. The cases compare printed trees and unread rests, for single elements and for whole
 * documents. The remaining tests turn to the end test, which looks ahead for the marker without
 * consuming it. It has shortcuts for readings without errors, so generated inputs compare the
 * quick answer with the full one, and the body loop that skips the test with the loop that asks it
 * everywhere. Those comparisons also count how often the interesting case came up, so that they
 * cannot pass on trivial inputs.
 */
#include "environments/plain_environment.hpp"

#include <gtest/gtest.h>

#include <string>

#include "combinators/remembered_loop.hpp"
#include "environments/memo_kinds.hpp"
#include "parser/element.hpp"
#include "pipeline/conversion.hpp"
#include "reader_outcome.hpp"
#include "unit/math/grammar_cases.hpp"

namespace morvane::environments {
namespace {

using test::mathElement;
using test::texElement;

using test::ElementCase;
class PlainEnvironment : public testing::TestWithParam<ElementCase> {};

TEST_P(PlainEnvironment, IsOneGroup) { test::expectTexElement(GetParam()); }

// In option_hides_an_end the option runs to the first "]", so the \end{x} inside it is dropped
// with it and the body is " c". An environment that finds no end is not an error: unclosed gives
// just the backslash as a symbol and leaves "begin{x}a" to be read as text. After
// document_drops_the_rest the text " tail" is gone and a single line end remains.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlainEnvironment,
    testing::Values(
        ElementCase{"empty", R"~(\begin{x}\end{x})~", R"~(TexGroup "\\begin{x}" "\\end{x}" [] "")~", ""},
        ElementCase{"blanks_go_to_the_element_and_to_the_end", R"~( \begin{x} a \end{x})~",
                    R"~(TexGroup "\\begin{x}" " \\end{x}" [TexToken "a" " "] " ")~", ""},
        ElementCase{"blanks_before_the_brace_are_dropped", "\\begin %c\n {x}y\\end \n{x}",
                    R"~(TexGroup "\\begin{x}" "\\end{x}" [TexToken "y" ""] "")~", ""},
        ElementCase{"option_is_dropped", R"~(\begin{figure}[htbp] a\end{figure})~",
                    R"~(TexGroup "\\begin{figure}" "\\end{figure}" [TexToken "a" " "] "")~", ""},
        ElementCase{"unclosed_option_is_body", R"~(\begin{x}[a\end{x})~",
                    R"~(TexGroup "\\begin{x}" "\\end{x}" [TexSymbol "[" "",TexToken "a" ""] "")~", ""},
        ElementCase{"option_hides_an_end", R"~(\begin{x}[a\end{x} b] c\end{x})~",
                    R"~(TexGroup "\\begin{x}" "\\end{x}" [TexToken "c" " "] "")~", ""},
        ElementCase{"same_name_nests", R"~(\begin{x}\begin{x}a\end{x}b\end{x}c)~",
                    R"~(TexGroup "\\begin{x}" "\\end{x}" [TexGroup "\\begin{x}" "\\end{x}" [TexToken "a" ""] "",)~"
                    R"~(TexToken "b" ""] "")~",
                    "c"},
        ElementCase{"blank_line_before_the_end", "\\begin{x}a\n\n\\end{x}",
                    R"~(TexGroup "\\begin{x}" "\\end{x}" [TexToken "a" "",TexPar "\\par" "\n\n"] "")~", ""},
        ElementCase{"blanks_inside_the_braces_belong_to_the_name", R"~(\begin{ x }a\end{x}\end{ x })~",
                    R"~(TexGroup "\\begin{ x }" "\\end{ x }" [TexToken "a" "",TexSymbol "\\" "",TexToken "e" "",)~"
                    R"~(TexToken "n" "",TexToken "d" "",TexBraces "{" "}" [TexToken "x" ""] ""] "")~",
                    ""},
        ElementCase{"name_ends_at_the_first_closing_brace", R"~(\begin{a{b}x\end{a{b})~",
                    R"~(TexGroup "\\begin{a{b}" "\\end{a{b}" [TexToken "x" ""] "")~", ""},
        ElementCase{"empty_name", R"~(\begin{}x\end{})~", R"~(TexGroup "\\begin{}" "\\end{}" [TexToken "x" ""] "")~",
                    ""},
        ElementCase{"line_end_in_the_name", "\\begin{a\nb}x\\end{a\nb}",
                    R"~(TexGroup "\\begin{a\nb}" "\\end{a\nb}" [TexToken "x" ""] "")~", ""},
        ElementCase{"end_of_another_name_is_body", R"~(\begin{x}\end{y}\end{x})~",
                    R"~(TexGroup "\\begin{x}" "\\end{x}" [TexSymbol "\\" "",TexToken "e" "",TexToken "n" "",)~"
                    R"~(TexToken "d" "",TexBraces "{" "}" [TexToken "y" ""] ""] "")~",
                    ""},
        ElementCase{"document_drops_the_rest", R"~(\begin{document}Hi\end{document} tail)~",
                    R"~(TexGroup "\\begin{document}" "\\end{document}" [TexToken "H" "",TexToken "i" ""] "")~", "\n"},
        ElementCase{"unclosed", R"~(\begin{x}a)~", R"~(TexSymbol "\\" "")~", "begin{x}a"},
        ElementCase{"brace_not_closed", R"~(\begin{x)~", R"~(TexSymbol "\\" "")~", "begin{x"},
        ElementCase{"blank_line_before_the_brace", "\\begin\n\n{x}\\end{x}", R"~(TexSymbol "\\" "")~",
                    "begin\n\n{x}\\end{x}"}),
    test::caseName);

// The option is not dropped as a whole here, unlike in text: of "[t]" only the "[" disappears, and
// "t", "]" and the column group "{cc}" become the first items of the body.
TEST(PlainEnvironment, InsideAFormulaOnlyTheBracketIsDropped) {
  auto p = mathElement(R"~(\begin{array}[t]{cc}1\end{array})~");
  EXPECT_EQ(p.tree, R"~(TexGroup "\\begin{array}" "\\end{array}" [TexToken "t" "",TexSymbol "]" "",)~"
                    R"~(TexBraces "{" "}" [TexToken "c" "",TexToken "c" ""] "",TexDigit "1" ""] "")~");
}

// Reads a whole document, not one element, for the tests that depend on what happens around and
// after an environment.
test::Parsed document(std::string_view input) {
  return test::parseWithGrammar(input, [](const Cursor& at, Env& env) { return parser::parseDocument(at, env); });
}

TEST(PlainEnvironment, TheDocumentEndsWhereItsEnvironmentEnds) {
  auto p = document("a\n\\begin{document}x\n\\end{document}\ntail");
  EXPECT_EQ(p.full, R"~(Tex (Start 1 1) (Stop 3 15) [TexToken (Start 1 1) (Stop 1 2) "a" "",)~"
                    R"~(TexGroup (Start 1 2) (Stop 3 15) "\\begin{document}" "\n\\end{document}" )~"
                    R"~([TexToken (Start 2 17) (Stop 2 18) "x" ""] "\n"])~");
}

TEST(PlainEnvironment, ADocumentInsideAnotherEnvironmentCutsItsEnd) {
  // The cut drops the enclosing environment's end: that environment fails and
  // its opening is read as text; the document environment is read again.
  auto p = document(R"~(\begin{x}\begin{document}a\end{document}\end{x})~");
  EXPECT_EQ(p.tree, R"~(Tex [TexSymbol "\\" "",TexToken "b" "",TexToken "e" "",TexToken "g" "",TexToken "i" "",)~"
                    R"~(TexToken "n" "",TexBraces "{" "}" [TexToken "x" ""] "",)~"
                    R"~(TexGroup "\\begin{document}" "\\end{document}" [TexToken "a" ""] ""])~");
}

std::string repeated(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Counts the places where the token occurs in a printed tree; the search goes on one character
// after each hit.
int letters(const std::string& printed, std::string_view token) {
  int n = 0;
  for (std::size_t i = printed.find(token); i != std::string::npos; i = printed.find(token, i + 1)) ++n;
  return n;
}

// With 30 openings a doubling at each one would come to 2^30 readings, about a thousand million,
// so a lost memo shows as a test that does not finish.
TEST(PlainEnvironment, UnclosedEnvironmentsAreReadOnce) {
  // Without the failure memo every unclosed environment doubles the reading
  // of what follows it; the guard is the suite's timeout, not a clock.
  auto text = document(repeated(R"~(\begin{x}a)~", 30));
  // Each opening falls back to text, but its "a" must still appear exactly once.
  EXPECT_EQ(letters(text.tree, R"~(TexToken "a")~"), 30);
  auto formula = document("$" + repeated(R"~(\begin{x}a)~", 30) + "$");
  // rfind with position 0 tests for a prefix: the formula has to be read as one TexMath, or the
  // count below would say nothing about math mode.
  ASSERT_EQ(formula.tree.rfind("Tex [TexMath ", 0), 0u) << formula.tree;
  EXPECT_EQ(letters(formula.tree, R"~(TexToken "a")~"), 30);
}

struct EndCase {
  const char* name;
  std::string input;
  // Whether the marker of itemize is ahead, after any blanks and comments that may stand before
  // it.
  bool ends;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
class EndTest : public testing::TestWithParam<EndCase> {};

TEST_P(EndTest, LooksAheadForTheEndOfItemize) {
  const EndCase& c = GetParam();
  // The two settings can take different ways to the answer, so each case has to hold in both.
  for (bool errorsOn : {true, false}) {
    test::Harness h(c.input, errorsOn);
    const Cursor start = h.start();
    auto r = environmentEndAhead(start, h.env, U"itemize");
    EXPECT_EQ(r.ok, c.ends);
    // Required on success as well as on failure: the caller must be able to go on from the same
    // place, whether to read the marker or the next item.
    EXPECT_FALSE(r.consumed);
    if (r.ok) {
      // The returned cursor must stand where the test began, in front of the blanks and not behind
      // the marker.
      EXPECT_TRUE(r.next.input.sameAs(start.input));
    }
  }
}

// Blanks may precede the marker but a blank line may not, and comments make that subtle. "\n \n"
// counts as a blank line and fails; after a comment, "%c\n \n" passes, while "%c\n\n" and "%c\n
// \n\n" fail. A tilde passes as a blank. Inside the braces the name has to match exactly, without
// blanks. The cases of 300 characters cover runs far longer than usual.
INSTANTIATE_TEST_SUITE_P(
    Cases, EndTest,
    testing::Values(
        EndCase{"marker", R"~(\end{itemize})~", true}, EndCase{"blanks_around_end", R"~( \end {itemize})~", true},
        EndCase{"line_end_after_end", "\\end\n{itemize}", true},
        EndCase{"comment_after_end", "\\end%c\n{itemize}", true},
        EndCase{"blank_line_before", "\n\n\\end{itemize}", false},
        EndCase{"blank_inside_before_name", R"~(\end{ itemize})~", false},
        EndCase{"blank_inside_after_name", R"~(\end{itemize })~", false},
        EndCase{"other_case", R"~(\end{Itemize})~", false}, EndCase{"shorter_name", R"~(\end{item})~", false},
        EndCase{"longer_name", R"~(\end{itemizes})~", false}, EndCase{"endgroup", R"~(\endgroup)~", false},
        EndCase{"cut_short", R"~(\end{itemiz)~", false}, EndCase{"inside_a_comment", "%\\end{itemize}\nx", false},
        EndCase{"letter_before", "x\\end{itemize}", false}, EndCase{"space_then_letter", " x\\end{itemize}", false},
        EndCase{"space_then_tilde", " ~\\end{itemize}", true}, EndCase{"space_at_end", " ", false},
        EndCase{"brace_before", "}\\end{itemize}", false}, EndCase{"end_of_input", "", false},
        EndCase{"crlf_before", "\r\n\\end{itemize}", true},
        EndCase{"line_ends_with_a_space_between", "\n \n\\end{itemize}", false},
        EndCase{"comment_after_a_line_end", "\n%c\n\\end{itemize}", true},
        EndCase{"comment_then_a_line_with_a_space", "%c\n \n\\end{itemize}", true},
        EndCase{"comment_before_an_empty_line", "%c\n\n\\end{itemize}", false},
        EndCase{"comment_before_a_blank_line", "%c\n \n\n\\end{itemize}", false},
        EndCase{"long_comment", "%" + std::string(300, 'x') + "\n\\end{itemize}", true},
        EndCase{"many_blanks", std::string(300, ' ') + "\\end{itemize}", true}),
    test::caseName);

// Without errors the end test is mostly told by the text it stands in; with
// errors it is read as the marker is. Both must agree on generated inputs of
// blanks, comments and pieces of markers, some split over two texts.
constexpr std::u32string_view kEndPieces[] = {U" ",
                                              U"  ",
                                              U"\t",
                                              U"\n",
                                              U"\r",
                                              U"\r\n",
                                              U"\n\n",
                                              U"%c\n",
                                              U"%a comment\n",
                                              U"%a comment\r",
                                              U"%",
                                              U"~",
                                              U"\u00a0",
                                              U"\\",
                                              U"\\end",
                                              U"\\en",
                                              U"\\endx",
                                              U"\\emph",
                                              U"{",
                                              U"}",
                                              U"item",
                                              U"ize",
                                              U"itemize",
                                              U"x",
                                              U"\\par",
                                              U"\\end{itemize}",
                                              U"\\end {itemize}"};

// The seed is the only thing that varies from one round to the next, and a failure shows the input
// it made.
TEST(EndTest, TellsWhatTheMarkerReaderReads) {
  std::size_t ends = 0;
  for (std::uint64_t seed = 1; seed <= 4000; ++seed) {
    const test::GeneratedInput in = test::generatedInput(seed, kEndPieces, 6);
    const auto outcome = [&](bool errorsOn) {
      // Each run gets a harness of its own, so nothing remembered in one error mode can answer for
      // the other.
      test::SegmentedHarness h(in.inserted, in.document, errorsOn);
      return test::outcomeOf(environmentEndAhead(h.start(), h.env, U"itemize"), [](Unit) { return std::string(); });
    };
    const test::Outcome quick = outcome(false);
    ASSERT_EQ(quick, outcome(true)) << in.shown();
    ends += quick.ok;
  }
  // Agreement on failures alone would prove little: more than 200 of the 4000 inputs have to reach
  // a marker.
  EXPECT_GT(ends, 200u);
}

// Where the end texts that can begin at a place lack the bit of a name, the
// end test of that name fails there without consuming input: the body loop
// then skips the test.
TEST(EndTest, FailsWhereTheEndTextsLackTheNamesBit) {
  const EndTexts& ends = pipeline::morvaneGrammar().endTexts;
  // A mask that is tested against the end texts possible at a cursor.
  const std::uint64_t own = ends.name(U"itemize");
  std::size_t absent = 0, markers = 0;
  for (std::uint64_t seed = 1; seed <= 4000; ++seed) {
    const test::GeneratedInput in = test::generatedInput(seed, kEndPieces, 6);
    for (bool errorsOn : {true, false}) {
      test::SegmentedHarness h(in.inserted, in.document, errorsOn);
      const Cursor at = h.start();
      // A set bit only means that the end may begin here, so such places prove nothing and are
      // passed over.
      if ((ends.at(at.input) & own) != 0) continue;
      const auto r = environmentEndAhead(at, h.env, U"itemize");
      ASSERT_FALSE(r.ok) << in.shown();
      ASSERT_FALSE(r.consumed) << in.shown();
      // Adds one only in the round without errors, so an input that runs in both modes counts
      // once.
      absent += !errorsOn;
      // Counts the absences whose text does contain "\end" somewhere; these are the inputs where a
      // wrong bit could do harm.
      markers += !errorsOn && test::restOf(at.input).find(U"\\end") != std::u32string::npos;
    }
  }
  EXPECT_GT(absent, 1000u);
  EXPECT_GT(markers, 200u);
}

// A body's loop whose end test is told where the end texts rule the marker
// out, against the same loop asking the end test everywhere: the same reply,
// items and loop records.
constexpr std::u32string_view kBodyPieces[] = {
    U"word", U" ",   U"\n",          U"\n\n",   U"%c\n",     U"~",          U"{",        U"}",
    U"[",    U"]",   U"$x$",         U"\\foo",  U"\\foo{a}", U"\\item x",   U"\\end",    U"\\end{",
    U"{e}",  U"{f}", U"\\fi",        U"\\else", U"\\end{e}", U" \\end {e}", U"\\end{f}", U"\\begin{f}",
    U"\\[",  U"\\]", U"\\def\\x{y}", U"\\x",    U"\\end{ e}"};

// Compares three things for each input: the reply, the printed items in reading order, and the
// records the loop leaves in the memo. A skipped end test must not show in any of them.
TEST(BodyLoop, SkipsOnlyEndTestsThatFail) {
  std::size_t ended = 0;
  for (std::uint64_t seed = 1; seed <= 3000; ++seed) {
    const test::GeneratedInput in = test::generatedInput(seed, kBodyPieces, 10);
    const auto outcome = [&](bool told) {
      test::SegmentedHarness h(in.inserted, in.document, false);
      // The items are read with the full grammar, as the pieces include formulas, definitions and
      // nested environments.
      h.env.grammar = &pipeline::morvaneGrammar();
      std::string items;
      const auto item = [&](const Cursor& c) { return parser::tryExpr(c, h.env, Mode::Tex); };
      const auto onItem = [&](const Tex* node) { items += test::shownNode(node) + "\n"; };
      const auto end = [&](const Cursor& c) { return environmentEndAhead(c, h.env, U"e"); };
      // Takes a second argument, by which the loop tells that the marker cannot begin here. The
      // plain end test takes the cursor alone and so is asked at each place.
      const auto toldEnd = [&](const Cursor& c, bool absent) {
        // Stands in for the real test with a failure that consumed nothing and carries an empty
        // error, so the loop goes on to the next item just as it would after asking.
        return absent ? fail<Unit>(ParseError{}, false) : environmentEndAhead(c, h.env, U"e");
      };
      const Reply<Unit> r =
          told ? rememberedManyTillFold(h.start(), h.env, memo::kEnvironmentItemsTex, item, toldEnd, onItem, U"e")
               : rememberedManyTillFold(h.start(), h.env, memo::kEnvironmentItemsTex, item, end, onItem, U"e");
      return std::make_tuple(test::outcomeOf(r, [](Unit) { return std::string(); }), items, h.env.memo.loopRecords());
    };
    const auto told = outcome(true);
    ASSERT_EQ(told, outcome(false)) << in.shown();
    // Counts the loops that reached their end marker; more than 300 of the 3000 must, or the
    // comparison would cover little but failures.
    ended += std::get<0>(told).ok;
  }
  EXPECT_GT(ended, 300u);
}

TEST(EndMarker, KeepsBothBlankTexts) {
  test::Harness h(" %c\n\\end {x}y");
  auto r = environmentEndMarker(h.start(), h.env, U"x");
  ASSERT_TRUE(r.ok);
  // The comment and its line end add nothing to the text: " %c\n" before the marker leaves one
  // blank, and the blank between \end and the brace is kept apart from it.
  EXPECT_EQ(latin1(r.value.leading.view()), " ");
  EXPECT_EQ(latin1(r.value.inner.view()), " ");
  EXPECT_EQ(test::Harness::rest(r.next), "y");
}

}  // namespace
}  // namespace morvane::environments
