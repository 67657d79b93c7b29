/*
 * Sends \char, \par and the text symbols through the dispatch and compares the printed nodes and
 * the unread text. The \char cases follow the code into a single token, the \par cases follow the
 * blanks and positions around a paragraph break, and the text symbol cases show that such a
 * command leaves whatever follows it alone. Where the mode should make no difference, a case runs
 * in both Tex and Math.
 */
#include "dispatch/char_commands.hpp"

#include <gtest/gtest.h>

#include "dispatch_fixture.hpp"

namespace morvane::dispatch::test {
namespace {

//=== \char ===//

struct CharCase {
  const char* name;
  std::string afterName;  // what follows "\char"
  std::string token;      // the printed text of the code token
  std::string rest;       // what is left unread
};
void PrintTo(const CharCase& c, std::ostream* os) { *os << c.name; }
class CharCode : public testing::TestWithParam<CharCase> {};

TEST_P(CharCode, ReadsTheCodeIntoOneToken) {
  for (Mode mode : {Mode::Tex, Mode::Math}) {
    auto p = oneElement("\\char" + GetParam().afterName, mode);
    ASSERT_TRUE(p.ok);
    // The row's token brings its own quotes and escapes, so it is inserted as it stands.
    EXPECT_EQ(p.tree, "TexCommand \"\\\\char\" [TexToken " + GetParam().token + " \"\"] \"\"");
    EXPECT_EQ(p.rest, GetParam().rest);
  }
}

// Decimal digits stay digits, as in "65", while a hexadecimal code becomes its character: "41 is 4
// * 16 + 1 = 65, the letter A. Reading stops at the first character that does not fit, so "4G
// gives the character 4 and leaves G. An equals sign is dropped with the blank before it, but the
// blank after it stays in the token. Codes that are no Unicode character, a surrogate or one above
// 10FFFF, become 65533, the replacement character.
INSTANTIATE_TEST_SUITE_P(
    Forms, CharCode,
    testing::Values(
        CharCase{"decimal", "65", R"("65")", ""}, CharCase{"blank_kept", " 65", R"(" 65")", ""},
        CharCase{"equals_and_its_blank_dropped", " = 65", R"(" 65")", ""}, CharCase{"equals", "=65", R"("65")", ""},
        CharCase{"hexadecimal", "\"41", R"("A")", ""}, CharCase{"hexadecimal_lower_case", "\"e9", R"("\233")", ""},
        CharCase{"hexadecimal_stops_at_a_non_digit", "\"4G", R"("\EOT")", "G"},
        CharCase{"quote_without_digits_is_the_character", "\"G", R"("\"")", "G"},
        CharCase{"backquote", "`A", R"("A")", ""}, CharCase{"backquote_and_backslash", "`\\%", R"("%")", ""},
        CharCase{"backslash_and_a_word", "\\relax", R"("r")", "elax"},
        CharCase{"digits_then_letters", "12ab", R"("12")", "ab"}, CharCase{"opening_brace", "{65}", R"("{")", "65}"},
        CharCase{"comment_adds_nothing", "%x\n65", R"("65")", ""},
        CharCase{"blank_line_gives_its_first_line_end", "\n\nt", R"("\n")", "\nt"},
        CharCase{"beyond_unicode", "\"110000", R"("\65533")", ""}, CharCase{"surrogate", "\"D800", R"("\65533")", ""}),
    morvane::test::caseName);

// The stop is the column after the last character. The blank at column 6 belongs to the token, so
// the token starts there and not at the 6 of 65.
TEST(CharCommand, Positions) {
  auto p = oneElement("\\char 65", Mode::Tex);
  EXPECT_EQ(p.full,
            "TexCommand (Start 1 1) (Stop 1 9) \"\\\\char\" [TexToken (Start 1 6) (Stop 1 9) \" 65\" \"\"] \"\"");
}

// A prefix that was tried has to be given back whole: after " =" even the equals sign is unread
// again, and after a backquote the backquote itself.
TEST(CharCommand, NoCodeBeforeTheEndGoesOnDownTheChain) {
  // The fallbacks take it without arguments; the blanks stay unread.
  for (const char* after : {"  ", " =", "`", "`\\"}) {
    auto p = oneElement(std::string("\\char") + after, Mode::Tex);
    ASSERT_TRUE(p.ok) << after;
    EXPECT_EQ(p.tree, R"(TexCommand "\\char" [] "")") << after;
    EXPECT_EQ(p.rest, after);
  }
}

//=== \par ===//

struct ParCase {
  const char* name;
  std::string input;  // \par reaches the dispatch when a comment stands in its blanks
  std::string full;   // the printed elements, with positions
};
void PrintTo(const ParCase& c, std::ostream* os) { *os << c.name; }
class ParCommand : public testing::TestWithParam<ParCase> {};

TEST_P(ParCommand, BreaksTheParagraph) {
  auto p = elements(GetParam().input, Mode::Tex);
  ASSERT_TRUE(p.ok);
  // Cuts off the outer node's own label and positions, so that a row lists just the elements from
  // the opening bracket on.
  EXPECT_EQ(p.full.substr(p.full.find('[')), GetParam().full);
}

// The break is printed as "\n\n" whatever the source held, and the blank before the comment is
// kept as its leading blank. Its range runs from that blank to the end of what was dropped after
// \par: in "word %c\n\par x" the command ends at column 5 and the blank takes it to column 6. A
// blank line after \par is not swallowed and gives a second TexPar.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParCommand,
    testing::Values(ParCase{"blank_after_it_dropped", "word %c\n\\par x",
                            R"([TexToken (Start 1 1) (Stop 1 2) "w" "",TexToken (Start 1 2) (Stop 1 3) "o" "",)"
                            R"(TexToken (Start 1 3) (Stop 1 4) "r" "",TexToken (Start 1 4) (Stop 1 5) "d" "",)"
                            R"(TexPar (Start 1 5) (Stop 2 6) "\n\n" " ",TexToken (Start 2 6) (Stop 2 7) "x" ""])"},
                    ParCase{"line_end_after_it", "a %c\n\\par\nb",
                            R"([TexToken (Start 1 1) (Stop 1 2) "a" "",TexPar (Start 1 2) (Stop 3 1) "\n\n" " ",)"
                            R"(TexToken (Start 3 1) (Stop 3 2) "b" ""])"},
                    ParCase{"blank_line_after_it_stays", "a %c\n\\par\n\nb",
                            R"([TexToken (Start 1 1) (Stop 1 2) "a" "",TexPar (Start 1 2) (Stop 2 5) "\n\n" " ",)"
                            R"(TexPar (Start 2 5) (Stop 4 1) "\\par" "\n\n",TexToken (Start 4 1) (Stop 4 2) "b" ""])"},
                    ParCase{"comment_after_it_vanishes", "a %c\n\\par %d\nb",
                            R"([TexToken (Start 1 1) (Stop 1 2) "a" "",TexPar (Start 1 2) (Stop 3 1) "\n\n" " ",)"
                            R"(TexToken (Start 3 1) (Stop 3 2) "b" ""])"},
                    ParCase{"at_the_end", "a %c\n\\par",
                            R"([TexToken (Start 1 1) (Stop 1 2) "a" "",TexPar (Start 1 2) (Stop 2 5) "\n\n" " "])"}),
    morvane::test::caseName);

// Building the name with \csname leads to the same paragraph node in Math mode, and the blank
// behind \endcsname is dropped.
TEST(ParCommand, ReachedInAFormulaByItsCsnameForm) {
  auto p = oneElement("\\csname par\\endcsname x", Mode::Math);
  EXPECT_EQ(p.tree, R"(TexPar "\n\n" "")");
  EXPECT_EQ(p.rest, "x");
}

//=== text symbols ===//

struct SymbolCase {
  const char* name;
  std::string input;
  std::string tree;  // the printed elements
};
void PrintTo(const SymbolCase& c, std::ostream* os) { *os << c.name; }
class TextSymbol : public testing::TestWithParam<SymbolCase> {};

// A group, a value or a blank after the symbol must come out as the next element or as its leading
// blank, with an empty argument list for the symbol in either mode.
TEST_P(TextSymbol, TakesNothing) {
  for (Mode mode : {Mode::Tex, Mode::Math}) {
    auto p = elements(GetParam().input, mode);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.tree, "Tex " + GetParam().tree);
  }
}

// In "\ss b" the blank moves to the token b, and in "\textdegree{}a" the braces become a node of
// their own beside the command.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextSymbol,
    testing::Values(SymbolCase{"group_after_it_is_a_sibling", R"(\textdegree{}a)",
                               R"([TexCommand "\\textdegree" [] "",TexBraces "{" "}" [] "",TexToken "a" ""])"},
                    SymbolCase{"blank_after_it_stays", R"(\ss b)", R"([TexCommand "\\ss" [] "",TexToken "b" " "])"},
                    SymbolCase{"value_after_it_stays", R"(\dots 3)", R"([TexCommand "\\dots" [] "",TexDigit "3" " "])"},
                    SymbolCase{"empty_text_symbol", R"(\textnospace{x})",
                               R"([TexCommand "\\textnospace" [] "",TexBraces "{" "}" [TexToken "x" ""] ""])"}),
    morvane::test::caseName);

