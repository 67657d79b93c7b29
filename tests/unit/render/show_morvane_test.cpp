/*
 * Checks what rendering a syntax tree prints, from single nodes up to lists, formulas and plain
 * runs of characters. The table cases build a node in a Nodes fixture, render it with showMorvane
 * and compare the result with literal text. Further down, showMorvane on one node becomes the
 * reference: renderNodeList and appendPlainText must give the same characters as rendering the
 * nodes one after another into a TextOut. The mark that a formula keeps after its placeholder is
 * also tested directly through formulaEndPunctuation, which borrows a TextOut as scratch and must
 * leave its text as it was.
 */
#include "render/show_morvane.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "generated_text.hpp"
#include "harness.hpp"
#include "model/chars.hpp"
#include "nodes.hpp"

namespace morvane::render {
namespace {

using test::Nodes;

// A case holds a recipe and not a node: make is a plain function pointer, so its lambda can
// capture nothing and has to build from the Nodes it is given. The node therefore comes into being
// inside the running test and not while the case table is set up.
struct NodeCase {
  const char* name;
  const Tex* (*make)(Nodes&);
  std::string text;
};
// GoogleTest finds this overload by argument-dependent lookup and shows the case's name in its
// messages. It has to stay in the namespace of the type, or the test would fall back to a dump of
// the object.
void PrintTo(const NodeCase& c, std::ostream* os) { *os << c.name; }

class ShowMorvane : public testing::TestWithParam<NodeCase> {};
TEST_P(ShowMorvane, RendersTheNode) {
  // The fixture is declared first and lives to the end of the body, since the node made from it is
  // read through a reference during rendering.
  Nodes n;
  EXPECT_EQ(latin1(showMorvane(*GetParam().make(n))), GetParam().text);
}

// A lone brace or ampersand loses its character but keeps its blank, while "{{" and "&&" print
// whole: only a text that is exactly that one character is hidden. Blanks are cleaned on the way,
// so the ampersand with "\n" before it prints one space, and a paragraph with four line feeds
// prints one line feed.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ShowMorvane,
    testing::Values(
        NodeCase{"token", [](Nodes& n) { return n.token("a", " "); }, " a"},
        NodeCase{"token_brace_prints_its_blank", [](Nodes& n) { return n.token("{", " "); }, " "},
        NodeCase{"token_closing_brace", [](Nodes& n) { return n.token("}", " "); }, " "},
        NodeCase{"token_two_braces", [](Nodes& n) { return n.token("{{"); }, "{{"},
        NodeCase{"symbol_ampersand", [](Nodes& n) { return n.symbol("&", "\n"); }, " "},
        NodeCase{"symbol_two_ampersands", [](Nodes& n) { return n.symbol("&&", " "); }, " &&"},
        NodeCase{"symbol_bar", [](Nodes& n) { return n.symbol("|"); }, "|"},
        NodeCase{"digit", [](Nodes& n) { return n.digit("7"); }, "7"},
        NodeCase{"comment_prints_its_blank", [](Nodes& n) { return n.textNode(TexKind::Comment, "%x", " "); }, " "},
        NodeCase{"dimention_hides_its_text", [](Nodes& n) { return n.textNode(TexKind::Dimention, "3pt", " "); }, " "},
        NodeCase{"space_hides_its_text", [](Nodes& n) { return n.textNode(TexKind::Space, "x", " "); }, " "},
        NodeCase{"par_is_one_line_feed", [](Nodes& n) { return n.textNode(TexKind::Par, "\\par", "\n\n\n\n"); }, "\n"},
        NodeCase{"verbatim_as_read", [](Nodes& n) { return n.textNode(TexKind::Verbatim, " a\tb ", "%c\n"); },
                 " a\tb "},
        NodeCase{"listing_placeholder", [](Nodes& n) { return n.textNode(TexKind::VerbatimListing, "int x;", ""); },
                 "_LISTING_\n"},
        NodeCase{"alltt_prints_nothing", [](Nodes& n) { return n.textNode(TexKind::VerbatimAllTT, "x", " "); }, ""},
        NodeCase{"new_environment_prints_nothing",
                 [](Nodes& n) {
                   // The definition has a body and a space as its last text, so the empty result
                   // shows that both are dropped. This differs from a comment or a lone brace,
                   // which hide their text but still print the blank before them.
                   return makeNewEnvironment(n.arena, kEmptyPoint, kEmptyPoint, n.text("e"), 0, {},
                                             n.list({n.token("x")}), {}, n.text(" "));
                 },
                 ""},
        NodeCase{"def_prints_nothing",
                 [](Nodes& n) {
                   return makeDef(n.arena, kEmptyPoint, kEmptyPoint, n.command("\\m"), {}, n.list({n.token("x")}),
                                  n.text(" "));
                 },
                 ""},
        NodeCase{"new_command_prints_nothing",
                 [](Nodes& n) {
                   return makeNewCommand(n.arena, kEmptyPoint, kEmptyPoint, n.command("\\m"), 0, {},
                                         n.list({n.token("x")}), n.text(" "));
                 },
                 ""},
        NodeCase{
            "parameter_prints_nothing",
            [](Nodes& n) { return makeNewCommandArg(n.arena, kEmptyPoint, kEmptyPoint, 1, n.text("#"), n.text(" ")); },
            ""},
        NodeCase{"registry_prints_its_blank",
                 [](Nodes& n) {
                   // Neither the name, the "count" nor the value "12" shows up; what remains is
                   // the final "\n", cleaned to one space.
                   return makeRegistry(n.arena, kEmptyPoint, kEmptyPoint, n.command("\\n"), n.text("count"),
                                       n.empty("12"), n.text("\n"));
                 },
                 " "},
        NodeCase{"empty_cleaned_like_a_blank", [](Nodes& n) { return n.empty("\n\n"); }, " "},
        NodeCase{"empty_without_text", [](Nodes& n) { return n.empty(""); }, ""},
        NodeCase{"empty_keeps_text_after_its_run", [](Nodes& n) { return n.empty(" 1cm"); }, " 1cm"},
        NodeCase{"document_without_contents", [](Nodes& n) { return n.root({}); }, ""},
        NodeCase{"document_joins_its_contents",
                 [](Nodes& n) {
                   // The space in the result belongs to the second token, not to the join: "a",
                   // then " b", then "." give "a b.". Joining adds no separator of its own.
                   return n.root(n.list({n.token("a"), n.token("b", " "), n.symbol(".")}));
                 },
                 "a b."},
        NodeCase{"braces_print_blank_and_contents", [](Nodes& n) { return n.braces(n.word("ab"), " "); }, " ab"},
        NodeCase{"braces_print_longer_delimiters_cleaned",
                 [](Nodes& n) { return n.delimited(TexKind::Braces, n.word("a"), "", "{ %c\n", "\n}"); }, " a "},
        NodeCase{"braces_with_empty_delimiters",
                 [](Nodes& n) { return n.delimited(TexKind::Braces, n.word("a"), "", "", ""); }, "a"},
        NodeCase{"math_letter", [](Nodes& n) { return n.math(n.word("x"), " "); }, " _MATH_"},
        NodeCase{"math_keeps_final_full_stop",
                 [](Nodes& n) {
                   // The content gives way to the placeholder, but the mark that ends it is put
                   // back so that the sentence around the formula keeps its punctuation: " " +
                   // "_MATH_" + ".".
                   return n.math(n.list({n.token("x"), n.symbol(".")}), " ");
                 },
                 " _MATH_."},
        NodeCase{"math_empty", [](Nodes& n) { return n.math({}); }, "_MATH_"},
        NodeCase{"display_without_blank_gets_a_space",
                 [](Nodes& n) {
                   // No blank is given here, yet one space is printed on either side, since a
                   // displayed formula is set apart from the text around it. The mark goes between
                   // the placeholder and the closing space: " " + "_MATHDISP_" + "." + " ".
                   return n.mathDisp(n.list({n.token("x"), n.symbol(".")}));
                 },
                 " _MATHDISP_. "},
        NodeCase{"display_with_blank", [](Nodes& n) { return n.mathDisp(n.word("x"), " "); }, " _MATHDISP_ "},
        NodeCase{"display_with_comment_blank_gets_a_space", [](Nodes& n) { return n.mathDisp(n.word("x"), "%c\n"); },
                 " _MATHDISP_ "},
        NodeCase{"math_with_longer_blank_and_mark",
                 [](Nodes& n) {
                   // The three characters of the blank come out as a single space, so the length
                   // of a blank in the source does not reach the output.
                   return n.math(n.list({n.token("x"), n.symbol(",")}), " ~\n");
                 },
                 " _MATH_,"},
        NodeCase{"display_with_line_feed_blank_and_mark",
                 [](Nodes& n) {
                   // The line feed is cleaned to a space, and that space serves as the leading one
                   // of the display. Adding another would give two spaces before the placeholder.
                   return n.mathDisp(n.list({n.token("x"), n.symbol(";")}), "\n");
                 },
                 " _MATHDISP_; "},
        NodeCase{"formula_inside_formula",
                 [](Nodes& n) {
                   // On its own the inner formula prints "_MATH_,", so the content of the outer
                   // one also ends in a comma. The outer formula keeps that comma and prints a
                   // single placeholder for both levels.
                   return n.math(n.list({n.token("a"), n.math(n.list({n.token("b"), n.symbol(",")}))}));
                 },
                 "_MATH_,"},
        NodeCase{"command_named_brace_prints_its_blank", [](Nodes& n) { return n.command("{", n.word("ab"), " "); },
                 " "},
        NodeCase{"command_with_empty_name_prints_its_blank", [](Nodes& n) { return n.command("", n.word("ab"), " "); },
                 " "}),
    test::caseName);

TEST(ShowMorvane, AppendsToWhatTheTextHolds) {
  Nodes n;
  TextOut out;
  out.push_back(U'x');
  // The output already holds 'x', which has to survive the search for the closing mark; the
  // formula then adds " _MATH_" and ";" behind it.
  showMorvane(*n.math(n.list({n.token("y"), n.symbol(";")}), " "), out);
  EXPECT_EQ(out.str(), U"x _MATH_;");
}

TEST(ShowMorvane, CharactersAboveLatin1PassUnchanged) {
  Nodes n;
  // U+263A has no Latin-1 code, so the token is built from UTF-32 text and the result is compared
  // as UTF-32, without the latin1 helper used elsewhere.
  const Tex* token = texToken(n.arena, kEmptyPoint, kEmptyPoint, Text::copy(U"\u263A", n.arena), Text());
  EXPECT_EQ(showMorvane(*token), U"\u263A");
}

TEST(ShowMorvane, DeepNestingOfBraces) {
  Nodes n;
  const Tex* node = n.token("a");
  // Every turn wraps the node made so far in one more group, so rendering has to go down 5000
  // levels to reach the letter. The groups add no text themselves, which keeps the result at "a";
  // what is tested is that the depth does not exhaust the stack.
  for (int i = 0; i < 5000; ++i) node = n.braces(n.list({node}));
  EXPECT_EQ(latin1(showMorvane(*node)), "a");
}

//=== list loops ===//

TEST(RenderNodeList, JoinsTextsAndTheLineVariantAddsALineFeed) {
  Nodes n;
  const NodeList nodes = n.list({n.token("x"), n.symbol(".")});
  TextOut plain, line, none, noneLine;
  renderNodeList(nodes, plain);
  renderNodeListLine(nodes, line);
  // Empty lists are rendered as well, because the line variant must add its line feed even when
  // there is nothing before it.
  renderNodeList({}, none);
  renderNodeListLine({}, noneLine);
  EXPECT_EQ(plain.str(), U"x.");
  EXPECT_EQ(line.str(), U"x.\n");
  EXPECT_EQ(none.str(), U"");
  EXPECT_EQ(noneLine.str(), U"\n");
}

// A list without accents prints what its nodes print one by one, over more
// one-letter nodes than a list gathers at a time and with the nodes that
// break a run of them (other blanks, longer texts, hidden braces, groups).
TEST(RenderNodeList, PrintsWhatItsNodesPrintOneByOne) {
  Nodes n;
  std::vector<const Tex*> nodes;
  const char* const blanks[] = {"", " ", "\t", "\n", "  ", "~", "%c\n"};
  const TexKind kinds[] = {TexKind::Token, TexKind::Digit, TexKind::Symbol, TexKind::Space, TexKind::Comment};
  const char* const texts[] = {"a", "{", "}", "&", "7", "ab", ""};
  for (int i = 0; i < 400; ++i) {
    // Two steps out of three alternate between no blank and one space, and every third step takes
    // the next of the seven blanks. With the slower divisors for kind and text the combinations
    // keep shifting: i = 6 gives the blank "\t", kind Space and text "{".
    const char* blank = blanks[i % 3 == 0 ? (i / 3) % std::size(blanks) : i % 2];
    nodes.push_back(n.textNode(kinds[(i / 2) % std::size(kinds)], texts[(i / 5) % std::size(texts)], blank));
    // At i = 0, 97, 194, 291 and 388 a group is added too, so that a run of one-letter nodes is
    // cut short and gathering has to start again after it.
    if (i % 97 == 0) nodes.push_back(n.braces(n.word("xy"), " "));
  }
  const NodeList list = NodeList::copy(nodes, n.arena);
  TextOut oneByOne;
  // Both outputs start with the same character, so a list loop that dropped or overwrote text
  // already present would show up as a difference.
  oneByOne.push_back(U'x');
  for (const Tex* node : list) showMorvane(*node, oneByOne);
  TextOut together;
  together.push_back(U'x');
  renderNodeList(list, together);
  EXPECT_EQ(latin1(together.view()), latin1(oneByOne.view()));
  // Two nearly empty texts would also be equal, so the size makes sure that the comparison covered
  // a good amount of output.
  EXPECT_GT(together.size(), 300u);
}

TEST(RenderFirstNodes, RendersOnlyTheFirstNodesThenTheClosingText) {
  Nodes n;
  const NodeList abc = n.word("abc");
  // Each call renders into its own TextOut, so the results below do not build on one another.
  const auto first = [&](NodeList nodes, std::size_t count, TextView closing) {
    TextOut out;
    renderFirstNodes(nodes, count, closing, out);
    return out.str();
  };
  // The count is an upper limit: asking for one node of an empty list, or for five of three,
  // prints what there is and then the closing text, without reading past the end of the list.
  EXPECT_EQ(first({}, 1, U"\n"), U"\n");
  EXPECT_EQ(first(abc, 1, U"\n"), U"a\n");
  EXPECT_EQ(first(abc, 1, U""), U"a");
  EXPECT_EQ(first(abc, 2, U""), U"ab");
  EXPECT_EQ(first(abc, 5, U"\n"), U"abc\n");
}

//=== formula punctuation ===//

struct MarkCase {
  const char* name;
  std::string rendered;  // one token per character
  // Zero stands for "no mark found", so no separate flag is needed.
  char32_t mark;
};
void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

class FormulaEndPunctuation : public testing::TestWithParam<MarkCase> {};
TEST_P(FormulaEndPunctuation, FindsTheMarkBeforeTrailingBlanks) {
  Nodes n;
  TextOut scratch;
  // Text that is already in the scratch must neither count as part of the formula nor be lost. For
  // the empty list the answer has to be 0 although the scratch itself holds letters.
  scratch.append(U"before");
  EXPECT_EQ(formulaEndPunctuation(n.word(GetParam().rendered), scratch), GetParam().mark);
  EXPECT_EQ(scratch.str(), U"before");
}
// Trailing blanks are passed over before the mark is looked for, so "x; \n \n" gives ';', while
// any letter after the mark, as in ". x", gives 0. With a carriage return the next character
// decides: "x.\r" and "x.\r~" give '.', but "x.\r " gives 0.
INSTANTIATE_TEST_SUITE_P(Cases, FormulaEndPunctuation,
                         testing::Values(MarkCase{"empty_list", "", 0}, MarkCase{"full_stop", "x.", U'.'},
                                         MarkCase{"comma_then_space", "x, ", U','},
                                         MarkCase{"colon_then_line_feed", "x:\n", U':'},
                                         MarkCase{"semicolon_then_blanks", "x; \n \n", U';'},
                                         MarkCase{"hyphen", "x-", U'-'}, MarkCase{"full_stop_then_tie", "x.~", U'.'},
                                         MarkCase{"letter_only", "x", 0}, MarkCase{"exclamation_mark", "x!", 0},
                                         MarkCase{"mark_before_a_letter", ". x", 0}, MarkCase{"blanks_only", " \n ", 0},
                                         MarkCase{"carriage_return_after_space_hides_the_mark", "x.\r ", 0},
                                         MarkCase{"tie_absorbs_carriage_return", "x.\r~", U'.'},
                                         MarkCase{"lone_carriage_return_is_a_blank", "x.\r", U'.'}),
                         test::caseName);

// Of all characters that may end a formula, the five marks alone are kept.
TEST(FormulaEndPunctuation, KeepsTheFiveMarksAlone) {
  Nodes n;
  const std::u32string marks = U".,:;-";
  // The loop starts at 1 because 0 is also the answer for "no mark". It runs past U+00FF so that
  // characters sharing their low byte with a mark are tried too, such as U+012E beside '.', which
  // is U+002E.
  for (char32_t c = 1; c < 0x400; ++c) {
    // The letter before it makes the answer for blanks clear: when the last character is a space,
    // it is skipped and 'x' ends the formula, which gives 0.
    const Tex* last =
        makeTextNode(n.arena, TexKind::Symbol, kEmptyPoint, kEmptyPoint, Text::single(c, n.arena), Text());
    TextOut scratch;
    const char32_t expected = marks.find(c) != std::u32string::npos ? c : 0;
    EXPECT_EQ(formulaEndPunctuation(n.list({n.token("x"), last}), scratch), expected) << static_cast<unsigned>(c);
  }
}

}  // namespace
}  // namespace morvane::render

