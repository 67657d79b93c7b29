/*
 * Runs the \def, \let, starred-call and \catcode readers on single commands and compares success,
 * reported consumption, the stored meaning and the place where reading goes on. Table cases pass
 * through runLevelBoth, with a setup function where macros must exist beforehand. Sequences of
 * \let are driven by hand with a cursor, since each command has to see the macro state left by the
 * one before it. Meanings are compared as printed nodes, mostly with their positions taken out.
 */
#include "definitions/def_commands.hpp"

#include <gtest/gtest.h>

#include "level_runner.hpp"
#include "unit/macros/macro_fixture.hpp"

namespace morvane::definitions {
namespace {

using test::runLevelBoth;

// The two flags are separate expectations: a reader may fail with or without reporting consumed
// input, and the dispatch reacts differently to each. For a failing case the meaning and the rest
// are not compared and stay empty.
struct LevelCase {
  const char* name;
  std::string input;  // starts with the command
  const char* key;    // the name whose meaning is shown
  bool ok;
  bool consumed;
  std::string meaning;  // "none" for no entry
  std::string rest;
};
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

// A setup function supplies the macro state the command starts from. The mode is a parameter so
// that the same case can be repeated in math mode.
void expectLevel(test::Level level, const LevelCase& c, TexState (*setup)(Env&) = nullptr, Mode mode = Mode::Tex) {
  const auto out = runLevelBoth(level, c.input, c.key, setup, mode);
  // A message that stops the run fails the case here; inputs that are meant to stop the run have
  // tests of their own.
  EXPECT_EQ(out.fatal, "");
  EXPECT_EQ(out.ok, c.ok);
  EXPECT_EQ(out.consumed, c.consumed);
  // A failed reading has no meaning or rest to compare. If just one side succeeded, the check of
  // ok has already reported it.
  if (out.ok && c.ok) {
    EXPECT_EQ(out.meaning, c.meaning);
    EXPECT_EQ(out.rest, c.rest);
  }
}

//=== \def ===//

class DefCommand : public testing::TestWithParam<LevelCase> {};
TEST_P(DefCommand, StoresATexDef) { expectLevel(defCommand, GetParam()); }

// The fields are the defined name, the parameter items, the body and the blank text before the
// command. The printed form escapes backslashes, so the two inside this raw string stand for one.
const std::string kDefX = R"(TexDef (TexCommand "\\a" [] "") [] [TexSymbol "x" ""] "")";

// The four spellings of \def store the same meaning. A "#" directly before the body brace becomes
// a final item numbered 0, while the brace still opens the body. A protected name is read to the
// end of its body, leaving "y", but gets no entry. The failing cases report nothing consumed, even
// unclosed_body, where the name and the brace had been read.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefCommand,
    testing::Values(
        LevelCase{"def", "\\def\\a{x}y", "\\a", true, true, kDefX, "y"},
        LevelCase{"edef", "\\edef\\a{x}", "\\a", true, true, kDefX, ""},
        LevelCase{"gdef", "\\gdef\\a{x}", "\\a", true, true, kDefX, ""},
        LevelCase{"xdef", "\\xdef\\a{x}", "\\a", true, true, kDefX, ""},
        LevelCase{"body_is_not_expanded", "\\edef\\a{\\b}", "\\a", true, true,
                  R"(TexDef (TexCommand "\\a" [] "") [] [TexCommand "\\b" [] ""] "")", ""},
        LevelCase{"blanks_and_comments_are_dropped", "\\def %c\n \\a %c\n#1#2 {#2}", "\\a", true, true,
                  R"(TexDef (TexCommand "\\a" [] "") [TexDefArgExp 1,TexDefArgExp 2] [TexNewCommandArg 2 "#" ""] "")",
                  ""},
        LevelCase{"hash_brace_last", "\\def\\a#1#{x}", "\\a", true, true,
                  R"(TexDef (TexCommand "\\a" [] "") [TexDefArgExp 1,TexDefArgExp 0] [TexSymbol "x" ""] "")", ""},
        LevelCase{
            "nested_group", "\\def\\a{x{y}z}w", "\\a", true, true,
            R"(TexDef (TexCommand "\\a" [] "") [] [TexSymbol "x" "",TexBraces "{" "}" [TexSymbol "y" ""] "",TexSymbol "z" ""] "")",
            "w"},
        LevelCase{"csname_form", "\\def\\csname foo\\endcsname{x}", "\\foo", true, true,
                  R"(TexDef (TexCommand "\\foo" [] "") [] [TexSymbol "x" ""] "")", ""},
        LevelCase{"register_replaced", "\\def\\parindent{x}", "\\parindent", true, true,
                  R"(TexDef (TexCommand "\\parindent" [] "") [] [TexSymbol "x" ""] "")", ""},
        LevelCase{"protected_name_is_read_but_not_stored", "\\def\\section{x}y", "\\section", true, true, "none", "y"},
        LevelCase{"blank_line_before_the_name", "\\def\n\n\\a{x}", "\\a", false, false, "", ""},
        LevelCase{"braced_name", "\\def{\\a}{x}", "\\a", false, false, "", ""},
        LevelCase{"end_of_input", "\\def", "\\a", false, false, "", ""},
        LevelCase{"parameter_text_to_the_end", "\\def\\a#1", "\\a", false, false, "", ""},
        LevelCase{"unclosed_body", "\\def\\a{x", "\\a", false, false, "", ""},
        LevelCase{"other_name", "\\define\\a{x}", "\\a", false, false, "", ""}),
    test::caseName);

// The blank in front of \def is kept twice: in the returned node, so that the document does not
// lose it, and in the last field of the stored meaning.
TEST(DefCommand, KeepsTheBlankTextBeforeTheCommand) {
  const auto out = runLevelBoth(defCommand, " \\def\\a{x}", "\\a");
  EXPECT_EQ(out.value, "TexEmpty \" \"");
  EXPECT_EQ(out.meaning, R"(TexDef (TexCommand "\\a" [] "") [] [TexSymbol "x" ""] " ")");
}

// The third input has no closing brace, yet it must stop the run instead of merely failing as
// unclosed_body does. The numbering therefore has to be checked before the body is read to its
// end.
TEST(DefCommand, MisnumberedParametersStopTheRun) {
  for (const char* input : {"\\def\\a#2{x}", "\\def\\a#1#3{x}", "\\def\\a#1#1{x", "\\def\\a#0#1{x}"}) {
    EXPECT_EQ(runLevelBoth(defCommand, input, "\\a").fatal, "\\def arguments should be numbered consequtively !!!!")
        << input;
  }
}

//=== \let ===//

const std::string kLetB = R"(TexDef (TexCommand "\\a" [] "") [] [TexCommand "\\LETb" [] ""] "")";

class LetCommand : public testing::TestWithParam<LevelCase> {};
// Each case runs in text mode and again in math mode with the same expectations, so the binding
// may not depend on the mode.
TEST_P(LetCommand, BindsTheMarkerDefinition) {
  expectLevel(letCommand, GetParam());
  expectLevel(letCommand, GetParam(), nullptr, Mode::Math);
}

// The marker is the second command's name with LET in front: \b gives \LETb and \year gives
// \LETyear. A failure after the first command reports consumed input, as in letter_as_second,
// whereas a bad first brace pair or another command name reports none. In two_equals one sign is
// taken and the next is no command. A blank before the second command stays with the marker, and
// one after it is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, LetCommand,
    testing::Values(LevelCase{"bare", "\\let\\a\\b x", "\\a", true, true, kLetB, "x"},
                    LevelCase{"equals", "\\let\\a=\\b", "\\a", true, true, kLetB, ""},
                    LevelCase{"blanks_around_equals", "\\let \\a = \\b %c\nx", "\\a", true, true, kLetB, "x"},
                    LevelCase{"both_braced", "\\let{\\a}{\\b}", "\\a", true, true, kLetB, ""},
                    LevelCase{"braced_and_equals", "\\let{\\a}=\\b", "\\a", true, true, kLetB, ""},
                    LevelCase{"blank_before_the_closing_brace", "\\let\\a{\\b }", "\\a", true, true, kLetB, ""},
                    LevelCase{"blank_inside_the_braces_is_kept", "\\let\\a{ \\b}", "\\a", true, true,
                              R"(TexDef (TexCommand "\\a" [] "") [] [TexCommand "\\LETb" [] " "] " ")", ""},
                    LevelCase{"register_as_second", "\\let\\a\\year", "\\a", true, true,
                              R"(TexDef (TexCommand "\\a" [] "") [] [TexCommand "\\LETyear" [] ""] "")", ""},
                    LevelCase{"register_as_first", "\\let\\year\\b", "\\year", true, true,
                              R"(TexDef (TexCommand "\\year" [] "") [] [TexCommand "\\LETb" [] ""] "")", ""},
                    LevelCase{"protected_first", "\\let\\ref\\b x", "\\ref", true, true, "none", "x"},
                    LevelCase{"letter_as_second", "\\let\\a=b", "\\a", false, true, "", ""},
                    LevelCase{"two_equals", "\\let\\a==\\b", "\\a", false, true, "", ""},
                    LevelCase{"end_of_input", "\\let\\a", "\\a", false, true, "", ""},
                    LevelCase{"no_first_command", "\\let a\\b", "\\a", false, true, "", ""},
                    LevelCase{"two_commands_in_the_second_braces", "\\let\\a{\\b\\c}", "\\a", false, true, "", ""},
                    LevelCase{"two_commands_in_the_first_braces", "\\let{\\a\\b}\\c", "\\a", false, false, "", ""},
                    LevelCase{"other_name", "\\lets\\a\\b", "\\a", false, false, "", ""}),
    test::caseName);

