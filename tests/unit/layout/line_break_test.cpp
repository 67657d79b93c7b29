/*
 * Tests how lineBreakCommand reads the optional star and bracketed length that may follow a line
 * break. The table goes through the shared runCase; a row gives the command's name, the input
 * after it, the expected tree and the input that must stay unread. The last test calls the parser
 * itself, because the trees in the table carry no positions.
 */
#include "layout/line_break.hpp"

#include "layout_cases.hpp"

namespace morvane::layout::test {
namespace {

// The name passed in is a single backslash, the command is that name behind another backslash, and
// the printed tree escapes both, which makes four here.
const std::string kBare = R"~(TexCommand "\\\\" [] "")~";
// Neither the star nor blanks inside the bracket reach the tree, so "*[2pt]x" and " * [2pt ]x"
// both expect this string.
const std::string kTwoPoints = R"~(TexCommand "\\\\" [TexDimention "[2pt]" ""] "")~";

class LineBreak : public testing::TestWithParam<CommandCase> {};
TEST_P(LineBreak, ReadsItsOptionalLength) { runCase(GetParam()); }

// A star is taken only when a closed bracket with a length follows, so "*word" stays unread as a
// whole. A bracket that holds anything else is no error either: the command comes out bare and the
// bracket is left as text. Of a glue only the first length is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineBreak,
    testing::Values(CommandCase{"word_after_it", lineBreakCommand, "\\", " word", kBare, " word"},
                    CommandCase{"length", lineBreakCommand, "\\", "[2pt] x", kTwoPoints, " x"},
                    CommandCase{"star_and_length", lineBreakCommand, "\\", "*[2pt]x", kTwoPoints, "x"},
                    CommandCase{"blanks_everywhere", lineBreakCommand, "\\", " * [2pt ]x", kTwoPoints, "x"},
                    CommandCase{"line_end_and_comment", lineBreakCommand, "\\", "%c\n[2pt]x", kTwoPoints, "x"},
                    CommandCase{"glue", lineBreakCommand, "\\", "[1pt plus 2pt]",
                                R"~(TexCommand "\\\\" [TexDimention "[1pt]" ""] "")~", ""},
                    CommandCase{"plain_number", lineBreakCommand, "\\", "[3]",
                                R"~(TexCommand "\\\\" [TexDimention "[3]" ""] "")~", ""},
                    CommandCase{"star_and_word", lineBreakCommand, "\\", "*word", kBare, "*word"},
                    CommandCase{"bracket_of_words", lineBreakCommand, "\\", "[a, b] x", kBare, "[a, b] x"},
                    CommandCase{"blank_line", lineBreakCommand, "\\", "\n\n[2pt]", kBare, "\n\n[2pt]"},
                    CommandCase{"word_before_the_bracket_closes", lineBreakCommand, "\\", "[2pt x]", kBare, "[2pt x]"},
                    CommandCase{"bracket_never_closed", lineBreakCommand, "\\", "[2pt", kBare, "[2pt"},
                    CommandCase{"keeps_the_blank_before_it", lineBreakCommand, "\\", "x",
                                R"~(TexCommand "\\\\" [] " ")~", "x", " "},
                    CommandCase{"same_in_a_formula", lineBreakCommand, "\\", "[2]x",
                                R"~(TexCommand "\\\\" [TexDimention "[2]" ""] "")~", "x", "", Mode::Math},
                    CommandCase{"other_name", lineBreakCommand, "par", "x", "", ""}),
    morvane::test::caseName);

// The star is column 1 and "[2pt]" columns 2 to 6, so both nodes stop at column 7, one past the
// last character read; the blank and "x" are outside.
TEST(LineBreak, SpansFromTheElementStartToWhatItRead) {
  auto p = morvane::test::parseWithGrammar("*[2pt] x", [](const Cursor& at, Env& env) {
    return lineBreakCommand(at, env, Mode::Tex, Point{1, 1}, Text(), U"\\");
  });
  EXPECT_EQ(p.full,
            R"~(TexCommand (Start 1 1) (Stop 1 7) "\\\\" [TexDimention (Start 1 1) (Stop 1 7) "[2pt]" ""] "")~");
  // With no length the blank is given back too: the node stops where it starts, and consumed stays
  // false although a node was returned.
  auto bare = morvane::test::parseWithGrammar(" x", [](const Cursor& at, Env& env) {
    return lineBreakCommand(at, env, Mode::Tex, Point{1, 1}, Text(), U"\\");
  });
  EXPECT_EQ(bare.full, R"~(TexCommand (Start 1 1) (Stop 1 1) "\\\\" [] "")~");
  EXPECT_FALSE(bare.consumed);
}

}  // namespace
}  // namespace morvane::layout::test
