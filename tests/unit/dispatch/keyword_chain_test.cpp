#include "dispatch/keyword_chain.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "dispatch_fixture.hpp"
#include "macros/control_sequence.hpp"

namespace morvane::dispatch::test {
namespace {

TEST(KeywordChain, HasItsLevelsInOrder) {
  const auto chain = keywordChain();
  ASSERT_EQ(chain.size(), 66u);
  std::vector<int> tentative;
  for (std::size_t i = 0; i < chain.size(); ++i)
    if (chain[i].tentative) tentative.push_back(static_cast<int>(i + 1));
  EXPECT_EQ(tentative, (std::vector<int>{2, 3, 4, 64, 65, 66}));
  EXPECT_EQ(chain[0].alternative, "starredMacroCommand");
  EXPECT_EQ(chain[7].alternative, "parCommand");
  EXPECT_EQ(chain[60].alternative, "textSymbolCommand");
  EXPECT_EQ(chain[61].alternative, "charCommand");
  EXPECT_EQ(chain[62].alternative, "valueCommandFallback");
  EXPECT_EQ(chain[63].alternative, "boxCommandAlternative");
  EXPECT_EQ(chain[64].alternative, "plainCommand");
  EXPECT_EQ(chain[65].alternative, "tableCommand");
  std::size_t middle = 0;  // levels 15 to 43
  for (std::size_t i = 14; i < 43; ++i) middle += chain[i].names.size();
  EXPECT_EQ(middle, 69u);
}

struct OwnerCase {
  const char* name;
  std::u32string command;  // without its backslash
  int level;               // 0: no keyword level
};
void PrintTo(const OwnerCase& c, std::ostream* os) { *os << c.name; }
class KeywordOwner : public testing::TestWithParam<OwnerCase> {};

TEST_P(KeywordOwner, IsTheOneLevelOfTheName) { EXPECT_EQ(keywordLevelOf(GetParam().command), GetParam().level); }

INSTANTIATE_TEST_SUITE_P(
    Names, KeywordOwner,
    testing::Values(OwnerCase{"catcode", U"catcode", 2}, OwnerCase{"providecommand", U"providecommand", 4},
                    OwnerCase{"starred_newcommand", U"newcommand*", 4}, OwnerCase{"robust", U"DeclareRobustCommand", 4},
                    OwnerCase{"renewenvironment_star", U"renewenvironment*", 6}, OwnerCase{"xdef", U"xdef", 7},
                    OwnerCase{"par", U"par", 8}, OwnerCase{"language", U"language", 9},
                    OwnerCase{"muskip", U"muskip", 10}, OwnerCase{"obeylines", U"obeylines", 11},
                    OwnerCase{"divide", U"divide", 13}, OwnerCase{"pagecolor", U"pagecolor", 15},
                    OwnerCase{"colorbox", U"colorbox", 16}, OwnerCase{"addtolength", U"addtolength", 18},
                    OwnerCase{"newlength", U"newlength", 20}, OwnerCase{"newmuskip", U"newmuskip", 21},
                    OwnerCase{"line_break", U"\\", 24}, OwnerCase{"hrule", U"hrule", 26},
                    OwnerCase{"ensuremath", U"ensuremath", 27}, OwnerCase{"ifnextchar", U"@ifnextchar", 31},
                    OwnerCase{"ifmmode", U"ifmmode", 33}, OwnerCase{"vspace_star", U"vspace*", 42},
                    OwnerCase{"addvspace", U"addvspace", 42}, OwnerCase{"hfilll_star", U"hfilll*", 43},
                    OwnerCase{"hss", U"hss", 43}, OwnerCase{"spaceskip", U"spaceskip", 43},
                    OwnerCase{"hrulefill_is_no_rule", U"hrulefill", 43}, OwnerCase{"line_star", U"line*", 45},
                    OwnerCase{"circle_star", U"circle*", 46}, OwnerCase{"parbox", U"parbox", 53},
                    OwnerCase{"titleformat_star", U"titleformat*", 57}, OwnerCase{"titlespacing_star", U"titlespacing*", 58},
                    OwnerCase{"char", U"char", 62}, OwnerCase{"boxed_is_no_box_register", U"boxed", 0},
                    OwnerCase{"fbox", U"fbox", 0}, OwnerCase{"case_counts", U"Rule", 0},
                    OwnerCase{"starred_form_of_its_own", U"rule*", 0}, OwnerCase{"prefix_only", U"hspac", 0},
                    OwnerCase{"empty", U"", 0}),
    morvane::test::caseName);

// Without errors only a command's own keyword level and the tested levels are
// visited: the level that takes each command must be the one that takes it
// when every level is tried.
struct TakenCase {
  const char* name;
  std::string input;
};
void PrintTo(const TakenCase& c, std::ostream* os) { *os << c.name; }
class TakingLevel : public testing::TestWithParam<TakenCase> {};
TEST_P(TakingLevel, IsTheSameInBothErrorModes) {
  const auto p = elements(GetParam().input, Mode::Tex);  // compares the two modes
  EXPECT_TRUE(p.ok);
}
INSTANTIATE_TEST_SUITE_P(
    Commands, TakingLevel,
    testing::Values(TakenCase{"definition_before_the_tested_levels", "\\newcommand*{\\a}{b}\\a x"},
                    TakenCase{"paragraph", "\\par x"}, TakenCase{"count", "\\count12 x"},
                    TakenCase{"language_without_number", "\\language x"}, TakenCase{"dimen", "\\dimen 3pt x"},
                    TakenCase{"prefix", "\\global x"}, TakenCase{"advance", "\\advance\\q by 1 x"},
                    TakenCase{"divide", "\\divide\\q by 2 x"}, TakenCase{"setlength", "\\setlength{\\q}{1pt} x"},
                    TakenCase{"newcount", "\\newcount\\q x"}, TakenCase{"urldef", "\\urldef\\q\\url{y} x"},
                    TakenCase{"ensuremath", "\\ensuremath{x} y"},
                    TakenCase{"box", "\\makebox[1cm]{x} y"}, TakenCase{"text_symbol", "\\ss x"},
                    TakenCase{"char_after_the_text_symbols", "\\char65 x"}, TakenCase{"value", "\\foo 3pt x"},
                    TakenCase{"box_name", "\\fbox{x} y"}, TakenCase{"table", "\\textbf{x} y"},
                    TakenCase{"definecolor", "\\definecolor{a}{rgb}{1} y"},
                    TakenCase{"color", "\\color[rgb]{1} y"},
                    TakenCase{"textcolor", "\\textcolor{r}{x} y"},
                    TakenCase{"fcolorbox", "\\fcolorbox{r}{g}{x} y"},
                    TakenCase{"line_break", "\\\\[2pt] y"},
                    TakenCase{"rule", "\\rule[1pt]{1pt}{2pt} y"},
                    TakenCase{"hrule", "\\hrule width 1pt y"},
                    TakenCase{"newbox", "\\newbox\\x y"},
                    TakenCase{"box_register", "\\box0 y"},
                    TakenCase{"setbox", "\\setbox0=\\hbox{x} y"},
                    TakenCase{"font", "\\font\\x=cmr10 scaled 1200 y"},
                    TakenCase{"newarrow", "\\newarrow{a}{b}{c}{d}{e}{f} y"},
                    TakenCase{"vspace", "\\vspace{1pt} y"},
                    TakenCase{"hspace", "\\hspace{1pt} y"},
                    TakenCase{"pbox", "\\pbox{1cm}{x} y"},
                    TakenCase{"parbox", "\\parbox{1cm}{x} y"},
                    TakenCase{"unknown", "\\foo{x}[y] z"}),
    morvane::test::caseName);

// The layout levels: each takes its command whole. Those whose command leaves
// no text stand the blanks before the command in its place; a paragraph box
// gives its text group those blanks in front of its own.
struct LevelCase {
  const char* name;
  std::string input;
  std::string tree;
  std::string rest;
};
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }
class LayoutLevel : public testing::TestWithParam<LevelCase> {};
TEST_P(LayoutLevel, TakesItsCommandWhole) {
  const auto p = oneElement(GetParam().input, Mode::Tex);
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(p.tree, GetParam().tree);
  EXPECT_EQ(p.rest, GetParam().rest);
}
const std::string kBlank = R"~(TexEmpty " ")~";
const std::string kGroupX = R"~(TexBraces "{" "}" [TexToken "x" ""] " ")~";
INSTANTIATE_TEST_SUITE_P(
    Levels, LayoutLevel,
    testing::Values(LevelCase{"definecolor_14", " \\definecolor{a}{rgb}{1}y", kBlank, "y"},
                    LevelCase{"color_15", " \\color{red}y", kBlank, "y"},
                    LevelCase{"textcolor_16", " \\textcolor{red}{x}y",
                              R"~(TexCommand "\\textcolor" [TexBraces "{" "}" [TexToken "x" ""] ""] " ")~", "y"},
                    LevelCase{"fcolorbox_17", " \\fcolorbox{r}{g}{x}y",
                              R"~(TexCommand "\\colorbox" [TexBraces "{" "}" [TexToken "x" ""] ""] " ")~", "y"},
                    LevelCase{"line_break_24", " \\\\[2pt]y",
                              R"~(TexCommand "\\\\" [TexDimention "[2pt]" ""] " ")~", "y"},
                    LevelCase{"rule_25", " \\rule{1pt}{2pt}y", kBlank, "y"},
                    LevelCase{"vrule_26", " \\vrule width 1pt y", kBlank, " y"},
                    LevelCase{"newbox_37", " \\newbox\\b y", kBlank, " y"},
                    LevelCase{"box_38", " \\box0y", kBlank, "y"},
                    LevelCase{"setbox_39", " \\setbox0=\\hbox{x}y", kBlank, "y"},
                    LevelCase{"font_40", " \\font\\f=cmr10 y", kBlank, "y"},
                    LevelCase{"newarrow_41", " \\newarrow{a}{b}{c}{d}{e}{f}y", kBlank, "y"},
                    LevelCase{"vspace_42", " \\vspace{1pt}y", R"~(TexEmpty "\n\n")~", "y"},
                    LevelCase{"hspace_43", " \\hspace{1pt}y", kBlank, "y"},
                    LevelCase{"pbox_52", " \\pbox{1cm}{x}y", kGroupX, "y"},
                    LevelCase{"parbox_53", " \\parbox{1cm}{x}y", kGroupX, "y"},
                    LevelCase{"no_blank_leaves_nothing", "\\rule{1pt}{2pt}y", R"~(TexEmpty "")~", "y"}),
    morvane::test::caseName);

/// Dispatches the command at the start of `input` with errors recorded.
struct Dispatched {
  morvane::test::Harness h;
  Reply<const Tex*> reply;
  std::vector<ErrorMessage> messages;
  Dispatched(std::string_view input, Mode mode) : h(input) {
    h.env.grammar = &dispatchGrammar();
    auto command = macros::defControlSequenceItem(h.start(), h.env);
    reply = commandDispatchWith(command.next, h.env, mode, {1, 1}, command.value, kStandIns);
    messages = h.env.errors.messages(reply.error);
  }
  std::size_t leadingEmptyMessages() const {
    std::size_t n = 0;
    while (n < messages.size() && messages[n].kind == MessageKind::Message && messages[n].text.empty()) ++n;
    return n;
  }
};

TEST(ChainError, EveryLevelFailingAtTheStartJoinsInChainOrder) {
  // The initial error and the 65 levels whose test fails come first, the
  // failure of the table fallback's element reader last.
  Dispatched d("\\textbf", Mode::Tex);
  EXPECT_FALSE(d.reply.ok);
  EXPECT_FALSE(d.reply.consumed);
  EXPECT_EQ(d.reply.error.at, (Point{1, 8}));
  EXPECT_EQ(d.leadingEmptyMessages(), 66u);
  EXPECT_GT(d.messages.size(), 66u);
}

TEST(ChainError, ASuccessWithoutConsumingCarriesTheErrorsBeforeIt) {
  Dispatched d("\\foo", Mode::Math);
  EXPECT_TRUE(d.reply.ok);
  EXPECT_FALSE(d.reply.consumed);
  EXPECT_EQ(d.reply.error.at, (Point{1, 5}));
  EXPECT_EQ(d.leadingEmptyMessages(), 65u);  // the initial error and levels 1 to 64
  EXPECT_EQ(d.messages.size(), 65u);
}

TEST(ChainError, AFartherFailureWins) {
  // \char's reader fails at the end, after " =": its error outlives the
  // success of the table fallback, which consumes nothing.
  Dispatched d("\\char =", Mode::Tex);
  EXPECT_TRUE(d.reply.ok);
  EXPECT_FALSE(d.reply.consumed);
  EXPECT_EQ(d.reply.error.at, (Point{1, 8}));
  EXPECT_EQ(d.leadingEmptyMessages(), 0u);
}

TEST(ChainError, AFailedValueReadingIsTheInitialError) {
  // The register branch fails at the "x" and hands its error to the chain.
  Dispatched d("\\parindent=x", Mode::Tex);
  EXPECT_TRUE(d.reply.ok);
  ASSERT_FALSE(d.messages.empty());
  EXPECT_EQ(d.messages[0].text, "value");
  EXPECT_EQ(d.reply.error.at, (Point{1, 12}));
}


// A level that reads a group and then fails (a colour command without its
// text group) leaves the group to the levels after it: the generic reading
// of the command's arguments takes the very reply the failed level read.
struct HandedBack {
  morvane::test::Harness h;
  Cursor afterName;
  Reply<const Tex*> reply;
  explicit HandedBack(std::string_view input) : h(input, false) {
    h.env.grammar = &dispatchGrammar();
    const Cursor start = withMacros(h.start(), h.env);
    auto command = macros::defControlSequenceItem(start, h.env);
    afterName = command.next;
    reply = commandDispatchWith(afterName, h.env, Mode::Tex, {1, 1}, command.value, kStandIns);
  }
};

TEST(ChainArguments, AGroupAFailedLevelReadIsHandedToTheNextLevels) {
  HandedBack d("\\textcolor{red}!");
  ASSERT_TRUE(d.reply.ok);
  const auto& command = d.reply.value->as<TexCommand>();
  ASSERT_EQ(command.commandArguments.size(), 1u);
  const Reply<const Tex*>* kept = d.h.env.arguments.find(MemoReader::GroupArgTex, d.afterName, 0, d.h.env.depth);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(command.commandArguments[0], kept->value);
}

TEST(ChainArguments, AGroupWhoseReadingRewroteTheInputIsReadAgain) {
  HandedBack d("\\textcolor{\\x}!");  // \x expands: the reading counts towards the rewrite bound
  ASSERT_TRUE(d.reply.ok);
  EXPECT_EQ(d.h.env.arguments.find(MemoReader::GroupArgTex, d.afterName, 0, d.h.env.depth), nullptr);
}

}  // namespace
}  // namespace morvane::dispatch::test
