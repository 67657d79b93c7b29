/*
 * Pins the text that showMorvane prints for a command, given its name, the blank before it and its
 * arguments. Most checks are table rows, each rendered as a lone command, and later tests put
 * commands into lists to cover what depends on the neighbours: an accent that takes the next node
 * and a letter symbol whose word goes on over a blank. ElementSequence has to give the same
 * results when elements arrive one by one, carrying its pending state between calls. The closing
 * tests hold the name tables and the two name predicates to the same behaviour.
 */
#include "render/render_command.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "harness.hpp"
#include "nodes.hpp"
#include "render/command_names.hpp"
#include "render/show_morvane.hpp"

namespace morvane::render {
namespace {

using test::Nodes;

// One row of the tables below. The command and the blank are byte strings, as they would stand in
// the source, while the expected text is in code points so that it can hold characters above
// Latin-1.
struct CommandCase {
  const char* name;
  std::string command;
  std::string blank;
  std::vector<std::string> arguments;  // one TexToken each, empty blanks
  std::u32string text;
};
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

// Each argument becomes a separate token without a blank, so any space in the result comes from
// the command's own blank or from its rule. The nodes may die with the local Nodes, since the text
// is returned by value.
std::u32string renderCase(const CommandCase& c) {
  Nodes n;
  std::vector<const Tex*> arguments;
  for (const std::string& a : c.arguments) arguments.push_back(n.token(a));
  return showMorvane(*n.command(c.command, NodeList::copy(arguments, n.arena), c.blank));
}

class CommandText : public testing::TestWithParam<CommandCase> {};
// The Dispatch rows also fix which rule wins. A named command goes first, so "\," prints a space
// and not a comma. Otherwise a backslash and one character print that character and the arguments,
// as "\a" with "x" gives "ax", with exceptions such as "\o" and "\@". A text symbol drops its
// arguments, while a font switch or a math command prints them after the blank.
TEST_P(CommandText, FollowsTheRuleOfItsName) { EXPECT_EQ(renderCase(GetParam()), GetParam().text); }

// The prefix LET is cut off as often as it occurs before the name is looked up: "\LETLETemph"
// becomes "\emph" and prints its argument. "\LETL" becomes "\L" and prints "L", and "\LET" leaves
// a lone backslash, which prints its blank alone. The match is case-sensitive, so "\LetL" is an
// unknown name.
INSTANTIATE_TEST_SUITE_P(Prelude, CommandText,
                         testing::Values(CommandCase{"let_prefix_goes", "\\LETemph", " ", {"a"}, U" a"},
                                         CommandCase{"let_prefix_twice", "\\LETLETemph", " ", {"a"}, U" a"},
                                         CommandCase{"let_alone_is_a_lone_backslash", "\\LET", " ", {"a"}, U" "},
                                         CommandCase{"let_then_one_character", "\\LETL", " ", {}, U" L"},
                                         CommandCase{"let_other_case_is_kept", "\\LetL", " ", {}, U" "}),
                         test::caseName);

// A name that no run, rule or table takes prints its blank alone, so that the
// words on both sides of a command that leaves no text stay apart.
INSTANTIATE_TEST_SUITE_P(
    Dispatch, CommandText,
    testing::Values(CommandCase{"two_characters_print_the_second", "\\L", " ", {}, U" L"},
                    CommandCase{"two_characters_dollar", "\\$", " ", {}, U" $"},
                    CommandCase{"two_characters_then_arguments", "\\a", "", {"x"}, U"ax"},
                    CommandCase{"two_characters_before_text_symbols", "\\L", "", {}, U"L"},
                    CommandCase{"two_characters_before_math_commands", "\\|", "", {"a"}, U"|a"},
                    CommandCase{"slashed_o", "\\o", " ", {}, U" \u00F8"},
                    CommandCase{"slashed_capital_o", "\\O", "", {"x"}, U"\u00D8x"},
                    CommandCase{"space_factor_mark_prints_its_blank_alone", "\\@", " ", {"x"}, U" "},
                    CommandCase{"run_one_before_two_characters", "\\,", "", {"a"}, U" "},
                    CommandCase{"backslash_line_feed", "\\\n", "", {}, U" "},
                    CommandCase{"font_switch", "\\Huge", " ", {"a", "b"}, U" ab"},
                    CommandCase{"font_switch_large", "\\LARGE", "", {"a"}, U"a"},
                    CommandCase{"font_switch_other_case", "\\LArge", " ", {"a"}, U" "},
                    CommandCase{"text_symbol_drops_arguments", "\\textless", " ", {"x"}, U" <"},
                    CommandCase{"text_symbol_empty_text", "\\textnospace", " ", {"x"}, U" "},
                    CommandCase{"text_symbol_before_math", "\\dagger", "", {"x"}, U"\u2020"},
                    CommandCase{"math_command", "\\alpha", " ", {"x"}, U" x"},
                    CommandCase{"math_command_without_arguments", "\\alpha", " ", {}, U" "},
                    CommandCase{"named_before_font_switch", "\\noindent", " ", {"x"}, U"\nx"},
                    CommandCase{"tt_is_a_font_switch", "\\tt", " ", {"x"}, U" x"},
                    CommandCase{"em_prints_its_arguments", "\\em", " ", {"a"}, U" a"},
                    CommandCase{"unknown_prints_its_blank_alone", "\\Cite", " ", {"x"}, U" "},
                    CommandCase{"unknown_without_blank", "\\index", "", {"x"}, U""},
                    CommandCase{"unknown_blank_of_a_comment_line", "\\index", "%c\n", {"x"}, U""},
                    CommandCase{"unknown_math_like", "\\Alpha", " ", {"x"}, U" "},
                    CommandCase{"lone_backslash", "\\", " ", {"x"}, U" "},
                    CommandCase{"brace_then_letter", "{q", " ", {}, U" "},
                    CommandCase{"tables_drop_the_first_character_whatever_it_is", "{o", " ", {}, U" \u00F8"}),
    test::caseName);

// Citations and references print a placeholder and never their keys. The blank is reduced first: a
// line feed prints as one space, " %c\n" as one space, and "%c\n" as nothing, because the comment
// takes its line end with it. A star belongs to the name, so "\shortcites*" is known while "\ref*"
// is not and prints its blank alone. "\nocite" prints nothing at all here.
INSTANTIATE_TEST_SUITE_P(CitationsAndReferences, CommandText,
                         testing::Values(CommandCase{"cite", "\\cite", "", {}, U"_CITE_"},
                                         CommandCase{"cite_after_space", "\\cite", " ", {}, U" _CITE_"},
                                         CommandCase{"ref_after_line_feed", "\\ref", "\n", {}, U" _REF_"},
                                         CommandCase{"comment_in_blank", "\\cite", " %c\n", {}, U" _CITE_"},
                                         CommandCase{"comment_only_blank", "\\cite", "%c\n", {}, U"_CITE_"},
                                         CommandCase{"key_never_printed", "\\citep", "", {"k", "e", "y"}, U"_CITE_"},
                                         CommandCase{"noparen", "\\noparen", "", {}, U"_CITE_"},
                                         CommandCase{"capital_citep", "\\Citep", "", {}, U"_CITE_"},
                                         CommandCase{"last_citation", "\\shortcites*", "", {}, U"_CITE_"},
                                         CommandCase{"capital_autoref", "\\Autoref", "", {}, U"_REF_"},
                                         CommandCase{"textcite", "\\textcite", " ", {"k"}, U" _CITE_"},
                                         CommandCase{"parencite_starred", "\\Parencite*", "", {}, U"_CITE_"},
                                         CommandCase{"citeurl", "\\citeurl", "", {}, U"_CITE_"},
                                         CommandCase{"capital_cref", "\\Cref", " ", {"y"}, U" _REF_"},
                                         CommandCase{"lcnamecref", "\\lcnamecref", "", {}, U"_REF_"},
                                         CommandCase{"sec_is_a_reference", "\\Sec", "", {"a"}, U"_REF_"},
                                         CommandCase{"object", "\\object", " ", {}, U" _REF_"},
                                         CommandCase{"nocite", "\\nocite", "", {"a", "b"}, U""},
                                         CommandCase{"nocite_starred", "\\nocite*", "", {"a", "b"}, U""},
                                         CommandCase{"starred_ref_is_unknown", "\\ref*", " ", {}, U" "},
                                         CommandCase{"starred_pageref_is_unknown", "\\pageref*", " ", {}, U" "},
                                         CommandCase{"starred_citeA_is_unknown", "\\citeA*", " ", {}, U" "}),
                         test::caseName);

// An accent joins its argument only if that prints a single letter which Latin-1 holds with the
// accent: "\~" on "n" gives U+00F1, but on "e" it gives a plain "e", and "\'" on "ae" leaves both
// letters bare. Other rows pick among arguments: "\xch" prints the first, "\href" and "\hyperlink"
// print the last. "\r" is in no table, so it prints "r" and then its argument.
INSTANTIATE_TEST_SUITE_P(
    ArgumentText, CommandText,
    testing::Values(CommandCase{"textbf_without_arguments", "\\textbf", "", {}, U""},
                    CommandCase{"textbf_blank", "\\textbf", " ", {}, U" "},
                    CommandCase{"uppercase_keeps_case", "\\uppercase", "", {"abc"}, U"abc"},
                    CommandCase{"lowercase_keeps_case", "\\lowercase", "", {"ABC"}, U"ABC"},
                    CommandCase{"accent_H", "\\H", "", {"o"}, U"o"}, CommandCase{"accent_c", "\\c", "", {"o"}, U"o"},
                    CommandCase{"accent_tilde", "\\~", " ", {"n"}, U" \u00F1"},
                    CommandCase{"accent_grave", "\\`", "", {"e"}, U"\u00E8"},
                    CommandCase{"accent_diaeresis_on_y", "\\\"", "", {"y"}, U"\u00FF"},
                    CommandCase{"accent_acute_capital", "\\'", "", {"E"}, U"\u00C9"},
                    CommandCase{"accent_circumflex", "\\^", "", {"o"}, U"\u00F4"},
                    CommandCase{"cedilla_capital", "\\c", "", {"C"}, U"\u00C7"},
                    CommandCase{"accent_latin1_lacks", "\\~", "", {"e"}, U"e"},
                    CommandCase{"accent_on_two_letters", "\\'", "", {"ae"}, U"ae"},
                    CommandCase{"accent_on_two_arguments", "\\'", "", {"a", "e"}, U"ae"},
                    CommandCase{"accent_on_a_digit", "\\'", "", {"1"}, U"1"},
                    CommandCase{"enquote", "\\enquote", " ", {"b"}, U" b"},
                    CommandCase{"enquote_starred", "\\enquote*", "", {"b"}, U"b"},
                    CommandCase{"unlisted_one_character", "\\r", "", {"x"}, U"rx"},
                    CommandCase{"colorbox_prints_every_argument", "\\colorbox", "", {"a", "b"}, U"ab"},
                    CommandCase{"iffalse", "\\iffalse", "", {"t"}, U"t"},
                    CommandCase{"iftrue", "\\iftrue", "", {"t"}, U"t"},
                    CommandCase{"char", "\\char", "", {"65"}, U"65"},
                    CommandCase{"textsubscript", "\\textsubscript", "", {"2"}, U"2"},
                    CommandCase{"fbox", "\\fbox", " ", {"word"}, U" word"},
                    CommandCase{"boxed", "\\boxed", "", {"x"}, U"x"}, CommandCase{"vtop", "\\vtop", "", {"x"}, U"x"},
                    CommandCase{"stopririzovibox", "\\stopririzovibox", "", {"x"}, U"x"},
                    CommandCase{"rotatebox_is_not_named", "\\rotatebox", "", {"90", "x"}, U""},
                    CommandCase{"parbox_is_not_named", "\\parbox", "", {"5cm", "x"}, U""},
                    CommandCase{"starred_name_is_another", "\\emph*", " ", {"x"}, U" "},
                    CommandCase{"xch_first_of_two", "\\xch", "", {"a", "b"}, U"a"},
                    CommandCase{"xch_one", "\\xch", "", {"b"}, U"b"}, CommandCase{"xch_none", "\\xch", " ", {}, U" "},
                    CommandCase{"href_prints_its_text", "\\href", " ", {"u", "t"}, U" t"},
                    CommandCase{"hyperlink_prints_its_last_argument", "\\hyperlink", "", {"a", "b", "c"}, U"c"},
                    CommandCase{"href_without_arguments", "\\href", " ", {}, U" "}),
    test::caseName);

// A fixed text comes after the command's blank, so "\," behind a space prints two spaces. Whether
// arguments still print depends on the name: "\TeX" with "a" gives "TeXa", while "\break" and
// "\chemfig" drop theirs. Names are matched by exact case, so "\TEX" and "\latex" fall through to
// the unknown rule.
INSTANTIATE_TEST_SUITE_P(
    FixedTexts, CommandText,
    testing::Values(
        CommandCase{"label_prints_its_blank", "\\label", " ", {"x"}, U" "},
        CommandCase{"thin_space", "\\,", "", {}, U" "}, CommandCase{"thin_space_after_blank", "\\,", " ", {}, U"  "},
        CommandCase{"hyphenation_point", "\\-", " ", {"x"}, U" "}, CommandCase{"line_break", "\\\\", "", {"x"}, U"\n"},
        CommandCase{"break", "\\break", "", {"x"}, U"\n"}, CommandCase{"vskip", "\\vskip", "", {"x"}, U"\n"},
        CommandCase{"wordbreak", "\\wordbreak", " ", {"x"}, U" "}, CommandCase{"left_quote", "\\lq", "", {}, U"'"},
        CommandCase{"right_quote", "\\rq", "", {}, U"'"}, CommandCase{"and", "\\and", " ", {"x"}, U" &"},
        CommandCase{"tex_logo", "\\TeX", "", {}, U"TeX"},
        CommandCase{"tex_logo_arguments", "\\TeX", " ", {"a"}, U" TeXa"},
        CommandCase{"latex_logo", "\\LaTeX", "", {}, U"LaTeX"}, CommandCase{"kaka", "\\kaka", "", {"x"}, U"_UCHAR_"},
        CommandCase{"chemfig", "\\chemfig", "", {"x"}, U"_CHEMFIG_"},
        CommandCase{"gnumber", "\\gnumber", " ", {"x"}, U" _GRANTNUMBER_"},
        CommandCase{"gsponsor", "\\gsponsor", "", {"x"}, U"_GRANTSPONSOR_"},
        CommandCase{"label_other_case", "\\Label", " ", {"x"}, U" "},
        CommandCase{"tex_upper_case", "\\TEX", " ", {}, U" "},
        CommandCase{"latex_lower_case", "\\latex", " ", {}, U" "}),
    test::caseName);

// The heading rows lose their blank and print between two line feeds. With two or more arguments
// "\section" skips the first, so "a", "b", "c" gives "bc", but a single argument is printed.
// "\SEC" keeps the first alone and "\abstract" keeps all. "\newline" and "\item" without arguments
// print their blank before the line feed, and the "- " mark appears only when "\item" has no
// arguments.
INSTANTIATE_TEST_SUITE_P(
    LinesAndItems, CommandText,
    testing::Values(CommandCase{"section_without_arguments", "\\section", " ", {}, U"\n\n"},
                    CommandCase{"section_one", "\\section", " ", {"a"}, U"\na\n"},
                    CommandCase{"section_two_drops_the_first", "\\section", "", {"a", "b"}, U"\nb\n"},
                    CommandCase{"section_three", "\\section", "", {"a", "b", "c"}, U"\nbc\n"},
                    CommandCase{"title_three", "\\title", "", {"a", "b", "c"}, U"\nbc\n"},
                    CommandCase{"starred_subsubsubsection", "\\subsubsubsection*", "", {"a", "b", "c"}, U"\nbc\n"},
                    CommandCase{"sec_first_only", "\\SEC", " ", {"a", "b", "c"}, U"\na\n"},
                    CommandCase{"sec_none", "\\SEC", "", {}, U"\n\n"},
                    CommandCase{"abstract_all", "\\abstract", " ", {"a", "b", "c"}, U"\nabc\n"},
                    CommandCase{"chapter_starred", "\\chapter*", "", {"a"}, U"\na\n"},
                    CommandCase{"noindent_all", "\\noindent", " ", {"a", "b", "c"}, U"\nabc"},
                    CommandCase{"noindent_none", "\\noindent", " ", {}, U"\n"},
                    CommandCase{"author", "\\author", " \n", {"a"}, U"\n_AUTHOR_"},
                    CommandCase{"address", "\\address", " ", {"a"}, U"\n_ADDRESS_"},
                    CommandCase{"institute", "\\institute", "", {}, U"\n_INSTITUTE_"},
                    CommandCase{"centerline_none", "\\centerline", "", {}, U"\n"},
                    CommandCase{"centerline_all", "\\centerline", "", {"a", "b", "c"}, U"\nabc"},
                    CommandCase{"newline_blank_first", "\\newline", " ", {}, U" \n"},
                    CommandCase{"item_mark", "\\item", "", {}, U"\n- "},
                    CommandCase{"item_blank_then_mark", "\\item", " ", {}, U" \n- "},
                    CommandCase{"item_arguments", "\\item", "", {"a", "b", "c"}, U"\nabc"}),
    test::caseName);

INSTANTIATE_TEST_SUITE_P(
    UrlLanguageDing, CommandText,
    testing::Values(CommandCase{"url_none", "\\url", "", {}, U"_URL_"},
                    CommandCase{"url_one", "\\url", "", {"a"}, U"_URL_"},
                    CommandCase{"url_three", "\\url", "", {"a", "b", "c"}, U"_URL_bc"},
                    CommandCase{"path_three", "\\path", " ", {"a", "b", "c"}, U" _URL_bc"},
                    CommandCase{"foreignlanguage_none", "\\foreignlanguage", "", {}, U""},
                    CommandCase{"foreignlanguage_one", "\\foreignlanguage", " ", {"a"}, U" "},
                    CommandCase{"foreignlanguage_two", "\\foreignlanguage", "", {"a", "b"}, U"b"},
                    CommandCase{"foreignlanguage_three", "\\foreignlanguage", "", {"a", "b", "c"}, U"bc"},
                    CommandCase{"ding_joins_arguments_into_one_key", "\\ding", "", {"6", "5"}, U"A"},
                    CommandCase{"ding_empty_value", "\\ding", " ", {"51"}, U" "},
                    CommandCase{"ding_unknown_code_kept", "\\ding", " ", {"300"}, U" 300"},
                    CommandCase{"ding_none", "\\ding", "", {}, U""},
                    CommandCase{"ding_above_latin1", "\\ding", "", {"182"}, U"\u2202"},
                    CommandCase{"ding_copyright", "\\ding", "", {"169"}, U"\u00A9"}),
    test::caseName);

TEST(CommandText, FontSwitchPrintsABracedArgument) {
  Nodes n;
  // Braces around the argument leave no trace: its contents print directly after the blank of the
  // switch.
  EXPECT_EQ(showMorvane(*n.command("\\Large", n.list({n.braces(n.word("word"))}), " ")), U" word");
}

TEST(CommandText, EmphInsideTextbfKeepsTheInnerBlank) {
  Nodes n;
  const Tex* inner = n.command("\\emph", n.list({n.token("x")}), " ");
  // The outer command has no blank, so the space in front of "x" can only come from the inner one.
  // Nested commands keep their blanks even at the very start of an argument.
  EXPECT_EQ(showMorvane(*n.command("\\textbf", n.list({inner}))), U" x");
}

// "\i" prints "i", and takes the accent in its argument or as the node after it.
TEST(CommandText, AccentOnADotlessI) {
  Nodes n;
  EXPECT_EQ(showMorvane(*n.command("\\'", n.list({n.command("\\i")}))), U"\u00ED");
  // The accent has no argument here, so it takes "\i" from the list. It is used up by that one
  // node, and the "x" behind it prints unchanged.
  EXPECT_EQ(showMorvane(*n.root(n.list({n.command("\\^"), n.command("\\i"), n.token("x")}))), U"\u00EEx");
}

// "\"u" is read as the accent and then the letter: the accent takes the node
// after it when that prints one letter alone.
TEST(CommandText, AccentWithoutArgumentTakesTheNodeAfterIt) {
  Nodes n;
  const NodeList word = n.list({n.token("f"), n.command("\\\""), n.token("u"), n.token("r")});
  // Only the "u" is consumed by the accent; the "r" after it prints as usual, so a word written
  // with an accent command stays in one piece.
  EXPECT_EQ(showMorvane(*n.root(word)), U"f\u00FCr");
  // A blank between them, a letter Latin-1 lacks with the accent, an accent
  // that Latin-1 never puts on a letter, and an accent at the end.
  EXPECT_EQ(showMorvane(*n.root(n.list({n.command("\\\""), n.token("u", " ")}))), U" u");
  EXPECT_EQ(showMorvane(*n.root(n.list({n.command("\\c", {}, " "), n.token("o")}))), U" o");
  EXPECT_EQ(showMorvane(*n.root(n.list({n.command("\\H"), n.token("o")}))), U"o");
  // With no node left to take, the accent prints nothing but its blank, hence the trailing space.
  EXPECT_EQ(showMorvane(*n.root(n.list({n.token("a"), n.command("\\'", {}, " ")}))), U"a ");
  // The node after it is rendered once, whatever it is.
  EXPECT_EQ(showMorvane(*n.root(n.list({n.command("\\'"), n.command("\\cite"), n.token("e")}))), U"_CITE_e");
}

// The top-level elements of a document come one at a time; an accent there
// takes the next element as it takes the next node of a list.
TEST(ElementSequence, AccentTakesTheNextElement) {
  Nodes n;
  ElementSequence sequence;
  TextOut out;
  sequence.render(*n.token("f"), out);
  EXPECT_FALSE(sequence.waiting());
  // The accent has a blank but no argument, so the sequence has to remember it until the next
  // call. The blank ends up before the accented letter, as the final text shows.
  sequence.render(*n.command("\\`", {}, " "), out);
  EXPECT_TRUE(sequence.waiting());
  sequence.render(*n.token("a"), out);
  EXPECT_FALSE(sequence.waiting());
  // The same letter again prints without an accent: one element is enough to settle a waiting
  // accent, whether further elements follow or not.
  sequence.render(*n.token("a"), out);
  EXPECT_EQ(out.str(), U"f \u00E0a");
}

// After a letter symbol read from a text that goes on, the blanks before a
// letter do not end its word; the list and the sequence of elements agree.
struct WordCase {
  const char* name;
  // Returns the nodes as a plain vector so that one set can be rendered both as a list and element
  // by element.
  std::vector<const Tex*> (*make)(Nodes&);
  std::u32string text;
};
void PrintTo(const WordCase& c, std::ostream* os) { *os << c.name; }
class LetterSymbolWord : public testing::TestWithParam<WordCase> {};

TEST_P(LetterSymbolWord, GoesOnOverTheBlanks) {
  Nodes n;
  const std::vector<const Tex*> nodes = GetParam().make(n);
  EXPECT_EQ(showMorvane(*n.root(NodeList::copy(nodes, n.arena))), GetParam().text);
  ElementSequence sequence;
  TextOut out;
  // The same nodes go through the sequence one at a time. The letter symbol's effect on the next
  // blank must therefore be held in the sequence between calls, where the list rendering above has
  // both nodes at hand.
  for (const Tex* node : nodes) sequence.render(*node, out);
  EXPECT_EQ(out.str(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LetterSymbolWord,
    testing::Values(
        WordCase{"space",
                 [](Nodes& n) {
                   return std::vector{n.commandInText("\\ss"), n.token("e", " ")};
                 },
                 U"\u00DFe"},
        WordCase{"line_end",
                 [](Nodes& n) {
                   // A single line end counts as a blank like a space does, so it too vanishes
                   // before the letter.
                   return std::vector{n.commandInText("\\o"), n.token("d", "\n")};
                 },
                 U"\u00F8d"},
        WordCase{"blanks_and_a_comment",
                 [](Nodes& n) {
                   // Spaces, a tab, a comment and its one line end together still count as blanks
                   // that do not end the word.
                   return std::vector{n.commandInText("\\AA"), n.token("n", " \t%c\n ")};
                 },
                 U"\u00C5n"},
        WordCase{"latin1_letter",
                 [](Nodes& n) {
                   // The byte E9 is a Latin-1 letter, so the word goes on as it would before an
                   // ASCII one. "\i" without an accent prints a plain "i".
                   return std::vector{n.commandInText("\\i"), n.token("\xE9", " ")};
                 },
                 U"i\u00E9"},
        WordCase{"under_an_accent",
                 [](Nodes& n) {
                   // The two rules combine: the accent takes "\i" and prints U+00EF, and that
                   // letter symbol still lets the word go on over the blank before "v".
                   return std::vector{n.token("a"), n.command("\\\""), n.commandInText("\\i"), n.token("v", " "),
                                      n.token("e")};
                 },
                 U"a\u00EFve"},
        WordCase{"two_line_ends",
                 [](Nodes& n) {
                   // Two line ends do end the word, unlike one. The blank is then printed, as a
                   // single space.
                   return std::vector{n.commandInText("\\ss"), n.token("e", "\n\n")};
                 },
                 U"\u00DF e"},
        WordCase{"tie",
                 [](Nodes& n) {
                   return std::vector{n.commandInText("\\ss"), n.token("e", "~")};
                 },
                 U"\u00DF e"},
        WordCase{"digit",
                 [](Nodes& n) {
                   // Only a letter continues the word; before a digit the blank stays.
                   return std::vector{n.commandInText("\\ss"), n.digit("2", " ")};
                 },
                 U"\u00DF 2"},
        WordCase{"command",
                 [](Nodes& n) {
                   // The second symbol prints a letter, but it comes from a command node and not
                   // from a letter token, so its blank is kept.
                   return std::vector{n.commandInText("\\ss"), n.command("\\ss", {}, " ")};
                 },
                 U"\u00DF \u00DF"},
        WordCase{"braced_accent_argument",
                 [](Nodes& n) {
                   // The symbol stands inside braces, so its word ends with them. The accent still
                   // reaches it through the braces, but the blank before "v" is printed.
                   return std::vector{n.command("\\\""), n.braces(n.list({n.commandInText("\\i")})), n.token("v", " ")};
                 },
                 U"\u00EF v"},
        WordCase{"symbol_at_the_end_of_its_text",
                 [](Nodes& n) {
                   // Built with command and not commandInText, the symbol is taken as the last
                   // thing in its text. Nothing continues it there, so the blank before "e" stays.
                   return std::vector{n.command("\\ss"), n.token("e", " ")};
                 },
                 U"\u00DF e"},
        WordCase{"section_sign_is_no_letter_symbol",
                 [](Nodes& n) {
                   // "\S" falls under the rule that prints the second character, which does not
                   // make it a letter symbol even though it prints a letter.
                   return std::vector{n.commandInText("\\S"), n.token("e", " ")};
                 },
                 U"S e"},
        WordCase{"other_command",
                 [](Nodes& n) {
                   return std::vector{n.commandInText("\\copyright"), n.token("e", " ")};
                 },
                 U"\u00A9 e"}),
    test::caseName);

TEST(ElementSequence, LetterSymbolWordGoesOnInPlainTextAndAfterATakeBack) {
  Nodes n;
  ElementSequence sequence;
  TextOut out;
  sequence.render(*n.commandInText("\\ss"), out);
  // Takes a copy of the state while the word is still open. The plain text printed next through
  // the first sequence closes the word there but not in the copy, so both drop one blank: U+00DF,
  // then "e b" from the text, then "e" from the resumed sequence.
  ElementSequence resumed = ElementSequence::resumed(sequence.state());
  sequence.renderPlainText(U" e b", out);
  resumed.render(*n.token("e", " "), out);
  EXPECT_EQ(out.str(), U"\u00DFe be");
  // The word goes on in the next node only.
  sequence.render(*n.commandInText("\\oe"), out);
  sequence.renderPlainText(U"", out);
  // This text has no leading blank and is itself the continuation of the word. The blank of " v"
  // after it therefore prints, giving "u v".
  sequence.renderPlainText(U"u", out);
  sequence.renderPlainText(U" v", out);
  EXPECT_EQ(out.str(), U"\u00DFe be\u0153u v");
}

TEST(CommandText, ItemTestsTheListNotTheText) {
  Nodes n;
  // One argument that prints nothing still makes the list non-empty, so the "- " mark is left out
  // and only the line feed remains.
  EXPECT_EQ(showMorvane(*n.command("\\item", n.list({n.empty("")}))), U"\n");
}

TEST(CommandText, DingKeyHoldsTheBlanksOfItsArguments) {
  Nodes n;
  EXPECT_EQ(showMorvane(*n.command("\\ding", n.list({n.digit("6"), n.digit("5")}))), U"A");
  // The argument's blank becomes part of the key. " 65" has no entry, so the key is printed as it
  // stands, space included, where "65" alone would give "A".
  EXPECT_EQ(showMorvane(*n.command("\\ding", n.list({n.digit("65", " ")}))), U" 65");
}

TEST(CommandText, DingInTheMiddleOfTheOutput) {
  Nodes n;
  const NodeList line = n.list({n.token("a"), n.command("\\ding", n.list({n.digit("6"), n.digit("5")}), " "),
                                n.command("\\ding", n.list({n.digit("3")}), " "), n.token("b")});
  // Each command's own blank is printed ahead of the looked-up text and is not part of the key.
  // "65" is therefore found and gives " A", while "3" has no entry and gives " 3".
  EXPECT_EQ(showMorvane(*n.root(line)), U"a A 3b");
}

// Arguments that a rule drops are never rendered: an alltt node, which has no
// text, changes nothing there.
TEST(CommandText, DroppedArgumentsAreNotRendered) {
  Nodes n;
  const NodeList arguments = n.list({n.textNode(TexKind::VerbatimAllTT, "x"), n.token("k")});
  EXPECT_EQ(showMorvane(*n.command("\\cite", arguments)), U"_CITE_");
  EXPECT_EQ(showMorvane(*n.command("\\url", arguments)), U"_URL_k");
  EXPECT_EQ(showMorvane(*n.command("\\section", arguments)), U"\nk\n");
}

TEST(CommandText, ArgumentsFollowingAsSiblingsRenderOnTheirOwn) {
  Nodes n;
  const NodeList line = n.list({n.token("d"), n.command("\\cite", {}, " "), n.braces(n.word("k")), n.symbol(".")});
  // With an empty argument list the command prints its placeholder only. The braces are an
  // ordinary sibling, so the key inside them does appear, unlike a key parsed as an argument.
  EXPECT_EQ(showMorvane(*n.root(line)), U"d _CITE_k.");
  EXPECT_EQ(showMorvane(*n.root(n.list({n.command("\\cite"), n.command("\\cite", {}, " ")}))), U"_CITE_ _CITE_");
}

// What a formula's end test reads off a command without rendering it must be
// the rendered text, for every name the tables list and for names they don't.
TEST(PrintsItsBlankAlone, AgreesWithTheRenderedText) {
  std::vector<std::u32string> names = {U"{", U"\\foo", U"\\L", U"\\@", U"\\LETalpha", U"alpha", U"\\"};
  for (const auto run : {runOneCommands(), runTwoCommands()})
    for (const NamedCommand& command : run) names.emplace_back(command.name);
  for (TextView name : mathSymbolCommands()) names.emplace_back(name);
  for (TextView name : fontSwitchNames()) names.push_back(U"\\" + std::u32string(name));
  for (const TextSymbol& pair : textSymbolPairs()) names.push_back(U"\\" + std::u32string(pair.name));
  Nodes n;
  std::size_t alone = 0;
  for (const std::u32string& name : names) {
    SCOPED_TRACE(latin1(name));
    // Runs each name without and with an argument, because a font switch or a math command prints
    // its blank alone only as long as it has nothing to print after it.
    for (const NodeList arguments : {NodeList{}, n.list({n.token("a")})}) {
      const auto& command = n.command(latin1(name), arguments, " \n ")->as<TexCommand>();
      // Only a yes is checked against the rendering. Names for which a no is required are listed
      // further down, since this loop would skip them.
      if (!printsItsBlankAlone(command)) continue;
      ++alone;
      // The blank " \n " is reduced to one space, so any further character would show that the
      // predicate was wrong.
      EXPECT_EQ(showMorvane(command), U" ");
    }
  }
  // Keeps the loop from passing without checking anything, as it would if the predicate said no to
  // all names. The count is of name and argument pairs, so one name can add two.
  EXPECT_GT(alone, 100u);
  for (const char* name : {"\\alpha", "\\Huge", "\\foo", "{"})
    EXPECT_TRUE(printsItsBlankAlone(n.command(name)->as<TexCommand>())) << name;
  for (const char* name : {"\\textless", "\\section", "\\L", "\\LETfoo", "\\noindent"})
    EXPECT_FALSE(printsItsBlankAlone(n.command(name)->as<TexCommand>())) << name;
  // The same name answers yes without arguments above; the argument would be printed after the
  // blank, so the answer has to change.
  EXPECT_FALSE(printsItsBlankAlone(n.command("\\alpha", n.list({n.token("a")}))->as<TexCommand>()));
}

//=== the name runs ===//

TEST(CommandNames, RunsHoldTheirNamesInOrder) {
  // The sizes and the names at fixed places depend on the whole table. Adding or removing a name
  // means updating them, and also the family counts below if the name belongs to one of those
  // families.
  ASSERT_EQ(runOneCommands().size(), 24u);
  ASSERT_EQ(runTwoCommands().size(), 249u);
  EXPECT_EQ(runOneCommands().front().name, U"\\\n");
  EXPECT_EQ(runOneCommands()[14].name, U"\\break");
  EXPECT_EQ(runOneCommands().back().name, U"\\~");
  EXPECT_EQ(runTwoCommands().front().name, U"\\ACMV");
  EXPECT_EQ(runTwoCommands().back().name, U"\\xout");
  std::size_t citations = 0, references = 0, argumentText = 0;
  for (const auto runs : {runOneCommands(), runTwoCommands()}) {
    for (const NamedCommand& c : runs) {
      citations += c.text == U"_CITE_" ? 1 : 0;
      references += c.text == U"_REF_" ? 1 : 0;
      // Commands that print their arguments are counted together with the accents, since both
      // rules end in argument text.
      argumentText += c.rule == CommandRule::ArgumentText || c.rule == CommandRule::Accent ? 1 : 0;
    }
  }
  // The citation family holds the biblatex forms (and their starred names) as
  // well; `\tt` is a font switch, no reference; the accents that Latin-1 holds
  // on letters keep their place among the argument-text commands.
  EXPECT_EQ(citations, 94u);
  EXPECT_EQ(references, 44u);
  EXPECT_EQ(argumentText, 78u);
}

TEST(IsRendererCommandName, TrueExactlyForTheNamedCommands) {
  // The name is compared whole, with its backslash and any star, so "\cite*" counts as a name of
  // its own.
  for (TextView name : {U"\\fbox", U"\\vtop", U"\\item", U"\\\n", U"\\~", U"\\b", U"\\xch", U"\\ding",
                        U"\\textsubscript", U"\\chapter", U"\\mbox", U"\\cite*", U"\\noindent"})
    EXPECT_TRUE(isRendererCommandName(name)) << latin1(name);
  // Having a printed text is not enough: "\L" and "\Huge" are handled by other rules and are not
  // in the runs. A different case, a missing backslash, a lone backslash and an empty name must
  // all be refused.
  for (TextView name : {U"\\rotatebox", U"\\parbox", U"\\alpha", U"\\Huge", U"\\textdegree", U"\\L", U"\\Cite",
                        U"\\foo", U"fbox", U"\\", U""})
    EXPECT_FALSE(isRendererCommandName(name)) << latin1(name);
}

}  // namespace
}  // namespace morvane::render