// \b calls \c; \t expands to text.
TexState letMacros(Env& env) {
  // Adding a meaning returns a new state, so the second call has to build on the first one's
  // result or \b would be lost.
  TexState s = test::withMeaning(env, initialState(), test::newCommandMeaning(env, "\\b", 0, nullptr, "\\c x"));
  return test::withMeaning(env, s, test::newCommandMeaning(env, "\\t", 0, nullptr, "xyz"));
}

// In the first case \b turns into "\c x": \c names the marker, the blank behind it is dropped and
// "x" is left to be read.
TEST(LetCommand, SecondCommandIsReadExpanding) {
  // The marker is named after the command the expansion begins with; the rest of it follows the \let.
  expectLevel(letCommand,
              {"macro", "\\let\\a\\b", "\\a", true, true,
               R"(TexDef (TexCommand "\\a" [] "") [] [TexCommand "\\LETc" [] ""] "")", "x"},
              letMacros);
  // An expansion that begins with no control sequence is dropped: the call's own command is taken.
  expectLevel(letCommand,
              {"text_macro", "\\let\\a\\t.", "\\a", true, true,
               R"(TexDef (TexCommand "\\a" [] "") [] [TexCommand "\\LETt" [] ""] "")", "."},
              letMacros);
}

// Gives \let a macro meaning with one argument, its default "d" and a body that uses it, so that a
// copy can be recognised in every field.
TexState letIsAMacro(Env& env) {
  return test::withMeaning(env, initialState(), test::newCommandMeaning(env, "\\let", 1, "d", "q#1"));
}
// Stores a register node under \let. An entry is then found for the name, but it is not a macro,
// which is the case that must behave as if there were none.
TexState letIsARegister(Env& env) {
  const Tex* name = test::commandNode(env, "\\let");
  return initialState().withMacro(
      name->as<TexCommand>().commandName,
      makeRegistry(env.arena, {1, 1}, {1, 1}, name, Text::copy(U"count", env.arena), emptyNode(), Text()), env.arena);
}

