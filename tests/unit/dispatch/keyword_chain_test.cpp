/*
 * Checks the ordered chain of levels that may take a command from three sides: the table with its
 * lookups, the one level that owns a name, and what comes out when a command runs through the
 * dispatch. The parameterized suites keep their inputs as rows. Dispatched and HandedBack share
 * one path: set the grammar, read the control sequence, then dispatch from the cursor behind the
 * name with the value just read. The first records errors so that messages can be counted; the
 * second leaves them off and looks into the argument memo instead.
 */
#include "dispatch/keyword_chain.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "dispatch_fixture.hpp"
#include "macros/control_sequence.hpp"
#include "parser/memo_kinds.hpp"
#include "print_level.hpp"

namespace morvane::dispatch::test {
namespace {

TEST(KeywordChain, HasItsLevelsInOrder) {
  const auto chain = keywordChain();
  // The error tests below depend on this size: 65 failing levels plus the initial error make 66
  // messages, and the 64 levels ahead of the plain command plus the initial error make 65. Adding
  // or removing a level moves those counts as well.
  ASSERT_EQ(chain.size(), 66u);
  std::vector<Level> tentative;
  for (std::size_t i = 0; i < chain.size(); ++i) {
    EXPECT_EQ(chain[i].level, levelAt(i));
    // Compares addresses, not contents: the lookup must return the very entry of the table, so
    // this fails if either function hands out a copy.
    EXPECT_EQ(&chainLevel(chain[i].level), &chain[i]);
    // Collected in chain order, so the comparison after the loop checks both which levels are
    // tentative and how they follow each other.
    if (chain[i].tentative) tentative.push_back(chain[i].level);
  }
  EXPECT_EQ(tentative, (std::vector<Level>{Level::Catcode, Level::Let, Level::Newcommand, Level::BoxCommand,
                                           Level::PlainCommand, Level::TableCommand}));
  EXPECT_EQ(chain.front().alternative, "starredMacroCommand");
  EXPECT_EQ(chainLevel(Level::Par).alternative, "parCommand");
  EXPECT_EQ(chainLevel(Level::TextSymbol).alternative, "textSymbolCommand");
  EXPECT_EQ(chainLevel(Level::Char).alternative, "charCommand");
  EXPECT_EQ(chainLevel(Level::ValueFallback).alternative, "valueCommandFallback");
  EXPECT_EQ(chainLevel(Level::BoxCommand).alternative, "boxCommandAlternative");
  EXPECT_EQ(chainLevel(Level::PlainCommand).alternative, "plainCommand");
  EXPECT_EQ(chain.back().alternative, "tableCommand");
  std::size_t middle = 0;  // the levels from \color to \hspace
  // Both ends are included. The sum changes when a name enters or leaves this stretch, but not
  // when it moves between two levels inside it.
  for (std::size_t i = placeOf(Level::Color); i <= placeOf(Level::Hspace); ++i) middle += chain[i].names.size();
  EXPECT_EQ(middle, 69u);
}

struct OwnerCase {
  const char* name;
  std::u32string command;  // without its backslash
  // Level::None is the expected answer for a name that no level lists, the empty name included.
  Level level;
};
// GoogleTest finds this overload through the argument's namespace and prints the case name in
// place of the raw bytes of the struct.
void PrintTo(const OwnerCase& c, std::ostream* os) { *os << c.name; }
class KeywordOwner : public testing::TestWithParam<OwnerCase> {};

// The name is matched whole, with its star and its case: "newcommand*" belongs to Newcommand,
// while "hspac", "Rule" and "rule*" have no level.
TEST_P(KeywordOwner, IsTheOneLevelOfTheName) { EXPECT_EQ(keywordLevelOf(GetParam().command), GetParam().level); }

// Near misses stand beside the real names: "hrulefill" must land in Hspace although it begins like
// "hrule", and "boxed" must not be taken for a box register. GoogleTest needs the generated test
// names to be unique and made of letters, digits and underscores, so the case names keep to that.
INSTANTIATE_TEST_SUITE_P(
    Names, KeywordOwner,
    testing::Values(
        OwnerCase{"catcode", U"catcode", Level::Catcode},
        OwnerCase{"providecommand", U"providecommand", Level::Newcommand},
        OwnerCase{"starred_newcommand", U"newcommand*", Level::Newcommand},
        OwnerCase{"robust", U"DeclareRobustCommand", Level::Newcommand},
        OwnerCase{"renewenvironment_star", U"renewenvironment*", Level::Newenvironment},
        OwnerCase{"xdef", U"xdef", Level::Def}, OwnerCase{"par", U"par", Level::Par},
        OwnerCase{"language", U"language", Level::CountRegister}, OwnerCase{"muskip", U"muskip", Level::DimenRegister},
        OwnerCase{"obeylines", U"obeylines", Level::IgnoredPrefix}, OwnerCase{"divide", U"divide", Level::Multiply},
        OwnerCase{"pagecolor", U"pagecolor", Level::Color}, OwnerCase{"colorbox", U"colorbox", Level::Textcolor},
        OwnerCase{"addtolength", U"addtolength", Level::Setlength},
        OwnerCase{"newlength", U"newlength", Level::Newdimen}, OwnerCase{"newmuskip", U"newmuskip", Level::Newskip},
        OwnerCase{"line_break", U"\\", Level::LineBreak}, OwnerCase{"hrule", U"hrule", Level::Vrule},
        OwnerCase{"ensuremath", U"ensuremath", Level::Ensuremath},
        OwnerCase{"ifnextchar", U"@ifnextchar", Level::Ifnextchar}, OwnerCase{"ifmmode", U"ifmmode", Level::Ifmmode},
        OwnerCase{"vspace_star", U"vspace*", Level::Vskip}, OwnerCase{"addvspace", U"addvspace", Level::Vskip},
        OwnerCase{"hfilll_star", U"hfilll*", Level::Hspace}, OwnerCase{"hss", U"hss", Level::Hspace},
        OwnerCase{"spaceskip", U"spaceskip", Level::Hspace},
        OwnerCase{"hrulefill_is_no_rule", U"hrulefill", Level::Hspace}, OwnerCase{"line_star", U"line*", Level::Line},
        OwnerCase{"circle_star", U"circle*", Level::Circle}, OwnerCase{"parbox", U"parbox", Level::Parbox},
        OwnerCase{"titleformat_star", U"titleformat*", Level::TitleformatStar},
        OwnerCase{"titlespacing_star", U"titlespacing*", Level::Titlespacing}, OwnerCase{"char", U"char", Level::Char},
        OwnerCase{"boxed_is_no_box_register", U"boxed", Level::None}, OwnerCase{"fbox", U"fbox", Level::None},
        OwnerCase{"case_counts", U"Rule", Level::None}, OwnerCase{"starred_form_of_its_own", U"rule*", Level::None},
        OwnerCase{"prefix_only", U"hspac", Level::None}, OwnerCase{"empty", U"", Level::None}),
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
  // Success alone does not tell which level took the command; that part rests on the comparison
  // made inside elements.
  EXPECT_TRUE(p.ok);
}
// The same name can stand in two rows: "\foo 3pt x" and "\foo{x}[y] z" differ only in what follows
// it, so these rows cover choices that the name alone cannot settle.
INSTANTIATE_TEST_SUITE_P(
    Commands, TakingLevel,
    testing::Values(TakenCase{"definition_before_the_tested_levels", "\\newcommand*{\\a}{b}\\a x"},
                    TakenCase{"paragraph", "\\par x"}, TakenCase{"count", "\\count12 x"},
                    TakenCase{"language_without_number", "\\language x"}, TakenCase{"dimen", "\\dimen 3pt x"},
                    TakenCase{"prefix", "\\global x"}, TakenCase{"advance", "\\advance\\q by 1 x"},
                    TakenCase{"divide", "\\divide\\q by 2 x"}, TakenCase{"setlength", "\\setlength{\\q}{1pt} x"},
                    TakenCase{"newcount", "\\newcount\\q x"}, TakenCase{"urldef", "\\urldef\\q\\url{y} x"},
                    TakenCase{"ensuremath", "\\ensuremath{x} y"}, TakenCase{"box", "\\makebox[1cm]{x} y"},
                    TakenCase{"text_symbol", "\\ss x"}, TakenCase{"char_after_the_text_symbols", "\\char65 x"},
                    TakenCase{"value", "\\foo 3pt x"}, TakenCase{"box_name", "\\fbox{x} y"},
                    TakenCase{"table", "\\textbf{x} y"}, TakenCase{"definecolor", "\\definecolor{a}{rgb}{1} y"},
                    TakenCase{"color", "\\color[rgb]{1} y"}, TakenCase{"textcolor", "\\textcolor{r}{x} y"},
                    TakenCase{"fcolorbox", "\\fcolorbox{r}{g}{x} y"}, TakenCase{"line_break", "\\\\[2pt] y"},
                    TakenCase{"rule", "\\rule[1pt]{1pt}{2pt} y"}, TakenCase{"hrule", "\\hrule width 1pt y"},
                    TakenCase{"newbox", "\\newbox\\x y"}, TakenCase{"box_register", "\\box0 y"},
                    TakenCase{"setbox", "\\setbox0=\\hbox{x} y"}, TakenCase{"font", "\\font\\x=cmr10 scaled 1200 y"},
                    TakenCase{"newarrow", "\\newarrow{a}{b}{c}{d}{e}{f} y"}, TakenCase{"vspace", "\\vspace{1pt} y"},
                    TakenCase{"hspace", "\\hspace{1pt} y"}, TakenCase{"pbox", "\\pbox{1cm}{x} y"},
                    TakenCase{"parbox", "\\parbox{1cm}{x} y"}, TakenCase{"unknown", "\\foo{x}[y] z"}),
    morvane::test::caseName);

// The layout levels: each takes its command whole. Those whose command leaves
// no text stand the blanks before the command in its place; a paragraph box
// gives its text group those blanks in front of its own.
struct LevelCase {
  const char* name;
  std::string input;
  // The last string of a printed node holds the blanks in front of it. For " \rule{1pt}{2pt}y" the
  // tree is TexEmpty " " and the unread rest is "y".
  std::string tree;
  std::string rest;
};
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }
class LayoutLevel : public testing::TestWithParam<LevelCase> {};
TEST_P(LayoutLevel, TakesItsCommandWhole) {
  const auto p = oneElement(GetParam().input, Mode::Tex);
  // Stops here on a failed reading, so that the reader's error is shown and not a mismatch of
  // trees.
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(p.tree, GetParam().tree);
  EXPECT_EQ(p.rest, GetParam().rest);
}
const std::string kBlank = R"~(TexEmpty " ")~";
const std::string kGroupX = R"~(TexBraces "{" "}" [TexToken "x" ""] " ")~";
// A few rows differ from the plain pattern. \vspace leaves a paragraph break, "\n\n", where the
// others leave the blank; \fcolorbox comes out as \colorbox with its text group alone; \font also
// swallows the blank after the font name, while \vrule and \newbox leave theirs in the rest.
INSTANTIATE_TEST_SUITE_P(
    Levels, LayoutLevel,
    testing::Values(
        LevelCase{"definecolor", " \\definecolor{a}{rgb}{1}y", kBlank, "y"},
        LevelCase{"color", " \\color{red}y", kBlank, "y"},
        LevelCase{"textcolor", " \\textcolor{red}{x}y",
                  R"~(TexCommand "\\textcolor" [TexBraces "{" "}" [TexToken "x" ""] ""] " ")~", "y"},
        LevelCase{"fcolorbox", " \\fcolorbox{r}{g}{x}y",
                  R"~(TexCommand "\\colorbox" [TexBraces "{" "}" [TexToken "x" ""] ""] " ")~", "y"},
        LevelCase{"line_break", " \\\\[2pt]y", R"~(TexCommand "\\\\" [TexDimention "[2pt]" ""] " ")~", "y"},
        LevelCase{"rule", " \\rule{1pt}{2pt}y", kBlank, "y"}, LevelCase{"vrule", " \\vrule width 1pt y", kBlank, " y"},
        LevelCase{"newbox", " \\newbox\\b y", kBlank, " y"}, LevelCase{"box", " \\box0y", kBlank, "y"},
        LevelCase{"setbox", " \\setbox0=\\hbox{x}y", kBlank, "y"}, LevelCase{"font", " \\font\\f=cmr10 y", kBlank, "y"},
        LevelCase{"newarrow", " \\newarrow{a}{b}{c}{d}{e}{f}y", kBlank, "y"},
        LevelCase{"vspace", " \\vspace{1pt}y", R"~(TexEmpty "\n\n")~", "y"},
        LevelCase{"hspace", " \\hspace{1pt}y", kBlank, "y"}, LevelCase{"pbox", " \\pbox{1cm}{x}y", kGroupX, "y"},
        LevelCase{"parbox", " \\parbox{1cm}{x}y", kGroupX, "y"},
        LevelCase{"no_blank_leaves_nothing", "\\rule{1pt}{2pt}y", R"~(TexEmpty "")~", "y"}),
    morvane::test::caseName);

/// Dispatches the command at the start of `input` with errors recorded.
struct Dispatched {
  // Held as a member so that the environment lives as long as the reply and can still resolve its
  // error into messages.
  morvane::test::Harness h;
  Reply<const Tex*> reply;
  std::vector<ErrorMessage> messages;
  Dispatched(std::string_view input, Mode mode) : h(input, morvane::test::kRecordErrors) {
    // Has to be set before the dispatch, which reaches the grammar through the environment.
    h.env.grammar = &dispatchGrammar();
    // The dispatch starts behind the name, so "consumed" in the tests below speaks of the text
    // after the command: for "\textbf" nothing is left there, and the reply cannot have consumed
    // anything.
    auto command = macros::defControlSequenceItem(h.start(), h.env);
    reply = commandDispatchWith(command.next, h.env, mode, {1, 1}, command.value, kStandIns);
    messages = h.env.errors.messages(reply.error);
  }
  // Counts the unbroken run of empty messages at the front. It stops at the first entry with text
  // or of another kind, so an empty message further back does not count.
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
  // "\textbf" fills columns 1 to 7, so column 8 is the place right behind the name, where all the
  // joined failures stand.
  EXPECT_EQ(d.reply.error.at, (Point{1, 8}));
  EXPECT_EQ(d.leadingEmptyMessages(), 66u);
  EXPECT_GT(d.messages.size(), 66u);
}

TEST(ChainError, ASuccessWithoutConsumingCarriesTheErrorsBeforeIt) {
  Dispatched d("\\foo", Mode::Math);
  EXPECT_TRUE(d.reply.ok);
  EXPECT_FALSE(d.reply.consumed);
  EXPECT_EQ(d.reply.error.at, (Point{1, 5}));
  EXPECT_EQ(d.leadingEmptyMessages(), 65u);  // the initial error and the levels before the plain command
  // Equal to the leading run, so the level that succeeded added no message of its own.
  EXPECT_EQ(d.messages.size(), 65u);
}

TEST(ChainError, AFartherFailureWins) {
  // \char's reader fails at the end, after " =": its error outlives the
  // success of the table fallback, which consumes nothing.
  Dispatched d("\\char =", Mode::Tex);
  EXPECT_TRUE(d.reply.ok);
  EXPECT_FALSE(d.reply.consumed);
  // The name ends before column 6 and the input before column 8. The error at 8 replaces the empty
  // messages gathered at 6, which is why none of them is left to count.
  EXPECT_EQ(d.reply.error.at, (Point{1, 8}));
  EXPECT_EQ(d.leadingEmptyMessages(), 0u);
}

TEST(ChainError, AFailedValueReadingIsTheInitialError) {
  // The register branch fails at the "x" and hands its error to the chain.
  Dispatched d("\\parindent=x", Mode::Tex);
  EXPECT_TRUE(d.reply.ok);
  // Guards the access to the first message below.
  ASSERT_FALSE(d.messages.empty());
  EXPECT_EQ(d.messages[0].text, "value");
  // "\parindent" takes ten columns and "=" the eleventh, so the "x" stands at column 12.
  EXPECT_EQ(d.reply.error.at, (Point{1, 12}));
}

// A level that reads a group and then fails (a colour command without its
// text group) leaves the group to the levels after it: the generic reading
// of the command's arguments takes the very reply the failed level read.
struct HandedBack {
  morvane::test::Harness h;
  // Kept because the argument memo is keyed by place: the first group begins here, and a lookup
  // from another cursor would not find it.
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
  // The lookup must use the kind, place and depth under which the group was stored, or it finds
  // nothing.
  const Reply<const Tex*>* kept = d.h.env.arguments.find(parser::memo::kGroupArgTex, d.afterName, 0, d.h.env.depth);
  ASSERT_NE(kept, nullptr);
  // Equal pointers show that the argument is the node the colour level had read; a second reading
  // would have made another node, even if it printed the same.
  EXPECT_EQ(command.commandArguments[0], kept->value);
}

TEST(ChainArguments, AGroupWhoseReadingRewroteTheInputIsReadAgain) {
  HandedBack d("\\textcolor{\\x}!");  // \x expands: the reading counts towards the rewrite bound
  ASSERT_TRUE(d.reply.ok);
  // No reply may be kept here: handing it on would spare the later levels an expansion that has to
  // be counted.
  EXPECT_EQ(d.h.env.arguments.find(parser::memo::kGroupArgTex, d.afterName, 0, d.h.env.depth), nullptr);
}

}  // namespace
}  // namespace morvane::dispatch::test