namespace morvane::render {
namespace {

// Each character as the element a run holds it as: a letter, a digit or a
// symbol, after no space or one; then a whole run against its nodes.
TEST(AppendPlainText, PrintsWhatTheNodesPrint) {
  Arena arena;
  const auto node = [&](char32_t c, bool space) {
    // The kind has to follow the character as the run's reader would class it, otherwise the
    // reference would print a node that the run does not stand for.
    const TexKind kind = isLetter(c) ? TexKind::Token : isDigit(c) ? TexKind::Digit : TexKind::Symbol;
    return TexTextNode{{kind}, {1, 1}, {1, 2}, Text::single(c, arena), space ? Text::single(U' ', arena) : Text()};
  };
  for (char32_t c = 0; c < 300; ++c) {
    for (bool space : {false, true}) {
      // One buffer serves both cases: with a space the view covers both characters, without it the
      // view starts one further on and covers c alone.
      const char32_t text[2] = {U' ', c};
      TextOut fast;
      appendPlainText(space ? TextView(text, 2) : TextView(text + 1, 1), fast);
      EXPECT_EQ(fast.str(), showMorvane(node(c, space))) << static_cast<unsigned>(c) << " " << space;
    }
  }
  const std::u32string run = U"a b&c} 1& }x";
  TextOut nodes;
  // A space in the run is no node but the blank before the next character, so the index steps over
  // it: at i = 1 the space is noted and 'b' at 2 becomes the node. This needs a run that does not
  // end in a space or hold two in a row. The three kinds of mark drop out and leave "a bc 1 x".
  for (std::size_t i = 0; i < run.size(); ++i) {
    const bool space = run[i] == U' ';
    if (space) ++i;
    showMorvane(node(run[i], space), nodes);
  }
  TextOut fast;
  fast.append(U"before ");
  appendPlainText(run, fast);
  EXPECT_EQ(fast.str(), U"before " + nodes.str());
}

// Runs are tested many characters at a time: a mark anywhere in a run goes,
// and a character above U+00FF whose low bits are a mark's stays.
TEST(AppendPlainText, RunsLoseTheirMarksWherever) {
  Arena arena;
  const auto node = [&](char32_t c) {
    return TexTextNode{{TexKind::Symbol}, {1, 1}, {1, 2}, Text::single(c, arena), Text()};
  };
  // The lengths lie below, at and above sixteen characters; 40 is two blocks of sixteen with eight
  // left over, so full blocks and a remainder are both covered.
  for (const std::size_t length : {std::size_t{3}, std::size_t{6}, std::size_t{16}, std::size_t{40}}) {
    // The last three have the low bytes 7B, 7D and 26, which are those of '{', '}' and '&'. Code
    // that narrowed characters to a byte before comparing would wrongly drop them.
    for (const char32_t odd : {U'{', U'}', U'&', U'\u017B', U'\u267D', U'\U0001F426'}) {
      for (std::size_t at = 0; at < length; ++at) {
        std::u32string run(length, U'x');
        run[at] = odd;
        TextOut nodes;
        for (const char32_t c : run) showMorvane(node(c), nodes);
        TextOut fast;
        appendPlainText(run, fast);
        EXPECT_EQ(fast.str(), nodes.str()) << length << " " << static_cast<unsigned>(odd) << " at " << at;
      }
    }
  }
}

// Runs of every length up to a few blocks of sixteen, their marks drawn
// anywhere (also where a run's last block overlaps the one before it),
// appended after texts of any length: the run prints what its nodes print.
TEST(AppendPlainText, GeneratedRunsPrintWhatTheirNodesPrint) {
  Arena arena;
  const auto node = [&](char32_t c) {
    return TexTextNode{{TexKind::Symbol}, {1, 1}, {1, 2}, Text::single(c, arena), Text()};
  };
  constexpr char32_t kCharacters[] = {U'a', U'x', U' ', U'{', U'}', U'&', U'\u00E9', U'\u017B', U'\U0001F426'};
  // The seed is the only source of variation, so a failure can be repeated from the seed in its
  // message.
  for (std::uint64_t seed = 1; seed <= 3000; ++seed) {
    test::TextGenerator draw(seed);
    std::u32string run(draw.below(70), U'a');
    // This is a share out of eight and not a number of marks: 0 leaves a run of letters only, and
    // 3 draws about three characters in eight from kCharacters.
    const std::size_t marks = draw.below(4);
    for (char32_t& c : run)
      c = draw.below(8) < marks ? draw.pick(std::span<const char32_t>(kCharacters))
                                : static_cast<char32_t>(U'a' + draw.below(26));
    TextOut fast;
    TextOut nodes;
    // Both outputs get the same number of letters first, so that the run starts at varying places
    // in the output's room.
    for (std::size_t before = draw.below(40); before > 0; --before) {
      fast.push_back(U'b');
      nodes.push_back(U'b');
    }
    for (const char32_t c : run) showMorvane(node(c), nodes);
    appendPlainText(run, fast);
    ASSERT_EQ(fast.str(), nodes.str()) << "seed " << seed << " " << test::shownText(run);
  }
}

}  // namespace
}  // namespace morvane::render