// In the copy the name node is replaced by \a, while the argument count, default and body stay.
// The second command \b is read but leaves no trace in the meaning.
TEST(LetCommand, MeaningOfLetItself) {
  // A macro meaning of \let is copied under the first command.
  expectLevel(
      letCommand,
      {"copy", "\\let\\a\\b", "\\a", true, true,
       R"(TexNewCommand (TexCommand "\\a" [] "") 1 (Just "d") [TexSymbol "q" "",TexNewCommandArg 1 "#" ""] "")", ""},
      letIsAMacro);
  // A register meaning counts as none.
  expectLevel(letCommand, {"register", "\\let\\a\\b", "\\a", true, true, kLetB, ""}, letIsARegister);
}

// The first \let makes \a mean \LETa. The second reads \a expanding, meets \LETa and puts another
// LET in front, giving \LETLETa.
TEST(LetCommand, SecondLetOfTheSameNameExpandsTheFirstMarker) {
  test::Harness h("\\let\\a\\a\\let\\a\\a");
  Cursor at = h.start();
  for (int i = 0; i < 2; ++i) {
    // The level starts behind the command's name, so the name is read here first and its starting
    // point is passed on in the context.
    auto command = macros::defControlSequenceItem(at, h.env);
    ASSERT_TRUE(command.ok);
    auto r = letCommand(command.next, h.env, commandContext(*command.value, at.point(), Mode::Tex));
    ASSERT_TRUE(r.ok);
    // The new cursor carries the macro state as well as the place. Without it the second \let
    // would find \a undefined and make \LETa again.
    at = r.next;
  }
  std::string shown;
  showTexNode(0, *at.state.macroState.find(U"\\a"), shown);
  EXPECT_EQ(test::withoutPositions(shown), R"(TexDef (TexCommand "\\a" [] "") [] [TexCommand "\\LETLETa" [] ""] "")");
}

// Reads the \let commands of `input` one after the other, with or without
// errors recorded: the meaning of `name` with its positions, and the place
// and text where reading goes on.
std::string afterLets(std::string_view input, int lets, const char32_t* name, bool errorsOn) {
  test::Harness h(input, errorsOn);
  Cursor at = h.start();
  // \b calls \c.
  at.state = test::withMeaning(h.env, at.state, test::newCommandMeaning(h.env, "\\b", 0, nullptr, "\\c x"));
  for (int i = 0; i < lets; ++i) {
    auto command = macros::defControlSequenceItem(at, h.env);
    // These short answers come out alike with and without recorded errors, so comparing the two
    // runs would not reveal them; the caller's search for the marker name does.
    if (!command.ok) return "no command";
    auto r = letCommand(command.next, h.env, commandContext(*command.value, at.point(), Mode::Tex));
    if (!r.ok) return "no let";
    at = r.next;
  }
  std::string shown;
  // The entry is dereferenced unchecked, so the name asked for must be one that the \let commands
  // have defined.
  showTexNode(0, *at.state.macroState.find(name), shown);
  std::u32string rest;
  // Walks the input to its end, so text inserted by an expansion and not yet read shows up in the
  // result too.
  for (Input in = at.input; !in.atEnd(); in.advance()) rest += in.peek();
  return shown + " at " + std::to_string(at.point().line) + ":" + std::to_string(at.point().column) + " before \"" +
         latin1(rest) + "\"";
}

TEST(LetCommand, ChainOfCopiesNamesEachMarkerAsWrittenOut) {
  // Each copy of a marker puts "\LET" before the name again. Without errors
  // recorded, a marker met as the second command is followed without its name
  // being written out and read back; the meaning made, its positions and the
  // place after it are those of the reading that writes the name out.
  struct Case {
    // The marker is written as it appears in the printed node, where a backslash is doubled; the
    // C++ literal doubles it once more.
    const char* input;
    int lets;
    const char32_t* name;
    const char* marker;
  };
  for (const Case& c : {
           // Step by step, \b becomes \LETa, \c becomes \LETLETa and \d becomes \LETLETLETa, one
           // LET for each command in the chain.
           Case{"\\let\\b\\a\\let\\c\\b\\let\\d\\c x", 3, U"\\d", "\\\\LETLETLETa"},
           Case{"\\let\\b\\a\\let\\c = \\b  \\let{\\d}\\c x", 3, U"\\d", "\\\\LETLETLETa"},
           Case{"\\let\\b\\a\\let\\c\\b\\let\\d{\\c}\\let\\e\\d.", 4, U"\\e", "\\\\LETLETLETLETa"},
           // A name written with the prefix, and a copy of its marker.
           Case{"\\let\\b\\LETLETa\\let\\c\\b x", 2, U"\\c", "\\\\LETLETLETLETa"},
           // \b expands to text that begins with the marker's command \c.
           Case{"\\let\\c\\a\\let\\d\\b y", 2, U"\\d", "\\\\LETLETa"},
       }) {
    // The run with recorded errors is the reference. The other run must agree with it down to
    // line, column and remaining text.
    const std::string exact = afterLets(c.input, c.lets, c.name, true);
    EXPECT_EQ(afterLets(c.input, c.lets, c.name, false), exact) << c.input;
    // Agreement alone would also pass if both runs made the same wrong name, so the expected
    // marker is looked for in the reference.
    EXPECT_NE(exact.find(std::string("\"") + c.marker + "\" [] \"\"]"), std::string::npos) << exact;
  }
}

//=== starred calls ===//

// \x: no arguments; \o: one; \d: a default and two; \s: a command; \p: a \def
// with a leading delimiter.
TexState starredMacros(Env& env) {
  // The body of \s ends in a command name, which lets a star put back after it touch that name. \p
  // demands a "." right after its own name.
  TexState s = initialState();
  for (const Tex* m :
       {test::newCommandMeaning(env, "\\x", 0, nullptr, "y"), test::newCommandMeaning(env, "\\o", 1, nullptr, "(#1)"),
        test::newCommandMeaning(env, "\\d", 2, "d", "#1/#2"),
        test::newCommandMeaning(env, "\\s", 0, nullptr, "\\section"), test::defMeaning(env, "\\p", ".#1", "")})
    s = test::withMeaning(env, s, m);
  return s;
}

struct StarCase {
  const char* name;
  std::string input;
  bool ok;
  bool consumed;
  std::string rest;
};
void PrintTo(const StarCase& c, std::ostream* os) { *os << c.name; }
class StarredMacroCommand : public testing::TestWithParam<StarCase> {};

// Just the input may change: the returned node is empty, the macro state stays as it was, and the
// result is seen in the text that is left to read.
TEST_P(StarredMacroCommand, ExpandsWithTheStarPutBack) {
  const StarCase& c = GetParam();
  const auto out = runLevelBoth(starredMacroCommand, c.input, "\\x", starredMacros);
  EXPECT_EQ(out.ok, c.ok);
  EXPECT_EQ(out.consumed, c.consumed);
  if (out.ok && c.ok) {
    EXPECT_EQ(out.value, "TexEmpty \"\"");
    EXPECT_EQ(out.rest, c.rest);
    EXPECT_TRUE(out.stateUnchanged);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, StarredMacroCommand,
                         testing::Values(StarCase{"no_arguments_leaves_the_star", "\\x* z", true, false, "y* z"},
                                         StarCase{"star_is_the_argument", "\\o*{g}", true, true, "(*){g}"},
                                         StarCase{"default_then_the_star", "\\d*", true, true, "d/*"},
                                         StarCase{"star_joins_a_command_name", "\\s*", true, false, "\\section*"},
                                         StarCase{"blank_text_goes_in_front", " %c\n\\x*", true, false, " y*"},
                                         StarCase{"two_stars", "\\x**", false, false, ""},
                                         StarCase{"register", "\\parindent*", false, false, ""},
                                         StarCase{"lone_star", "\\*", false, false, ""},
                                         StarCase{"no_star", "\\x", false, false, ""},
                                         StarCase{"arguments_that_cannot_be_read", "\\p*x", false, false, ""}),
                         test::caseName);

// Names are given without the backslash. Both a trailing star and a macro meaning for the name
// before it are required: \parindent has a register meaning and \y has none. The empty name has no
// last character to look at.
TEST(StarredMacroName, NeedsAMacroMeaning) {
  Arena arena;
  Env env(arena);
  const TexState state = starredMacros(env);
  EXPECT_TRUE(starredMacroName(U"x*", state));
  EXPECT_FALSE(starredMacroName(U"x", state));
  EXPECT_FALSE(starredMacroName(U"", state));
  EXPECT_FALSE(starredMacroName(U"parindent*", state));
  EXPECT_FALSE(starredMacroName(U"y*", state));
}

//=== \catcode ===//

TEST(CatcodeCommand, StopsTheRun) {
  // The command name alone stops the run; the character code behind it does not have to be read.
  EXPECT_EQ(runLevelBoth(catcodeCommand, "\\catcode`\\@=11", "").fatal,
            "\\catcode's are not supported!!!! Please remove them.");
  // The name must match exactly. A longer name, a starred one or another capital letter fails with
  // nothing consumed, so other readers may still try the command.
  for (const char* other : {"\\catcodes", "\\catcode*", "\\Catcode"}) {
    const auto out = runLevelBoth(catcodeCommand, other, "");
    EXPECT_EQ(out.fatal, "") << other;
    EXPECT_FALSE(out.ok) << other;
    EXPECT_FALSE(out.consumed) << other;
  }
}

}  // namespace
}  // namespace morvane::definitions