TEST(TextSymbol, NamesAreComparedWhole) {
  // Neither a name that differs in case nor a starred key is a text symbol:
  // in running text such a name takes the group that follows.
  for (const char* input : {R"(\Ss{x})", R"(\ss*{x})"}) {
    auto p = elements(input, Mode::Tex);
    // The opening bracket is part of the search: directly after it the group is the first
    // argument, while a group that is a sibling is printed after a comma.
    EXPECT_NE(p.tree.find("[TexBraces"), std::string::npos) << input << " " << p.tree;
  }
  // \SS is a text symbol in its own right, unlike \Ss, so here the group stays outside the
  // command.
  EXPECT_EQ(elements(R"(\SS{x})", Mode::Tex).tree,
            R"(Tex [TexCommand "\\SS" [] "",TexBraces "{" "}" [TexToken "x" ""] ""])");
}

// The range starts at the leading blank in column 1 and stops at column 5, right behind \ss, which
// shows that the empty braces were not taken.
TEST(TextSymbol, StopsAtTheName) {
  auto p = oneElement(" \\ss{}", Mode::Tex);
  EXPECT_EQ(p.full, R"(TexCommand (Start 1 1) (Stop 1 5) "\\ss" [] " ")");
}

}  // namespace
}  // namespace morvane::dispatch::test
