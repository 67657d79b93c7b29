#include "environments/user_environment.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combinators/remembered_loop.hpp"
#include "environments/memo_kinds.hpp"
#include "environments/plain_environment.hpp"
#include "macros/argument_item.hpp"
#include "macros/tex_as_txt.hpp"
#include "morvane/morvane.hpp"
#include "reader_outcome.hpp"
#include "unit/macros/macro_fixture.hpp"
#include "unit/math/grammar_cases.hpp"

namespace morvane::environments {
namespace {

const char* const kIndexTooLarge = "Index too large. Probaly, an error in the deffinition of the macro!!!";
const char* const kTooMany = "Too many macro expansions. Probably a recursive definition.";

//=== arguments ===//

struct ArgumentCase {
  const char* name;
  std::int64_t count;
  const char* defaultText;  // nullptr: the definition has no default
  std::string input;
  bool ok;
  bool consumed;
  std::string arguments;  // printed without positions
  std::string rest;
};
void PrintTo(const ArgumentCase& c, std::ostream* os) { *os << c.name; }
class Arguments : public testing::TestWithParam<ArgumentCase> {};

TEST_P(Arguments, AreReadByTheDefinitionsCountAndDefault) {
  const ArgumentCase& c = GetParam();
  for (bool errorsOn : {true, false}) {
    test::Harness h(c.input, errorsOn);
    const OptionalText d =
        c.defaultText ? OptionalText::just(Text::copy(test::chars(c.defaultText), h.arena)) : OptionalText{};
    auto r = userEnvironmentArguments(h.start(), h.env, Mode::Tex, d, c.count);
    EXPECT_EQ(r.ok, c.ok) << errorsOn;
    EXPECT_EQ(r.consumed, c.consumed) << errorsOn;
    if (!r.ok) continue;
    EXPECT_EQ(test::withoutPositions(showTexList(r.value.nodes)), c.arguments) << errorsOn;
    EXPECT_EQ(r.value.padding, 0u);
    EXPECT_EQ(test::Harness::rest(r.next), c.rest) << errorsOn;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Arguments,
    testing::Values(
        ArgumentCase{"none", 0, nullptr, "ab", true, false, "[]", "ab"},
        ArgumentCase{"two_groups", 2, nullptr, "{a}{b}c", true, true,
                     R"~([TexBraces "{" "}" [TexSymbol "a" ""] "",TexBraces "{" "}" [TexSymbol "b" ""] ""])~", "c"},
        ArgumentCase{"blank_stays_with_its_item", 2, nullptr, "{a} b", true, true,
                     R"~([TexBraces "{" "}" [TexSymbol "a" ""] "",TexSymbol "b" " "])~", ""},
        ArgumentCase{"end_marker_is_an_argument", 1, nullptr, "\\end{e}x", true, true,
                     R"~([TexCommand "\\end" [] ""])~", "{e}x"},
        ArgumentCase{"input_ends_first_reads_nothing", 3, nullptr, "ab", false, false, "", ""},
        ArgumentCase{"negative_count_reads_nothing", -2, nullptr, "ab", true, false, "[]", "ab"},
        ArgumentCase{"huge_count_runs_into_the_end", 99999999999, nullptr, "ab", false, false, "", ""},
        ArgumentCase{"optional_given", 2, "x", "[y]{b}c", true, true,
                     R"~([TexToken "y" "",TexBraces "{" "}" [TexSymbol "b" ""] ""])~", "c"},
        ArgumentCase{"optional_absent", 2, "x", "{b}c", true, true,
                     R"~([TexToken "x" "",TexBraces "{" "}" [TexSymbol "b" ""] ""])~", "c"},
        ArgumentCase{"empty_default", 1, "", "a", true, false, R"~([TexToken "" ""])~", "a"},
        ArgumentCase{"empty_brackets_beat_the_default", 1, "x", "[]a", true, true, R"~([TexToken "" ""])~", "a"},
        ArgumentCase{"bracket_in_a_group", 1, "x", "[a{]}b]c", true, true, R"~([TexToken "a{]}b" ""])~", "c"},
        ArgumentCase{"blank_before_the_bracket_dropped", 1, "x", "[ a ]c", true, true, R"~([TexToken " a" ""])~", "c"},
        ArgumentCase{"blanks_before_the_bracket", 1, "x", " [y]c", true, true, R"~([TexToken "y" ""])~", "c"},
        ArgumentCase{"blanks_after_the_option_dropped", 1, "x", "[y] text", true, true, R"~([TexToken "y" ""])~",
                     "text"},
        ArgumentCase{"no_count_with_a_default", 0, "x", "[y] text", true, true, R"~([TexToken "y" ""])~", "text"},
        ArgumentCase{"control_sequence_in_brackets_stays", 1, "x", "[\\a]", true, true, R"~([TexToken "\\a" ""])~", ""},
        ArgumentCase{"paragraph_before_the_bracket", 1, "x", "\n\n[y]", true, false, R"~([TexToken "x" ""])~",
                     "\n\n[y]"},
        ArgumentCase{"unclosed_bracket", 1, "x", "[y", false, true, "", ""},
        ArgumentCase{"mandatory_missing_after_the_option", 2, "x", "[y]", false, true, "", ""},
        // The count less one wraps: the lowest count reads items up to the end.
        ArgumentCase{"lowest_count_wraps", INT64_MIN, "x", "[y]ab", false, true, "", ""}),
    test::caseName);

TEST(Arguments, OptionalArgumentStandsJustBehindItsBracket) {
  for (const auto& [input, printed] :
       {std::pair<std::string, std::string>{"[y]{b}", R"~(TexToken (Start 1 4) (Stop 1 4) "y" "")~"},
        {"\n{b}", R"~(TexToken (Start 2 1) (Stop 2 1) "x" "")~"}}) {
    test::Harness h(input);
    auto r = userEnvironmentArguments(h.start(), h.env, Mode::Tex, OptionalText::just(Text::copy(U"x", h.arena)), 2);
    ASSERT_TRUE(r.ok) << input;
    std::string shown;
    showTexNode(0, *r.value.nodes[0], shown);
    EXPECT_EQ(shown, printed);
  }
}

//=== code ===//

struct CodeCase {
  const char* name;
  std::string beginCode;
  std::string endCode;
  std::vector<std::string> arguments;  // each read as one argument item
  std::string begin;                   // a trap shown as "<stop>"
  std::string end;
};
void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }
class Code : public testing::TestWithParam<CodeCase> {};

TEST_P(Code, SubstitutesAndSpacesByTheBeginText) {
  const CodeCase& c = GetParam();
  Arena arena;
  Env env(arena);
  macros::MacroArguments arguments;
  for (const std::string& source : c.arguments) {
    const std::u32string text = test::chars(source);
    auto item =
        macros::argumentItem(Cursor{Input::document(Text::copy(text, arena), arena), initialState()}, env, Mode::Def);
    ASSERT_TRUE(item.ok) << source;
    arguments.nodes.push_back(item.value);
  }
  const UserEnvironmentCode code =
      userEnvironmentCode(arguments, test::bodyOf(env, c.beginCode), test::bodyOf(env, c.endCode), arena);
  EXPECT_EQ(test::expansionText(code.begin), c.begin);
  EXPECT_EQ(test::expansionText(code.end), c.end);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Code,
    testing::Values(CodeCase{"letter_spaces_both", "Proof.", "QED", {}, " Proof.", " QED"},
                    CodeCase{"command_spaces_neither", "\\textbf{Proof.}", "QED", {}, "\\textbf{Proof.}", "QED"},
                    CodeCase{"empty_end_becomes_a_space", "Note", "", {}, " Note", " "},
                    CodeCase{"end_letter_alone_gets_none", "", "Bye", {}, "", "Bye"},
                    CodeCase{"accented_argument", "#1", "", {"{\xe9lan}"}, " \xe9lan", " "},
                    CodeCase{"digit_is_no_letter", "2 items", "x", {}, "2 items", "x"},
                    CodeCase{"empty_argument_then_nothing", "#1", "End", {"{}"}, "", "End"},
                    CodeCase{"test_sees_the_joined_text", "#1Hi", "", {"{}"}, " Hi", " "},
                    CodeCase{"blank_first", " a", "b", {}, " a", "b"},
                    CodeCase{"unbraced_argument_keeps_its_blank", "#1", "#1", {" x"}, " x", " x"},
                    CodeCase{"group_in_the_code", "{#1}", "", {"{a}"}, "{a}", ""},
                    // The trap stands where the text is missing; no space is
                    // decided on a text that cannot be read.
                    CodeCase{"reference_past_the_arguments", "#3x", "#3", {"{a}", "{b}"}, "<stop>", "<stop>"}),
    test::caseName);

//=== body and rewrite ===//

/// `state` with the environment `name` defined by begin and end code written as source.
TexState withEnvironment(Env& env, const TexState& state, std::string_view name, std::string_view beginCode,
                         std::string_view endCode, std::int64_t count = 0, const char* defaultText = nullptr) {
  const OptionalText d =
      defaultText ? OptionalText::just(Text::copy(test::chars(defaultText), env.arena)) : OptionalText{};
  const Text key = Text::copy(test::chars(name), env.arena);
  const Tex* definition = makeNewEnvironment(env.arena, {1, 1}, {1, 1}, key, count, d, test::bodyOf(env, beginCode),
                                             test::bodyOf(env, endCode), Text());
  return state.withEnvironment(key, definition, env.arena);
}

struct BodyCase {
  const char* name;
  std::string input;  // just after the arguments
  std::string blank;  // read before "\begin"
  std::string beginCode;
  std::string endCode;
  bool ok;
  std::string rest;  // the input after the environment
};
void PrintTo(const BodyCase& c, std::ostream* os) { *os << c.name; }
class Body : public testing::TestWithParam<BodyCase> {};

TEST_P(Body, PutsTheTextsInFrontOfTheRest) {
  const BodyCase& c = GetParam();
  for (bool errorsOn : {true, false}) {
    test::Harness h(c.input, errorsOn);
    h.env.grammar = &test::formulaGrammar();
    // The environment is defined, so that it nests in its own body.
    const Cursor start{h.start().input, withEnvironment(h.env, initialState(), "e", c.beginCode, c.endCode)};
    const UserEnvironmentCode code = userEnvironmentCode(macros::MacroArguments{}, test::bodyOf(h.env, c.beginCode),
                                                         test::bodyOf(h.env, c.endCode), h.arena);
    auto r = userEnvironmentBody(start, h.env, Mode::Tex, Text::copy(U"e", h.arena),
                                 Text::copy(test::chars(c.blank), h.arena), code, true);
    EXPECT_EQ(r.ok, c.ok) << errorsOn;
    if (!r.ok) {
      EXPECT_TRUE(r.consumed);
      continue;
    }
    EXPECT_EQ(r.value, emptyNode());
    EXPECT_EQ(test::Harness::rest(r.next), c.rest) << errorsOn;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Body,
    testing::Values(BodyCase{"blanks_before_the_marker_dropped", "ab\n\\end{e}cd", "", "(", ")", true, "(ab)cd"},
                    BodyCase{"empty_body", "\\end{e}cd", "", "(", ")", true, "()cd"},
                    BodyCase{"blank_before_begin_leads", "a\\end{e}b", "\n", "(", ")", true, "\n(a)b"},
                    BodyCase{"blanks_inside_the_marker_dropped", "a\\end %c\n{e}b", "", "(", ")", true, "(a)b"},
                    BodyCase{"no_marker_with_a_blank_in_the_braces", "a\\end{ e}b", "", "(", ")", false, ""},
                    // A control word that ends the body ends there: an empty group keeps it
                    // from the letters of the end text.
                    BodyCase{"control_word_ends_with_the_body", "a\\foo\\end{e}", "", "", "xyz", true, "a\\foo{}xyz"},
                    BodyCase{"body_and_end_text_join", "ab\\end{e}", "", "", "xyz", true, "abxyz"},
                    BodyCase{"paragraph_break_comes_back_as_a_break", "One\n\nTwo\\end{e}", "", "", "", true,
                             "One\n\nTwo"},
                    BodyCase{"verbatim_comes_back_in_its_environment", "\\verb|%x|\\end{e}", "", "", "", true,
                             "\\begin{verbatim}%x\\end{verbatim}"},
                    BodyCase{"end_inside_a_group_is_body", "{\\end{e}}\\end{e}", "", "(", ")", true, "({\\end{e}})"},
                    // The inner environment is expanded in the first reading; the outer
                    // text holds its expansion, and the outer body ends at the second marker.
                    BodyCase{"nested_in_itself", "a\\begin{e}b\\end{e}c\\end{e}d", "", "(", ")", true, "(a(b)c)d"},
                    BodyCase{"input_ends_first", "ab", "", "(", ")", false, ""}),
    test::caseName);

/// One element of running text (or of a formula) read with `e` defined.
test::Parsed elementWithEnvironment(std::string_view input, Mode mode, std::string_view beginCode,
                                    std::string_view endCode, std::int64_t count = 0,
                                    const char* defaultText = nullptr) {
  return test::parseWithGrammar(input, [&](const Cursor& at, Env& env) {
    const Cursor start{at.input, withEnvironment(env, at.state, "e", beginCode, endCode, count, defaultText)};
    return parser::parseExpr(start, env, mode);
  });
}

struct ExpansionCase {
  const char* name;
  std::string input;
  std::int64_t count;
  const char* defaultText;
  std::string tree;  // the element
  std::string rest;
};
void PrintTo(const ExpansionCase& c, std::ostream* os) { *os << c.name; }
class Expansion : public testing::TestWithParam<ExpansionCase> {};

TEST_P(Expansion, YieldsTheEmptyNodeAndTheNewInput) {
  const ExpansionCase& c = GetParam();
  auto p = elementWithEnvironment(c.input, Mode::Tex, "<#1>", "|", c.count, c.defaultText);
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(p.tree, c.tree);
  EXPECT_EQ(p.rest, c.rest);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Expansion,
    testing::Values(ExpansionCase{"argument_in_place", " \\begin{e}{a}b\\end{e}c", 1, nullptr, R"~(TexEmpty "")~",
                                  " <a>b|c"},
                    ExpansionCase{"blanks_after_the_opening_dropped", "\\begin{e}  %c\n{a}b\\end{e}", 1, nullptr,
                                  R"~(TexEmpty "")~", "<a>b|"},
                    ExpansionCase{"default", "\\begin{e} b\\end{e}", 1, "d", R"~(TexEmpty "")~", "<d>b|"},
                    ExpansionCase{"blank_line_after_the_opening_stays", "\\begin{e}\n\nb\\end{e}", 1, "d",
                                  R"~(TexEmpty "")~", "<d>\n\nb|"},
                    // Without the end marker the alternative fails as a whole, and the
                    // later alternatives read the backslash.
                    ExpansionCase{"unclosed", "\\begin{e}{a}b", 1, nullptr, R"~(TexSymbol "\\" "")~", "begin{e}{a}b"},
                    ExpansionCase{"arguments_missing", "\\begin{e}", 1, nullptr, R"~(TexSymbol "\\" "")~", "begin{e}"}),
    test::caseName);

TEST(Expansion, CodeUsedAgainIsPutInAgain) {
  // The second use of a definition finds what the first kept of its code, or
  // that its code is too large to keep; either way the texts are the same.
  std::string refs;
  for (std::size_t i = 0; i < 6000; ++i) refs += "#1";
  struct Case {
    std::string beginCode, endCode, rest;
  };
  const Case cases[] = {
      {"<#1|", "|#1>", "<a|x|a>"}, {"#1#1", "", " aax "}, {refs, "#1", " " + std::string(6000, 'a') + "x a"}};
  for (const Case& c : cases) {
    test::Harness h("{a}x\\end{e}");
    h.env.grammar = &test::formulaGrammar();
    const TexState state = withEnvironment(h.env, initialState(), "e", c.beginCode, c.endCode, 1);
    const Tex* definition = state.environmentState.find(U"e");
    ASSERT_NE(definition, nullptr);
    for (int use = 0; use < 2; ++use) {
      auto r = expandUserEnvironment(Cursor{h.start().input, state}, h.env, Mode::Tex,
                                     definition->as<TexNewEnvironment>(), U"e", Text(), true);
      ASSERT_TRUE(r.ok) << use;
      EXPECT_EQ(test::Harness::rest(r.next), c.rest) << c.beginCode.substr(0, 8) << " " << use;
    }
  }
}

TEST(Expansion, TheSecondReadingCountsOnFromTheEndMarker) {
  auto p = test::parseWithGrammar("\\begin{e}x\\end{e}", [&](const Cursor& at, Env& env) {
    const Cursor start{at.input, withEnvironment(env, at.state, "e", "(", ")")};
    return parser::parseDocument(start, env);
  });
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(p.full, R"~(Tex (Start 1 1) (Stop 1 21) [TexEmpty "",TexSymbol (Start 1 18) (Stop 1 19) "(" "",)~"
                    R"~(TexToken (Start 1 19) (Stop 1 20) "x" "",TexSymbol (Start 1 20) (Stop 1 21) ")" ""])~");
}

TEST(Expansion, TheBodyIsReadInTheModeOfTheOpening) {
  // A plain environment's option is dropped whole in running text, and only
  // its "[" inside a formula: the body's text shows which mode read it.
  const std::string input = "\\begin{e}\\begin{x}[t]a\\end{x}\\end{e}";
  EXPECT_EQ(elementWithEnvironment(input, Mode::Tex, "", "").rest, "\\begin{x}a\\end{x}");
  EXPECT_EQ(elementWithEnvironment(input, Mode::Math, "", "").rest, "\\begin{x}t]a\\end{x}");
}

TEST(Expansion, ASubstitutionStopWaitsForItsPlace) {
  // Closed: the stop comes when the begin text is read. Unclosed: the
  // alternative fails before any text is made, and nothing stops.
  test::Harness h("\\begin{e}x\\end{e}");
  h.env.grammar = &test::formulaGrammar();
  const Cursor start{h.start().input, withEnvironment(h.env, initialState(), "e", "#1", "")};
  EXPECT_THROW(
      {
        try {
          parser::texExpr(start, h.env);
        } catch (const Fatal& stop) {
          EXPECT_STREQ(stop.what(), kIndexTooLarge);
          throw;
        }
      },
      Fatal);
  auto unclosed = elementWithEnvironment("\\begin{e}x", Mode::Tex, "#1", "");
  EXPECT_EQ(unclosed.tree, R"~(TexSymbol "\\" "")~");
}

TEST(Expansion, UnclosedEnvironmentsAreReadOnce) {
  // Without remembered failures every unclosed environment doubles the
  // reading of what follows it; the guard is the suite's timeout.
  std::string input;
  for (int i = 0; i < 30; ++i) input += "\\begin{e}a";
  auto p = test::parseWithGrammar(input, [&](const Cursor& at, Env& env) {
    const Cursor start{at.input, withEnvironment(env, at.state, "e", "(", ")")};
    return parser::parseDocument(start, env);
  });
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.tree.find("TexEmpty"), std::string::npos);
}

//=== whole documents ===//

/// The program's output for `document`, or "stop: " and the fatal message.
std::string convert(std::string_view document) {
  try {
    return latin1(morvane::morvane(U"t", test::chars(document))) + "\n";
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

TEST_P(Documents, Convert) { EXPECT_EQ(convert(GetParam().document), GetParam().output); }

const std::string kStopTooMany = std::string("stop: ") + kTooMany;

INSTANTIATE_TEST_SUITE_P(
    Cases, Documents,
    testing::Values(
        DocumentCase{"definition_in_the_body_stays", "\\newenvironment{e}{}{}\\begin{e}\\newcommand{\\a}{b}\\end{e}\\a",
                     "b\n"},
        DocumentCase{"use_before_definition_expands_in_the_second_reading",
                     "\\newenvironment{e}{}{}\\begin{e}\\a\\newcommand{\\a}{b}\\end{e}", "b\n"},
        // The failed first reading leaves no definition behind: the first
        // \a is read before the definition, as text.
        DocumentCase{"unclosed_body_defines_only_when_read_as_text",
                     "\\newenvironment{e}{X}{Y}\\begin{e}\\a\\newcommand{\\a}{b}\\a", "ab\n"},
        DocumentCase{"reference_stops_when_read", "\\newenvironment{e}[2]{#3}{}\\begin{e}{a}{b}x\\end{e}",
                     std::string("stop: ") + kIndexTooLarge},
        DocumentCase{"end_text_after_the_document_end_is_never_read",
                     "\\newenvironment{e}{\\begin{document}}{\\end{document}x#3}\\begin{e}x\\end{e}", "x\n"},
        DocumentCase{"end_text_that_starts_with_a_stop_waits_for_its_place",
                     "\\newenvironment{e}{\\begin{document}x\\end{document}}{#3}\\begin{e}y\\end{e}", "x\n"},
        // Environments that reopen themselves run into the rewrite bound,
        // also when their texts expand a macro on the way.
        DocumentCase{"reopens_itself", "\\newenvironment{e}{\\begin{e}}{\\end{e}}\\begin{e}x\\end{e}", kStopTooMany},
        DocumentCase{"reopens_itself_after_a_macro",
                     "\\def\\m{}\\newenvironment{e}{\\m\\begin{e}}{\\end{e}}\\begin{e}x\\end{e}", kStopTooMany},
        DocumentCase{"reopens_itself_before_a_macro",
                     "\\def\\m{}\\newenvironment{e}{\\begin{e}}{\\m\\end{e}}\\begin{e}x\\end{e}", kStopTooMany},
        DocumentCase{"reopens_itself_through_a_macro",
                     "\\def\\m{\\begin{e}}\\newenvironment{e}{\\m}{\\end{e}}\\begin{e}{}x\\end{e}", kStopTooMany}),
    test::caseName);

TEST(Documents, ASecondReadingWithManyExpansionsStaysWithinTheBound) {
  // More calls than the bound allows in a row, each first expanded when the
  // body is read again: the body is the document's text, so each call's name
  // starts the count afresh.
  std::string document = "\\newenvironment{e}{}{}\\begin{e}";
  for (int i = 0; i < 110000; ++i) document += "\\x ";
  document += "\\newcommand{\\x}{y}\\end{e}";
  EXPECT_EQ(convert(document), std::string(110000, 'y') + "\n");
}

//=== the body's first reading against the element parser ===//

/// The body read as the element parser reads it, one element at a time, each
/// element's text appended as it comes; then the marker and the rewritten
/// input, as userEnvironmentBody makes them.
Reply<const Tex*> bodyByElements(const Cursor& at, Env& env, Mode mode, TextView name, Text blank,
                                 const UserEnvironmentCode& code) {
  std::u32string text;
  auto body = rememberedManyTillFold(
      at, env, mode == Mode::Math ? memo::kEnvironmentItemsMath : memo::kEnvironmentItemsTex,
      [&](const Cursor& c) { return parser::tryExpr(c, env, mode); },
      [&](const Cursor& c) { return environmentEndAhead(c, env, name); },
      [&](const Tex* node) { macros::texListAsTxt(std::span<const Tex* const>(&node, 1), text); }, name);
  if (!body.ok) return failAs<const Tex*>(body);
  auto close = then(body, environmentEndMarker(body.next, env, name), env);
  if (!close.ok) return failAs<const Tex*>(close);
  return succeed(userEnvironmentInput(close.next, env, blank, code, text, true), emptyNode(), true, close.error);
}

// Prose, what breaks its runs, markers of "e" and of other environments,
// groups, formulas, commands and definitions that the first reading runs.
constexpr std::u32string_view kBodyPieces[] = {
    U"word",     U"Text",      U" ",         U" ",        U"  ",        U"a1.",        U"x,y",         U"(z)",
    U"\u00e9",   U"\u2200",    U"\n",        U"\n\n",     U"\t",        U"%c\n",       U"~",           U"[",
    U"]",        U"{",         U"}",         U"{ab}",     U"$",         U"$x^2$",      U"\\foo",       U"\\foo{a}",
    U"\\end{e}", U" \\end{e}", U"\\end {e}", U"\\end{f}", U"\\end{ e}", U"\\begin{e}", U"\\begin{f}x", U"\\def\\x{y}",
    U"\\x",      U"\\par",     U"\\verb|%|", U"\\\\",     U"#",         U"&"};

TEST(BodyFirstReading, GivesWhatTheElementParserGives) {
  constexpr std::uint64_t kCases = 1500;
  std::size_t closed = 0;
  for (std::uint64_t seed = 1; seed <= kCases; ++seed) {
    const test::GeneratedInput in = test::generatedInput(seed, kBodyPieces, 20);
    const Mode mode = seed % 4 == 0 ? Mode::Math : Mode::Tex;
    const bool errorsOn = seed % 5 == 0;
    const auto outcome = [&](auto read) {
      test::SegmentedHarness h(in.inserted, in.document + U"\\end{e}rest", errorsOn);
      h.env.grammar = &test::formulaGrammar();
      const Cursor start{h.start().input, withEnvironment(h.env, initialState(), "e", "(", ")")};
      const UserEnvironmentCode code =
          userEnvironmentCode(macros::MacroArguments{}, test::bodyOf(h.env, "("), test::bodyOf(h.env, ")"), h.arena);
      const Text name = Text::copy(U"e", h.arena);
      const Text blank = Text::copy(U"\n", h.arena);
      return test::nodeOutcome([&] { return read(start, h.env, mode, name.view(), blank, code); });
    };
    const test::Outcome quick =
        outcome([](const Cursor& at, Env& env, Mode m, TextView name, Text blank, const UserEnvironmentCode& code) {
          return userEnvironmentBody(at, env, m, name, blank, code, true);
        });
    const test::Outcome exact = outcome(bodyByElements);
    ASSERT_EQ(quick, exact) << in.shown() << (mode == Mode::Math ? " in a formula" : "");
    closed += quick.ok;
  }
  EXPECT_GT(closed, kCases / 2);  // most bodies end at a marker
}

}  // namespace
}  // namespace morvane::environments
