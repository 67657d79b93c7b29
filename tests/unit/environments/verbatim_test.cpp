/*
 * Checks how raw text such as verbatim, verb and listing forms is read, by comparing the printed
 * tree and the unread rest of an input with expected strings. Three tables of cases feed one
 * parameterized test that parses a single element of running text, and separate tests cover
 * positions and formula content. The last test goes below the element parser: it calls five
 * readers directly on generated input and requires the same outcome with error reporting on and
 * off. Failure matters as much as success here, since a form that does not close must leave its
 * backslash to be read as a plain symbol.
 */
#include "environments/verbatim.hpp"

#include <gtest/gtest.h>

#include "reader_outcome.hpp"
#include "unit/math/grammar_cases.hpp"

namespace morvane::environments {
namespace {

using test::mathElement;
using test::texElement;

using test::ElementCase;
// The parameterized cases register under their table's prefix, as in "Verbatim/RawText", so the
// plain TEST(RawText, ...) tests below can share the name without clashing with this fixture.
class RawText : public testing::TestWithParam<ElementCase> {};

TEST_P(RawText, IsOneElement) { test::expectTexElement(GetParam()); }

// A case gives its name, the input, the printed tree and the unread rest. In the tree the first
// string is the raw content and the second the blank in front, so " \begin{verbatim}a%b$\x{..."
// prints " " last. Content runs to the first exact closing text: in "does_not_nest" the inner
// opening is mere text and "c\end{verbatim}" is left over. Printed strings escape the backslash,
// hence "\\x" for a single one.
INSTANTIATE_TEST_SUITE_P(
    Verbatim, RawText,
    testing::Values(ElementCase{"empty", R"~(\begin{verbatim}\end{verbatim})~", R"~(TexVerbatim "" "")~", ""},
                    ElementCase{"markup_is_text", R"~( \begin{verbatim}a%b$\x{\end{verbatim})~",
                                R"~(TexVerbatim "a%b$\\x{" " ")~", ""},
                    ElementCase{"comment_line_before", "%c\n\\begin{verbatim}x\\end{verbatim}",
                                R"~(TexVerbatim "x" "")~", ""},
                    ElementCase{"does_not_nest", R"~(\begin{verbatim}a\begin{verbatim}b\end{verbatim}c\end{verbatim})~",
                                R"~(TexVerbatim "a\\begin{verbatim}b" "")~", R"~(c\end{verbatim})~"},
                    ElementCase{"end_cut_short_is_text", R"~(\begin{verbatim}a\end{verbatim x\end{verbatim})~",
                                R"~(TexVerbatim "a\\end{verbatim x" "")~", ""},
                    ElementCase{"other_end_is_text", R"~(\begin{verbatim}\end{alltt}\end{verbatim})~",
                                R"~(TexVerbatim "\\end{alltt}" "")~", ""},
                    ElementCase{"starred_is_a_plain_environment", R"~(\begin{verbatim*}x\end{verbatim*})~",
                                R"~(TexGroup "\\begin{verbatim*}" "\\end{verbatim*}" [TexToken "x" ""] "")~", ""},
                    ElementCase{"unclosed", R"~(\begin{verbatim}x)~", R"~(TexSymbol "\\" "")~", "begin{verbatim}x"},
                    ElementCase{"line_ends_and_tabs_inside", "\\begin{verbatim}a\tb\n\tc\n\\end{verbatim}d",
                                R"~(TexVerbatim "a\tb\n\tc\n" "")~", "d"}),
    test::caseName);

// The character straight after "\verb" is the delimiter, whatever it is, unless it is a letter. A
// star gets no special meaning: "\verb*a|b* ok" yields "a|b" and leaves " ok". A space works too,
// so "\verb a b" yields "a" and leaves "b". The \xe9 case shows that letters beyond ASCII are
// refused as well. A refused or unclosed form yields the symbol "\" with the rest untouched.
INSTANTIATE_TEST_SUITE_P(
    Verb, RawText,
    testing::Values(
        ElementCase{"bar", R"~(\verb|a b| c)~", R"~(TexVerbatim "a b" "")~", " c"},
        ElementCase{"empty", R"~(\verb||)~", R"~(TexVerbatim "" "")~", ""},
        ElementCase{"star_is_the_delimiter", R"~(\verb*a|b* ok)~", R"~(TexVerbatim "a|b" "")~", " ok"},
        ElementCase{"opening_brace_closed_by_opening_brace", R"~(\verb{a}{)~", R"~(TexVerbatim "a}" "")~", ""},
        ElementCase{"space_delimiter", R"~(\verb a b)~", R"~(TexVerbatim "a" "")~", "b"},
        ElementCase{"line_ends_are_text", "\\verb|a\nb|", R"~(TexVerbatim "a\nb" "")~", ""},
        ElementCase{"blank_before", " \\verb+x+", R"~(TexVerbatim "x" " ")~", ""},
        ElementCase{"letter_after_verb", R"~(\verbx|a|)~", R"~(TexSymbol "\\" "")~", "verbx|a|"},
        ElementCase{"latin1_letter_after_verb", "\\verb\xe9x\xe9", R"~(TexSymbol "\\" "")~", "verb\xe9x\xe9"},
        ElementCase{"at_end_of_input", R"~(\verb)~", R"~(TexSymbol "\\" "")~", "verb"},
        ElementCase{"unclosed", R"~(\verb|ab)~", R"~(TexSymbol "\\" "")~", "verb|ab"}),
    test::caseName);

// The opening and closing must match to the character: one blank before the brace, in "\begin
// {lstlisting}" or "\end {lstlisting}", turns the input into a plain environment, a TexGroup whose
// body is parsed. The bracketed option stays in the listing's text. The algorithmic forms open and
// close with the same "\end{...}" text, so one alone is no match, while "\begin{algorithmic}" is
// read as a plain environment.
INSTANTIATE_TEST_SUITE_P(
    Listings, RawText,
    testing::Values(
        ElementCase{"alltt", R"~( \begin{alltt}a b\end{alltt})~", R"~(TexVerbatimAllTT "a b" " ")~", ""},
        ElementCase{"alltt_unclosed", R"~(\begin{alltt}x)~", R"~(TexSymbol "\\" "")~", "begin{alltt}x"},
        ElementCase{"lstlisting_keeps_its_option", "\\begin{lstlisting}[language=C]\nint x;\n\\end{lstlisting}",
                    R"~(TexVerbatimListing "[language=C]\nint x;\n" "")~", ""},
        ElementCase{"lstlisting_empty", R"~(\begin{lstlisting}\end{lstlisting})~", R"~(TexVerbatimListing "" "")~", ""},
        ElementCase{"lstlisting_holds_anything", R"~(\begin{lstlisting}\begin{lstlisting}%{\def\a{b}\end{lstlisting})~",
                    R"~(TexVerbatimListing "\\begin{lstlisting}%{\\def\\a{b}" "")~", ""},
        ElementCase{"lstlisting_after_comment_line", "%c\n\\begin{lstlisting}x\\end{lstlisting}",
                    R"~(TexVerbatimListing "x" "")~", ""},
        ElementCase{"lstlisting_blank_before_brace", R"~(\begin {lstlisting}x\end{lstlisting})~",
                    R"~(TexGroup "\\begin{lstlisting}" "\\end{lstlisting}" [TexToken "x" ""] "")~", ""},
        ElementCase{"lstlisting_closed_with_a_blank", R"~(\begin{lstlisting}x\end {lstlisting})~",
                    R"~(TexGroup "\\begin{lstlisting}" "\\end{lstlisting}" [TexToken "x" ""] "")~", ""},
        ElementCase{"algorithmic_environment_is_plain", R"~(\begin{algorithmic}x\end{algorithmic})~",
                    R"~(TexGroup "\\begin{algorithmic}" "\\end{algorithmic}" [TexToken "x" ""] "")~", ""},
        ElementCase{"stray_algorithmic_end_takes_the_text", R"~(\end{algorithmic}a $b$\end{algorithmic}c)~",
                    R"~(TexVerbatimListing "a $b$" "")~", "c"},
        ElementCase{"stray_algorithm2e_end_takes_the_text", R"~(\end{algorithm2e}a\end{algorithm2e})~",
                    R"~(TexVerbatimListing "a" "")~", ""},
        ElementCase{"single_stray_end", R"~(\end{algorithm2e}x)~", R"~(TexSymbol "\\" "")~", "end{algorithm2e}x"}),
    test::caseName);

TEST(RawText, PositionsRunFromTheBlanksToTheClosingText) {
  EXPECT_EQ(texElement("\\begin{verbatim}\nx\n\\end{verbatim}").full,
            R"~(TexVerbatim (Start 1 1) (Stop 3 15) "\nx\n" "")~");
  EXPECT_EQ(texElement(R"~(\verb|a b|)~").full, R"~(TexVerbatim (Start 1 1) (Stop 1 11) "a b" "")~");
  // Start is at the leading blank, not at the backslash: 1 blank, 13 characters of opening, 3 of
  // content and 11 of closing make 28, hence column 29.
  EXPECT_EQ(texElement(R"~( \begin{alltt}a b\end{alltt})~").full,
            R"~(TexVerbatimAllTT (Start 1 1) (Stop 1 29) "a b" " ")~");
  EXPECT_EQ(texElement(R"~(\begin{lstlisting}x\end{lstlisting})~").full,
            R"~(TexVerbatimListing (Start 1 1) (Stop 1 36) "x" "")~");
}

// The "$" inside "\verb|$|" must come back as content and not end the formula.
TEST(RawText, IsReadInFormulaContentToo) {
  EXPECT_EQ(mathElement(R"~(\verb|$|)~").tree, R"~(TexVerbatim "$" "")~");
  EXPECT_EQ(mathElement(R"~(\begin{alltt}x\end{alltt})~").tree, R"~(TexVerbatimAllTT "x" "")~");
}

// Openings whole, cut short and mistyped, and raw text, each part of an input
// that may be split in two texts.
constexpr std::u32string_view kOpeningPieces[] = {U"\\begin{verbatim}",
                                                  U"\\begin{verbatim*}",
                                                  U"\\begin{alltt}",
                                                  U"\\begin{lstlisting}",
                                                  U"\\end{algorithmic}",
                                                  U"\\end{algorithm2e}",
                                                  U"\\end{verbatim}",
                                                  U"\\end{alltt}",
                                                  U"\\end{lstlisting}",
                                                  U"\\begin{",
                                                  U"\\begin{verb",
                                                  U"\\begin{al",
                                                  U"\\end{algo",
                                                  U"\\end{",
                                                  U"\\beg",
                                                  U"\\verb|a b|",
                                                  U"\\verb",
                                                  U"\\ver",
                                                  U"\\verbatim",
                                                  U"\\",
                                                  U"x",
                                                  U"\n",
                                                  U"\t",
                                                  U" "};

TEST(RawText, ReadsWithoutErrorsAsWithErrors) {
  using Reader = Reply<const Tex*> (*)(const Cursor&, Env&, Mode, Point, Text);
  struct Form {
    Reader reader;
    std::u32string_view open, close;
  };
  // In the last two rows the opening and closing texts are equal, so a reader must look for the
  // closing text after the opening it has consumed.
  const Form kForms[] = {{verbatimAlternative, U"\\begin{verbatim}", U"\\end{verbatim}"},
                         {allttEnvironment, U"\\begin{alltt}", U"\\end{alltt}"},
                         {lstlistingEnvironment, U"\\begin{lstlisting}", U"\\end{lstlisting}"},
                         {algorithmicBody, U"\\end{algorithmic}", U"\\end{algorithmic}"},
                         {algorithm2eBody, U"\\end{algorithm2e}", U"\\end{algorithm2e}"}};
  std::size_t read = 0;
  for (std::uint64_t seed = 1; seed <= 3000; ++seed) {
    // Successive seeds rotate through the table, which gives each of the five forms 600 of the
    // 3000 inputs.
    const Form& form = kForms[seed % std::size(kForms)];
    // Mostly the form's own opening first, and its closing text last.
    test::TextGenerator draw(seed);
    std::u32string text(draw.below(4) == 0 ? U"" : form.open);
    text += draw.pieces(kOpeningPieces, 6);
    if (draw.below(2) == 0) text += form.close;
    // Adding one to the size lets the split fall at the very end, leaving the second text empty,
    // and keeps the bound above zero when nothing was drawn. Either way the split never exceeds
    // the size, as substr requires.
    const std::size_t split = draw.below(2) == 0 ? 0 : draw.below(text.size() + 1);
    const test::GeneratedInput in{seed, text.substr(0, split), text.substr(split)};
    // Each call builds its own harness, so nothing remembered in one reading's environment can
    // influence the other.
    const auto outcome = [&](bool errorsOn) {
      test::SegmentedHarness h(in.inserted, in.document, errorsOn);
      h.env.grammar = &test::formulaGrammar();
      const Cursor at = h.start();
      return test::nodeOutcome([&] { return form.reader(at, h.env, Mode::Tex, at.point(), Text()); });
    };
    const test::Outcome quick = outcome(false);
    // The assertion ends the test at the first seed that differs, and the message shows the input
    // that caused it.
    ASSERT_EQ(quick, outcome(true)) << in.shown();
    read += quick.ok;
  }
  // Two failures also compare equal, so agreement alone would prove little. About three quarters
  // of the inputs start with the right opening and half of those get the closing text appended,
  // roughly 1125 of 3000, which leaves some room above the limit.
  EXPECT_GT(read, 1000u);  // openings that are read, not only those that fail
}

}  // namespace
}  // namespace morvane::environments
