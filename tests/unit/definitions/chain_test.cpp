// The definition commands and macro expansion at work in whole documents. The
// command dispatch is replaced by a stand-in that has its macro branch and the
// definition levels (starred calls to \def) with their tentative flags, and
// otherwise takes a command without arguments; cases whose output needs more
// of the chain are not here.
#include <gtest/gtest.h>

#include <string>

#include "definitions/def_commands.hpp"
#include "definitions/newcommand_commands.hpp"
#include "harness.hpp"
#include "level_runner.hpp"
#include "macros/expand_macro.hpp"
#include "pipeline/conversion.hpp"
#include "pipeline/text_passes.hpp"

namespace morvane::definitions {
namespace {

// One step of the chain: a definition reader, and whether its reply goes through tentative before
// the dispatch decides if the search ends.
struct ChainLevel {
  test::Level read;
  bool tentative;
};
// The order matters, because the first reader that succeeds or keeps a consumed failure ends the
// search. A starred name such as \x* is offered to the starred-call reader before the other
// definition readers see it.
constexpr ChainLevel kLevels[] = {
    {starredMacroCommand, false}, {catcodeCommand, true},         {letCommand, true}, {newcommandCommand, true},
    {renewcommandCommand, false}, {newenvironmentCommand, false}, {defCommand, false}};

// A command with a macro meaning is expanded first. If the expansion fails, the same command falls
// through to the definition readers, and in the end it is accepted as a plain command.
Reply<const Tex*> standInDispatch(const Cursor& afterName, Env& env, Mode mode, Point start, const Tex* command) {
  const auto& c = command->as<TexCommand>();
  const Tex* meaning = afterName.state.macroState.find(c.commandName.view());
  if (macros::isMacroMeaning(meaning)) {
    auto expansion = macros::expandMacro(afterName, env, Mode::Def, meaning);
    if (expansion.ok) {
      // The expansion is put in front of the remaining input and an empty node is returned, so the
      // macro's text is what gets read next. The blank text before the call is handed over with
      // it.
      const Cursor next = macros::insertExpansion(expansion.next, env, c.blankBefore, expansion.value);
      return succeed(next, emptyNode(), expansion.consumed, expansion.error);
    }
  }
  const CommandContext context = commandContext(*command, start, mode);
  for (const ChainLevel& level : kLevels) {
    auto r = level.read(afterName, env, context);
    // This has to come before the test below: a \let that fails late, as in \let\a=b, reports
    // consumed input and would otherwise end the loop with its failure.
    if (level.tentative) r = tentative(r);
    if (r.ok || r.consumed) return r;
  }
  // The command itself becomes the node. Reading goes on right behind its name, so whatever
  // follows is treated as ordinary text.
  return succeed(afterName, command, false, env.noError(afterName));
}

/// The program's output for `document`, or "stop: " and the fatal message.
std::string convert(std::string_view document) {
  const std::u32string normalised = pipeline::removeDSpaces2(pipeline::replaceTBeforeParsing(test::chars(document)));
  Arena arena;
  Env env(arena);
  Grammar grammar = pipeline::morvaneGrammar();
  // The dispatch is swapped in a local grammar, so other conversions keep their own. The
  // environment holds a pointer to this grammar, which therefore has to live until reading is
  // done.
  grammar.commandDispatch = &standInDispatch;
  env.grammar = &grammar;
  try {
    const Tex* tree = pipeline::readExpr("t", normalised, env);
    // A finished document ends in a line feed and a stopped one does not, so an expected string
    // also tells which way the run ended.
    return latin1(pipeline::renderTree(tree)) + "\n";
  } catch (const Fatal& stop) {
    return std::string("stop: ") + stop.what();
  }
}

struct DocumentCase {
  const char* name;
  std::string document;
  std::string output;
};
void PrintTo(const DocumentCase& c, std::ostream* os) { *os << c.name; }
class Documents : public testing::TestWithParam<DocumentCase> {};

TEST_P(Documents, ConvertWithTheirOwnMacros) { EXPECT_EQ(convert(GetParam().document), GetParam().output); }

// Compared whole with the result of convert, prefix included, so the wording and spelling must
// equal the thrown message character for character.
const std::string kIndexTooLarge = "stop: Index too large. Probaly, an error in the deffinition of the macro!!!";
const std::string kTooMany = "stop: Too many macro expansions. Probably a recursive definition.";

// In delimiter_word the first "e" of "xeyend" begins the delimiter but "y" breaks it off, so #1 is
// "xey". In blank_delimiter the blank before the body brace is dropped, which leaves #1
// undelimited: it takes the single letter "a" and "b cd" follows. In let_of_a_self_call the macro
// is never used afterwards; \let itself reads \a expanding and runs into the bound.
INSTANTIATE_TEST_SUITE_P(
    Def, Documents,
    testing::Values(
        DocumentCase{"parameters_in_order", "\\def\\a#1#2{#2#1}\\a xy", "yx\n"},
        DocumentCase{"delimiter_word", "\\def\\till#1end{(#1)}\\till xeyend", "(xey)\n"},
        DocumentCase{"delimited_pair", "\\def\\pair(#1,#2){#2-#1}\\pair(ab,c)", "c-ab\n"},
        DocumentCase{"blank_delimiter", "\\def\\sw#1 {(#1)}\\sw ab cd", "(a)b cd\n"},
        DocumentCase{"blank_before_a_parameter_is_absorbed", "\\def\\x#1 #2{[#1][#2]}\\x ab cd", "[a][b] cd\n"},
        DocumentCase{"single_line_end_in_a_parameter_text", "\\def\\a#1\nx{(#1)}\\a b\nxc", "(b)c\n"},
        DocumentCase{"more_empty_arguments_than_parameters", "\\def\\x#1.#2.{#3}{\\x}a", "a\n"},
        DocumentCase{"reference_past_the_arguments", "\\def\\x#1.#2.{#3}\\x a.b.", kIndexTooLarge},
        DocumentCase{"reference_zero", "\\def\\y{#0}\\y", kIndexTooLarge},
        DocumentCase{"self_call", "\\def\\recur{\\recur}\\recur", kTooMany},
        DocumentCase{"let_of_a_self_call", "\\def\\a{\\a}\\let\\b\\a", kTooMany},
        DocumentCase{"misnumbered", "\\def\\a#2{x}", "stop: \\def arguments should be numbered consequtively !!!!"},
        DocumentCase{"definition_leaves_its_blank", "a \\def\\b{x}b", "a b\n"}),
    test::caseName);

// In count_wraps the count is 2 to the 64 plus 1, which wraps to 1, so \x takes "a" as its one
// argument. In huge_count_before_a_group_end the closing brace comes before any argument, and the
// body is still put out.
INSTANTIATE_TEST_SUITE_P(
    Newcommand, Documents,
    testing::Values(
        DocumentCase{"arguments", "\\newcommand{\\p}[2]{(#1/#2)}\\p a{bc}", "(a/bc)\n"},
        DocumentCase{"single_line_end_before_an_argument", "\\newcommand{\\p}[2]{(#1/#2)}\\p a\nb", "(a/ b)\n"},
        DocumentCase{"optional_argument", "\\newcommand{\\g}[2][G]{#1-#2}\\g{a} \\g[b]{c}", "G-a b-c\n"},
        DocumentCase{"count_wraps", "\\newcommand{\\x}[18446744073709551617]{(#1)}\\x a", "(a)\n"},
        DocumentCase{"huge_count_before_a_group_end", "\\newcommand{\\many}[99999999999]{x}{\\many}", "x\n"},
        DocumentCase{"reference_zero", "\\newcommand{\\x}{a#0}\\x", kIndexTooLarge},
        DocumentCase{"growing_self_call", "\\newcommand{\\grow}{x\\grow}\\grow", kTooMany},
        DocumentCase{"renewcommand_replaces", "\\newcommand{\\a}{x}\\renewcommand{\\a}{y}\\a", "y\n"},
        DocumentCase{"protected_name_keeps_its_meaning", "\\newcommand{\\emph}{x}\\emph{y}", "y\n"},
        DocumentCase{"macro_call_expands_only_later_uses", "\\newcommand{\\a}{\\b}\\newcommand{\\b}{c}\\a", "c\n"}),
    test::caseName);

// In let_binds_a_marker \dst prints nothing, not "xyz", because it is bound to a marker command
// instead of the text of \src. In starred_call_takes_the_star the star becomes the argument,
// giving "<*>", and {g} is left as a plain group.
INSTANTIATE_TEST_SUITE_P(
    LetAndStar, Documents,
    testing::Values(DocumentCase{"let_binds_a_marker", "\\newcommand{\\src}{xyz}\\let\\dst\\src.\\dst", ".\n"},
                    DocumentCase{"starred_call_takes_the_star", "\\newcommand{\\s}[1]{<#1>}\\s*{g}", "<*>g\n"},
                    DocumentCase{"starred_call_without_arguments", "\\newcommand{\\x}{y}\\x*", "y*\n"},
                    DocumentCase{"starred_register_name", "a\\parindent* b", "a b\n"},
                    DocumentCase{"catcode", "a\\catcode`\\@=11",
                                 "stop: \\catcode's are not supported!!!! Please remove them."}),
    test::caseName);

TEST(Documents, ManyCallsStayWithinTheBound) {
  // Twice as many calls as the rewrite bound allows in a row: each call's name
  // is read from the document, which starts the count afresh.
  std::string document = "\\newcommand{\\x}{y}";
  // The blank ends the command name and is not printed, so the expected output is an unbroken run
  // of "y".
  for (int i = 0; i < 200000; ++i) document += "\\x ";
  EXPECT_EQ(convert(document), std::string(200000, 'y') + "\n");
}

TEST(Documents, UnclosedBracesInArgumentsAreReadOnce) {
  // Each unclosed brace is tried as a group and then read as a brace symbol;
  // remembered failures keep this linear instead of doubling per brace.
  for (const char* definition : {"\\def\\a#1.{(#1)}\\a ", "\\newcommand{\\a}[1]{(#1)}\\a"}) {
    // No brace is ever closed, so each attempt to read a group fails. Doubling per brace would
    // mean about 2 to the 40 readings, and the test would not finish.
    const std::string out = convert(std::string(definition) + std::string(40, '{') + "x.");
    // Just the survival of the text and the absence of a fatal stop are checked; how the braces
    // are printed is left open.
    EXPECT_NE(out.find('x'), std::string::npos) << out;
    EXPECT_EQ(out.find("stop:"), std::string::npos) << out;
  }
}

}  // namespace
}  // namespace morvane::definitions
