// Every level of the keyword chain with one command that it takes: the whole
// chain must decide the command as the level alone does, and a name of a
// keyword level must belong to that level only.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dispatch/keyword_chain.hpp"
#include "dispatch_fixture.hpp"
#include "macros/control_sequence.hpp"
#include "scan/char_readers.hpp"

namespace morvane::dispatch::test {
namespace {

// Levels whose readers are not there yet: their rows are not
// checked yet. A level listed here that has its reader fails the test, so
// the list shrinks as the readers arrive; once they all have, it is {}.
const std::vector<int> kWaitingLevels = {};

bool waiting(int level) { return std::ranges::find(kWaitingLevels, level) != kWaitingLevels.end(); }

struct LevelCase {
  int level;
  std::string input;  // begins with the command; the stand-in macros \x, \e, \one and \r are defined
  Mode mode = Mode::Tex;
};
void PrintTo(const LevelCase& c, std::ostream* os) { *os << "level " << c.level << ": " << c.input; }

struct Outcome {
  bool ok = false;
  bool consumed = false;
  std::string tree;
  std::string rest;
  std::string fatal;  // the message of a fatal stop
  std::u32string name;  // the command's name without its backslash
};

/// Runs level `level` alone (or the whole chain when `level` is 0) on the
/// command at the start of the case's input, as the dispatch hands it over.
Outcome run(const LevelCase& c, int level, bool errorsOn) {
  morvane::test::Harness h(c.input, errorsOn);
  h.env.grammar = &realGrammar();
  const Cursor at = withMacros(h.start(), h.env);
  auto command = macros::defControlSequenceItem(at, h.env);
  EXPECT_TRUE(command.ok) << c.input;
  if (!command.ok) return {};
  const auto& node = command.value->as<TexCommand>();
  const CommandContext context{c.mode,           at.point(),         node.commandName,
                               node.commandName.view().substr(1), node.blankBefore, &kDispatchServices};
  Outcome out;
  out.name = std::u32string(context.name);
  Reply<const Tex*> r;
  try {
    r = level == 0 ? commandAlternatives(command.next, h.env, context, scan::emptyFailure(command.next, h.env).error)
                   : keywordChain()[level - 1].read(command.next, h.env, context);
  } catch (const Fatal& stop) {
    out.fatal = stop.what();
    return out;
  }
  out.ok = r.ok;
  out.consumed = r.consumed;
  if (r.ok) {
    showTexNode(0, *r.value, out.tree);
    out.rest = morvane::test::Harness::rest(r.next);
  }
  return out;
}

class ChainLevel : public testing::TestWithParam<LevelCase> {};

TEST_P(ChainLevel, TakesItsOwnCommand) {
  const LevelCase& c = GetParam();
  const auto& level = keywordChain()[c.level - 1];
  if (waiting(c.level)) {
    ASSERT_EQ(level.read, nullptr) << "level " << c.level << " has its reader: take it off the waiting list";
    GTEST_SKIP() << "level " << c.level << " waits for its reader";
  }
  ASSERT_NE(level.read, nullptr) << "level " << c.level << " has no reader";
  // A level takes a command by yielding its node or by stopping the run.
  const Outcome alone = run(c, c.level, true);
  ASSERT_TRUE(alone.ok || !alone.fatal.empty()) << "level " << c.level << " does not take " << c.input;
  EXPECT_EQ(keywordLevelOf(alone.name), level.test == EntryTest::Names ? c.level : 0);
  for (bool errorsOn : {true, false}) {
    const Outcome chain = run(c, 0, errorsOn);
    EXPECT_EQ(chain.ok, alone.ok) << c.input;
    EXPECT_EQ(chain.fatal, alone.fatal) << c.input;
    EXPECT_EQ(chain.tree, alone.tree) << c.input;
    EXPECT_EQ(chain.rest, alone.rest) << c.input;
    EXPECT_EQ(chain.consumed, alone.consumed) << c.input;
  }
}

const LevelCase kLevelCases[] = {
    {1, "\\x* y"},
    {2, "\\catcode`\\@=11 x"},
    {3, "\\let\\a\\b x"},
    {4, "\\newcommand{\\a}{b} x"},
    {5, "\\renewcommand{\\x}{b} y"},
    {6, "\\newenvironment{e}{a}{b} x"},
    {7, "\\def\\a{b} x"},
    {8, "\\par x"},
    {9, "\\count255=7 x"},
    {10, "\\dimen0=3pt x"},
    {11, "\\global x"},
    {12, "\\advance\\parindent by 3pt x"},
    {13, "\\multiply\\parindent by 2 x"},
    {14, "\\definecolor{c}{rgb}{1,0,0} x"},
    {15, "\\color{red} x"},
    {16, "\\textcolor{blue}{b} x"},
    {17, "\\fcolorbox{red}{blue}{b} x"},
    {18, "\\setlength{\\parindent}{0pt} x"},
    {19, "\\newcount\\c x"},
    {20, "\\newdimen\\d x"},
    {21, "\\newskip\\s x"},
    {22, "\\newtoks\\t x"},
    {23, "\\urldef{\\u}\\url{x} y"},
    {24, "\\\\[2pt] x"},
    {25, "\\rule{1pt}{2pt} x"},
    {26, "\\hrule height 2pt x"},
    {27, "\\ensuremath{x} y"},
    {28, "\\ifthenelse{a}{b}{c} x"},
    {29, "\\ifcase 1 a\\or b\\fi x"},
    {30, "\\iffalse a\\fi x"},
    {31, "\\@ifnextchar[{a}{b} x"},
    {32, "\\@ifstar{a}{b} x"},
    {33, "\\ifmmode a\\else b\\fi x"},
    {34, "\\ifnum 7>3 a\\fi x"},
    {35, "\\ifx\\a\\b x\\fi y"},
    {36, "\\iftrue a\\fi x"},
    {37, "\\newbox\\b x"},
    {38, "\\box0 x"},
    {39, "\\setbox0=\\hbox{x} y"},
    {40, "\\font\\x=cmr10 b"},
    {41, "\\newarrow{To}----> x"},
    {42, "\\vskip 3pt plus 1fil x"},
    {43, "\\hspace{1cm} x"},
    {44, "\\qbezier(0 ,0)(5 ,10)(10 ,0) x"},
    {45, "\\line(1 ,0){10} x"},
    {46, "\\circle{5} x"},
    {47, "\\makebox[1cm]{x} y"},
    {48, "\\framebox[1cm][l]{x} y"},
    {49, "\\raisebox{1pt}{x} y"},
    {50, "\\resizebox{!}{1cm}{x} y"},
    {51, "\\scalebox{2}{x} y"},
    {52, "\\pbox{3cm}{x} y"},
    {53, "\\parbox{5cm}{x} y"},
    {54, "\\kern 3pt x"},
    {55, "\\label{x} y"},
    {56, "\\titleformat{\\section}{\\bfseries}{\\thesection}{1em}{} x"},
    {57, "\\titleformat*{\\section}{\\bfseries}\n\nx"},
    {58, "\\titlespacing*{\\section}{0pt}{12pt}{6pt} x"},
    {59, "\\input{f} x"},
    {60, "\\tikzstyle{n}=[draw] x"},
    {61, "\\ss x"},
    {62, "\\char65 x"},
    {63, "\\foo 3pt x"},
    {64, "\\hbox to 3cm{x} y"},
    {65, "\\foo{x}", Mode::Math},
    {66, "\\textbf{x} y"},
};

INSTANTIATE_TEST_SUITE_P(Levels, ChainLevel, testing::ValuesIn(kLevelCases),
                         [](const auto& p) { return "level" + std::to_string(p.param.level); });

TEST(ChainLevel, EveryLevelHasOneRow) {
  ASSERT_EQ(std::size(kLevelCases), keywordChain().size());
  for (std::size_t i = 0; i < std::size(kLevelCases); ++i) EXPECT_EQ(kLevelCases[i].level, static_cast<int>(i + 1));
}

}  // namespace
}  // namespace morvane::dispatch::test
