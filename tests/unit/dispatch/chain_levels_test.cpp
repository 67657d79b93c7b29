// Every level of the keyword chain with one command that it takes: the whole
// chain must decide the command as the level alone does, and a name of a
// keyword level must belong to that level only.
#include <gtest/gtest.h>

#include <string>

#include "dispatch/keyword_chain.hpp"
#include "dispatch_fixture.hpp"
#include "macros/control_sequence.hpp"
#include "print_level.hpp"
#include "scan/char_readers.hpp"

namespace morvane::dispatch::test {
namespace {

// Pairs a level with an input that this level is expected to take. The input runs on after the
// command where it matters how much is read, because the unread rest is part of the comparison.
struct LevelCase {
  Level level;
  std::string input;  // begins with the command; the stand-in macros \x, \e, \one and \r are defined
  // Text mode unless a row says otherwise; the PlainCommand row asks for Math.
  Mode mode = Mode::Tex;
};
void PrintTo(const LevelCase& c, std::ostream* os) { *os << chainLevel(c.level).alternative << ": " << c.input; }

// Everything is held as an owned string, because the harness that the nodes and name views come
// from is local to run and gone when the outcome is used.
struct Outcome {
  bool ok = false;
  bool consumed = false;
  std::string tree;
  std::string rest;
  std::string fatal;    // the message of a fatal stop
  std::u32string name;  // the command's name without its backslash
};

/// Runs level `level` alone (or the whole chain when `level` is None) on the
/// command at the start of the case's input, as the dispatch hands it over.
Outcome run(const LevelCase& c, Level level, bool errorsOn) {
  // A fresh harness for each run keeps definitions made by one run, such as those of \def or
  // \newcommand, out of the next.
  morvane::test::Harness h(c.input, errorsOn);
  h.env.grammar = &realGrammar();
  const Cursor at = withMacros(h.start(), h.env);
  // The name is read first, since both a level and the chain start behind it and get it through
  // the context.
  auto command = macros::defControlSequenceItem(at, h.env);
  EXPECT_TRUE(command.ok) << c.input;
  // Without a command node there is nothing to hand over. The default outcome has neither ok nor a
  // fatal message, so the test that asked for it fails as well.
  if (!command.ok) return {};
  const auto& node = command.value->as<TexCommand>();
  // Carries the name twice, once whole and once without its first character, the backslash, which
  // is the form keywordLevelOf is asked with later.
  const CommandContext context{c.mode,           at.point(),        node.commandName, node.commandName.view().substr(1),
                               node.blankBefore, &kDispatchServices};
  Outcome out;
  out.name = std::u32string(context.name);
  Reply<const Tex*> r;
  // A fatal stop is an expected outcome for some commands. It leaves ok, consumed, tree and rest
  // at their defaults, so two stopped runs compare equal when their messages do.
  try {
    r = level == Level::None
            ? commandAlternatives(command.next, h.env, context, scan::emptyFailure(command.next, h.env).error)
            : chainLevel(level).read(command.next, h.env, context);
  } catch (const Fatal& stop) {
    out.fatal = stop.what();
    return out;
  }
  out.ok = r.ok;
  out.consumed = r.consumed;
  // A failed reply has no node to print, so tree and rest stay empty and consumed is what remains
  // to compare.
  if (r.ok) {
    showTexNode(0, *r.value, out.tree);
    out.rest = morvane::test::Harness::rest(r.next);
  }
  return out;
}

class ChainLevel : public testing::TestWithParam<LevelCase> {};

// The level alone sets the standard, and the whole chain is then measured against it. If an
// earlier level in the chain took the command, the tree, the rest or the message would be expected
// to differ.
TEST_P(ChainLevel, TakesItsOwnCommand) {
  const LevelCase& c = GetParam();
  const auto& level = chainLevel(c.level);
  ASSERT_NE(level.read, nullptr) << level.alternative << " has no reader";
  // A level takes a command by yielding its node or by stopping the run.
  const Outcome alone = run(c, c.level, true);
  ASSERT_TRUE(alone.ok || !alone.fatal.empty()) << level.alternative << " does not take " << c.input;
  // A level tested by names must be found from the command's name. For the other levels the lookup
  // must give None, otherwise a keyword level would claim a command that belongs to them.
  EXPECT_EQ(keywordLevelOf(alone.name), level.test == EntryTest::Names ? c.level : Level::None);
  // The level ran with error recording on; the chain must reach the same outcome with it on and
  // off, so recording may not influence what is parsed.
  for (bool errorsOn : {true, false}) {
    const Outcome chain = run(c, Level::None, errorsOn);
    EXPECT_EQ(chain.ok, alone.ok) << c.input;
    EXPECT_EQ(chain.fatal, alone.fatal) << c.input;
    EXPECT_EQ(chain.tree, alone.tree) << c.input;
    EXPECT_EQ(chain.rest, alone.rest) << c.input;
    EXPECT_EQ(chain.consumed, alone.consumed) << c.input;
  }
}

// Rows stand in the order of the chain, which EveryLevelHasOneRow checks. A level is not decided
// by the name alone: \foo occurs twice, before a value in Tex mode for ValueFallback and before a
// group in Math mode for PlainCommand.
const LevelCase kLevelCases[] = {
    {Level::StarredMacro, "\\x* y"},
    {Level::Catcode, "\\catcode`\\@=11 x"},
    {Level::Let, "\\let\\a\\b x"},
    {Level::Newcommand, "\\newcommand{\\a}{b} x"},
    {Level::Renewcommand, "\\renewcommand{\\x}{b} y"},
    {Level::Newenvironment, "\\newenvironment{e}{a}{b} x"},
    {Level::Def, "\\def\\a{b} x"},
    {Level::Par, "\\par x"},
    {Level::CountRegister, "\\count255=7 x"},
    {Level::DimenRegister, "\\dimen0=3pt x"},
    {Level::IgnoredPrefix, "\\global x"},
    {Level::Advance, "\\advance\\parindent by 3pt x"},
    {Level::Multiply, "\\multiply\\parindent by 2 x"},
    {Level::Definecolor, "\\definecolor{c}{rgb}{1,0,0} x"},
    {Level::Color, "\\color{red} x"},
    {Level::Textcolor, "\\textcolor{blue}{b} x"},
    {Level::Fcolorbox, "\\fcolorbox{red}{blue}{b} x"},
    {Level::Setlength, "\\setlength{\\parindent}{0pt} x"},
    {Level::Newcount, "\\newcount\\c x"},
    {Level::Newdimen, "\\newdimen\\d x"},
    {Level::Newskip, "\\newskip\\s x"},
    {Level::Newtoks, "\\newtoks\\t x"},
    {Level::Urldef, "\\urldef{\\u}\\url{x} y"},
    {Level::LineBreak, "\\\\[2pt] x"},
    {Level::Rule, "\\rule{1pt}{2pt} x"},
    {Level::Vrule, "\\hrule height 2pt x"},
    {Level::Ensuremath, "\\ensuremath{x} y"},
    {Level::Ifthenelse, "\\ifthenelse{a}{b}{c} x"},
    {Level::Ifcase, "\\ifcase 1 a\\or b\\fi x"},
    {Level::Iffalse, "\\iffalse a\\fi x"},
    {Level::Ifnextchar, "\\@ifnextchar[{a}{b} x"},
    {Level::Ifstar, "\\@ifstar{a}{b} x"},
    {Level::Ifmmode, "\\ifmmode a\\else b\\fi x"},
    {Level::Ifnum, "\\ifnum 7>3 a\\fi x"},
    {Level::Ifx, "\\ifx\\a\\b x\\fi y"},
    {Level::Iftrue, "\\iftrue a\\fi x"},
    {Level::Newbox, "\\newbox\\b x"},
    {Level::BoxRegister, "\\box0 x"},
    {Level::Setbox, "\\setbox0=\\hbox{x} y"},
    {Level::Font, "\\font\\x=cmr10 b"},
    {Level::Newarrow, "\\newarrow{To}----> x"},
    {Level::Vskip, "\\vskip 3pt plus 1fil x"},
    {Level::Hspace, "\\hspace{1cm} x"},
    {Level::Qbezier, "\\qbezier(0 ,0)(5 ,10)(10 ,0) x"},
    {Level::Line, "\\line(1 ,0){10} x"},
    {Level::Circle, "\\circle{5} x"},
    {Level::Makebox, "\\makebox[1cm]{x} y"},
    {Level::Framebox, "\\framebox[1cm][l]{x} y"},
    {Level::Raisebox, "\\raisebox{1pt}{x} y"},
    {Level::Resizebox, "\\resizebox{!}{1cm}{x} y"},
    {Level::Scalebox, "\\scalebox{2}{x} y"},
    {Level::Pbox, "\\pbox{3cm}{x} y"},
    {Level::Parbox, "\\parbox{5cm}{x} y"},
    {Level::Kern, "\\kern 3pt x"},
    {Level::Label, "\\label{x} y"},
    {Level::Titleformat, "\\titleformat{\\section}{\\bfseries}{\\thesection}{1em}{} x"},
    {Level::TitleformatStar, "\\titleformat*{\\section}{\\bfseries}\n\nx"},
    {Level::Titlespacing, "\\titlespacing*{\\section}{0pt}{12pt}{6pt} x"},
    {Level::Input, "\\input{f} x"},
    {Level::Tikzstyle, "\\tikzstyle{n}=[draw] x"},
    {Level::TextSymbol, "\\ss x"},
    {Level::Char, "\\char65 x"},
    {Level::ValueFallback, "\\foo 3pt x"},
    {Level::BoxCommand, "\\hbox to 3cm{x} y"},
    {Level::PlainCommand, "\\foo{x}", Mode::Math},
    {Level::TableCommand, "\\textbf{x} y"},
};

// Names each test after its level's alternative. GoogleTest needs these names to be unique and
// made of letters, digits and underscores, so a new alternative has to keep to that.
INSTANTIATE_TEST_SUITE_P(Levels, ChainLevel, testing::ValuesIn(kLevelCases),
                         [](const auto& p) { return std::string(chainLevel(p.param.level).alternative); });

TEST(ChainLevel, EveryLevelHasOneRow) {
  // Stops on a size mismatch, so that the loop below does not ask for a level past the end of the
  // chain. A level added to the chain without a row is caught here.
  ASSERT_EQ(std::size(kLevelCases), keywordChain().size());
  for (std::size_t i = 0; i < std::size(kLevelCases); ++i) EXPECT_EQ(kLevelCases[i].level, levelAt(i));
}

}  // namespace
}  // namespace morvane::dispatch::test
