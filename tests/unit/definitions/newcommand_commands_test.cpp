/*
 * Feeds short definition commands to one reader level at a time and compares what was stored with
 * its expected printed form. A row gives the input, the key to ask about and the outcome;
 * runLevelBoth performs the run, and expectDefinition compares the result, choosing the macro
 * entry or the environment entry. The expected text is assembled by newCommandA and environmentE,
 * so a change in how a definition is printed is followed there. Option brackets have a table of
 * their own, run against both \newcommand and \renewcommand because the two must read them alike.
 */
#include "definitions/newcommand_commands.hpp"

#include <gtest/gtest.h>

#include "level_runner.hpp"

namespace morvane::definitions {
namespace {

using test::runLevelBoth;

// One run of a level and what it must leave behind. When ok is false, meaning and rest are not
// compared, so such rows hold empty strings there. That differs from "none", which demands that a
// successful run left no entry under the key.
struct DefinitionCase {
  const char* name;
  std::string input;  // starts with the command
  // The name to ask about after the run: with its backslash for a macro, as in \a, and as bare
  // text for an environment, as in e.
  const char* key;
  bool ok;
  // Independent of ok: "\newcommand a" fails and still reports consumed input, while
  // "\newcommand{a}{x}" fails without doing so.
  bool consumed;
  std::string meaning;  // printed without positions; "none" for no entry
  std::string rest;
};
// GoogleTest finds this overload through the argument's namespace and prints the row's name in its
// messages instead of the raw object.
void PrintTo(const DefinitionCase& c, std::ostream* os) { *os << c.name; }

// The environment flag picks which of the two printed entries is held against the row's meaning;
// the other checks are the same for macros and environments.
void expectDefinition(test::Level level, const DefinitionCase& c, bool environment = false) {
  const auto out = runLevelBoth(level, c.input, c.key);
  EXPECT_EQ(out.fatal, "");
  EXPECT_EQ(out.ok, c.ok);
  EXPECT_EQ(out.consumed, c.consumed);
  // Both flags are tested because a mismatch has already been reported above, and comparing the
  // texts would then only add noise about a result that is absent or was not expected.
  if (out.ok && c.ok) {
    EXPECT_EQ(environment ? out.environment : out.meaning, c.meaning);
    EXPECT_EQ(out.rest, c.rest);
  }
}

/// The printed meaning of \a with `count`, `defaultArgument` ("Nothing" or `(Just "...")`) and `body`.
std::string newCommandA(const char* count, const char* defaultArgument, const char* body) {
  // In the raw string both backslashes of \\a are literal, matching the escaped form in which a
  // name is printed. With count 2, no default and an empty body the pieces join to: TexNewCommand
  // (TexCommand "\\a" [] "") 2 Nothing [] "".
  return std::string(R"(TexNewCommand (TexCommand "\\a" [] "") )") + count + " " + defaultArgument + " " + body +
         " \"\"";
}
// Printed body of the single letter x, for cases that are about something other than the body. It
// must stay above kNewcommandX, whose initializer reads it: strings like these are initialized in
// their order of definition within one source file.
const std::string kX = R"([TexSymbol "x" ""])";
const std::string kNewcommandX = newCommandA("0", "Nothing", kX.c_str());

class NewcommandCommand : public testing::TestWithParam<DefinitionCase> {};
TEST_P(NewcommandCommand, StoresATexNewCommand) { expectDefinition(newcommandCommand, GetParam()); }

// One level serves three command names, and the star changes nothing in the stored entry.
// \renewcommand has a level of its own, so here it must fail without consuming, which leaves it to
// be tried elsewhere.
INSTANTIATE_TEST_SUITE_P(
    Names, NewcommandCommand,
    testing::Values(
        DefinitionCase{"newcommand", "\\newcommand{\\a}{x}y", "\\a", true, true, kNewcommandX, "y"},
        DefinitionCase{"providecommand", "\\providecommand{\\a}{x}", "\\a", true, true, kNewcommandX, ""},
        DefinitionCase{"newcommand_star", "\\newcommand*{\\a}{x}", "\\a", true, true, kNewcommandX, ""},
        DefinitionCase{"providecommand_star", "\\providecommand*{\\a}{x}", "\\a", true, true, kNewcommandX, ""},
        DefinitionCase{"declare_robust_command", "\\DeclareRobustCommand{\\a}{x}", "\\a", true, true, kNewcommandX, ""},
        DefinitionCase{"other_name", "\\renewcommand{\\a}{x}", "\\a", false, false, "", ""}),
    test::caseName);

// Shows how far a reading gets before it settles. Blanks and comments may stand between the parts,
// but a blank line may not: before the name it fails the command, and after the name it ends it
// with an empty body and "\n\n{x}" unread. A missing or unclosed body is likewise no failure, so
// "\newcommand\a{x" stores [] and leaves "{x". A protected name such as \cite is read to its end,
// leaving "y", yet nothing is stored for it.
INSTANTIATE_TEST_SUITE_P(
    Readings, NewcommandCommand,
    testing::Values(
        DefinitionCase{"bare_name", "\\newcommand\\a{x}", "\\a", true, true, kNewcommandX, ""},
        DefinitionCase{"blanks_and_comments_everywhere", "\\newcommand %c\n{ \\a } [2] {x}", "\\a", true, true,
                       newCommandA("2", "Nothing", kX.c_str()), ""},
        DefinitionCase{"blank_line_before_the_name", "\\newcommand\n\n\\a{x}", "\\a", false, false, "", ""},
        DefinitionCase{"blank_line_after_the_name", "\\newcommand{\\a}\n\n{x}", "\\a", true, true,
                       newCommandA("0", "Nothing", "[]"), "\n\n{x}"},
        DefinitionCase{"two_names", "\\newcommand{\\a\\b}{x}", "\\a", false, false, "", ""},
        DefinitionCase{"empty_braces", "\\newcommand{}{x}", "\\a", false, false, "", ""},
        DefinitionCase{"letter_name", "\\newcommand{a}{x}", "\\a", false, false, "", ""},
        DefinitionCase{"blank_then_letter", "\\newcommand a", "\\a", false, true, "", ""},
        DefinitionCase{"no_body", "\\newcommand\\a text", "\\a", true, true, newCommandA("0", "Nothing", "[]"), "text"},
        DefinitionCase{"unclosed_body", "\\newcommand\\a{x", "\\a", true, true, newCommandA("0", "Nothing", "[]"),
                       "{x"},
        DefinitionCase{"parameters", "\\newcommand\\a[2]{#1#2}", "\\a", true, true,
                       newCommandA("2", "Nothing", R"([TexNewCommandArg 1 "#" "",TexNewCommandArg 2 "#" ""])"), ""},
        DefinitionCase{"protected_name", "\\newcommand{\\cite}{x}y", "\\cite", true, true, "none", "y"}),
    test::caseName);

struct OptionCase {
  const char* name;
  std::string options;  // between the name and the body
  const char* count;
  const char* defaultArgument;
  std::string rest;
};
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }
class NewcommandOptions : public testing::TestWithParam<OptionCase> {};

// Only the options vary; the name is always \a and the body always x. A failure therefore points
// at the reading of the brackets.
TEST_P(NewcommandOptions, CountThenDefault) {
  const OptionCase& c = GetParam();
  for (test::Level level : {newcommandCommand, renewcommandCommand}) {
    const std::string command = level == newcommandCommand ? "\\newcommand" : "\\renewcommand";
    const auto out = runLevelBoth(level, command + "{\\a}" + c.options + "{x}" + c.rest, "\\a");
    // Stops the test at a failed run, since its meaning would say nothing about the options.
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(out.meaning, newCommandA(c.count, c.defaultArgument, kX.c_str()));
  }
}

// The first bracket is a count if it starts with digits, and otherwise a default with count 0: "[2
// ]" gives 2, but "[ 2]" gives the default " 2" with its blank. A closing bracket inside braces
// does not end a default, so "[{a]b}]" yields "{a]b}". Counts wrap at 64 bits:
// 18446744073709551617 is 2^64 + 1 and comes out as 1.
INSTANTIATE_TEST_SUITE_P(Cases, NewcommandOptions,
                         testing::Values(OptionCase{"count", "[2]", "2", "Nothing", ""},
                                         OptionCase{"count_then_blank", "[2 ]", "2", "Nothing", ""},
                                         OptionCase{"leading_zero", "[02]", "2", "Nothing", ""},
                                         OptionCase{"two_digits", "[12]", "12", "Nothing", ""},
                                         OptionCase{"blank_first_is_a_default", "[ 2]", "0", R"((Just " 2"))", ""},
                                         OptionCase{"letter_is_a_default", "[a]", "0", R"((Just "a"))", ""},
                                         OptionCase{"empty_brackets_are_a_default", "[]", "0", R"((Just ""))", ""},
                                         OptionCase{"count_and_empty_default", "[2][]", "2", R"((Just ""))", ""},
                                         OptionCase{"count_and_default", "[2][x]", "2", R"((Just "x"))", ""},
                                         OptionCase{"bracket_inside_a_group", "[2][{a]b}]", "2", R"((Just "{a]b}"))",
                                                    ""},
                                         OptionCase{"count_zero_with_default", "[0][x]", "0", R"((Just "x"))", ""},
                                         OptionCase{"command_in_default_stays", "[1][\\b]", "1", R"((Just "\\b"))", ""},
                                         OptionCase{"count_wraps", "[18446744073709551617]", "1", "Nothing", ""}),
                         test::caseName);

// The count already read is kept when the second bracket never closes. That bracket then stands
// where the body should begin, so the body is empty too and "[x" stays unread.
TEST(NewcommandCommand, UnclosedDefaultIsNoDefault) {
  const auto out = runLevelBoth(newcommandCommand, "\\newcommand\\a[2][x", "\\a");
  ASSERT_TRUE(out.ok);
  EXPECT_EQ(out.meaning, newCommandA("2", "Nothing", "[]"));
  EXPECT_EQ(out.rest, "[x");
}

class RenewcommandCommand : public testing::TestWithParam<DefinitionCase> {};
TEST_P(RenewcommandCommand, StoresATexNewCommand) { expectDefinition(renewcommandCommand, GetParam()); }

// Differs from the \newcommand level in one failure: "\renewcommand x" reports nothing consumed,
// where "\newcommand a" reports consumption. The body "a{b}c  " shows that blanks before the
// closing brace vanish, while the inner group stays a TexBraces node between the two letters.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenewcommandCommand,
    testing::Values(
        DefinitionCase{"renewcommand", "\\renewcommand{\\a}[2][d]{#1-#2}", "\\a", true, true,
                       newCommandA("2", R"((Just "d"))",
                                   R"([TexNewCommandArg 1 "#" "",TexSymbol "-" "",TexNewCommandArg 2 "#" ""])"),
                       ""},
        DefinitionCase{"renewcommand_star", "\\renewcommand*\\a{x}", "\\a", true, true, kNewcommandX, ""},
        DefinitionCase{"blanks_before_the_closing_brace", "\\renewcommand\\a{a{b}c  }", "\\a", true, true,
                       newCommandA("0", "Nothing",
                                   R"([TexSymbol "a" "",TexBraces "{" "}" [TexSymbol "b" ""] "",TexSymbol "c" ""])"),
                       ""},
        DefinitionCase{"blank_then_letter_fails_without_consuming", "\\renewcommand x", "\\a", false, false, "", ""},
        DefinitionCase{"two_names", "\\renewcommand{\\a\\b}{z}", "\\a", false, false, "", ""},
        DefinitionCase{"protected_name", "\\renewcommand{\\emph}{x}", "\\emph", true, true, "none", ""},
        DefinitionCase{"other_name", "\\newcommand{\\a}{x}", "\\a", false, false, "", ""}),
    test::caseName);

//=== \newenvironment ===//

std::string environmentE(const char* name, const char* count, const char* defaultArgument, const char* begin,
                         const char* end) {
  // The name is put between quotes as it stands, without escaping, so a name holding a quote or a
  // backslash would need its escaped form passed in.
  return std::string("TexNewEnvironment \"") + name + "\" " + count + " " + defaultArgument + " " + begin + " " + end +
         " \"\"";
}

class NewenvironmentCommand : public testing::TestWithParam<DefinitionCase> {};
// Passing true compares the environment entry; with the default flag the macro entry would be
// compared instead.
TEST_P(NewenvironmentCommand, StoresATexNewEnvironment) { expectDefinition(newenvironmentCommand, GetParam(), true); }

// The name is plain text up to the first closing brace, so "a b", the empty name and "a{b" are all
// accepted. Brackets are read more loosely than for \newcommand: "[ 2 ]" is the count 2, and the
// default "[ a ]" loses its outer blanks. "[2x]" is no count and becomes a default. Blanks are
// dropped when no begin code follows, leaving "word", but are kept when just the end code is
// missing, leaving " word".
INSTANTIATE_TEST_SUITE_P(
    Cases, NewenvironmentCommand,
    testing::Values(
        DefinitionCase{
            "begin_and_end_code", "\\newenvironment{e}{\\begin{center}}{\\end{center}}", "e", true, true,
            environmentE(
                "e", "0", "Nothing",
                R"([TexCommand "\\begin" [] "",TexBraces "{" "}" [TexSymbol "c" "",TexSymbol "e" "",TexSymbol "n" "",TexSymbol "t" "",TexSymbol "e" "",TexSymbol "r" ""] ""])",
                R"([TexCommand "\\end" [] "",TexBraces "{" "}" [TexSymbol "c" "",TexSymbol "e" "",TexSymbol "n" "",TexSymbol "t" "",TexSymbol "e" "",TexSymbol "r" ""] ""])"),
            ""},
        DefinitionCase{"renew_and_starred_names", "\\renewenvironment*{e}{a}{b}", "e", true, true,
                       environmentE("e", "0", "Nothing", R"([TexSymbol "a" ""])", R"([TexSymbol "b" ""])"), ""},
        DefinitionCase{"no_codes", "\\newenvironment{e} word", "e", true, true,
                       environmentE("e", "0", "Nothing", "[]", "[]"), "word"},
        DefinitionCase{"no_end_code_keeps_the_blanks", "\\newenvironment{e}{b} word", "e", true, true,
                       environmentE("e", "0", "Nothing", R"([TexSymbol "b" ""])", "[]"), " word"},
        DefinitionCase{"empty_codes", "\\newenvironment{e}{}{}", "e", true, true,
                       environmentE("e", "0", "Nothing", "[]", "[]"), ""},
        DefinitionCase{"unclosed_begin_code", "\\newenvironment{e} {x", "e", true, true,
                       environmentE("e", "0", "Nothing", "[]", "[]"), "{x"},
        DefinitionCase{"blank_in_the_name", "\\newenvironment{a b}{}{}", "a b", true, true,
                       environmentE("a b", "0", "Nothing", "[]", "[]"), ""},
        DefinitionCase{"empty_name", "\\newenvironment{}{}{}", "", true, true,
                       environmentE("", "0", "Nothing", "[]", "[]"), ""},
        DefinitionCase{"brace_in_the_name", "\\newenvironment{a{b}{}", "a{b", true, true,
                       environmentE("a{b", "0", "Nothing", "[]", "[]"), ""},
        DefinitionCase{"count_after_blanks", "\\newenvironment{e}[ 2 ]{}{}", "e", true, true,
                       environmentE("e", "2", "Nothing", "[]", "[]"), ""},
        DefinitionCase{"leading_zeros", "\\newenvironment{e}[007]{}{}", "e", true, true,
                       environmentE("e", "7", "Nothing", "[]", "[]"), ""},
        DefinitionCase{"no_count_is_a_default", "\\newenvironment{e}[2x]{}{}", "e", true, true,
                       environmentE("e", "0", R"((Just "2x"))", "[]", "[]"), ""},
        DefinitionCase{"empty_brackets", "\\newenvironment{e}[]{}{}", "e", true, true,
                       environmentE("e", "0", R"((Just ""))", "[]", "[]"), ""},
        DefinitionCase{"count_and_default_without_blanks", "\\newenvironment{e}[2][ a ]{}{}", "e", true, true,
                       environmentE("e", "2", R"((Just "a"))", "[]", "[]"), ""},
        DefinitionCase{"bracket_inside_a_group", "\\newenvironment{e}[1][{]}]{}{}", "e", true, true,
                       environmentE("e", "1", R"((Just "{]}"))", "[]", "[]"), ""},
        DefinitionCase{"count_wraps", "\\newenvironment{e}[18446744073709551617]{}{}", "e", true, true,
                       environmentE("e", "1", "Nothing", "[]", "[]"), ""},
        DefinitionCase{"letter_for_the_brace", "\\newenvironment e{}{}", "e", false, false, "", ""},
        DefinitionCase{"no_closing_brace", "\\newenvironment{e", "e", false, false, "", ""},
        DefinitionCase{"other_name", "\\newenvironments{e}{}{}", "e", false, false, "", ""}),
    test::caseName);

// Even an environment spelled like a macro, here \a, must not create a macro entry under that key.
// The value also shows that the command leaves a TexEmpty node that keeps the blank standing
// before it.
TEST(NewenvironmentCommand, LeavesTheMacroTableAlone) {
  const auto out = runLevelBoth(newenvironmentCommand, " \\newenvironment{\\a}{}{}", "\\a");
  ASSERT_TRUE(out.ok);
  EXPECT_EQ(out.meaning, "none");
  EXPECT_EQ(out.value, "TexEmpty \" \"");
}

}  // namespace
}  // namespace morvane::definitions
