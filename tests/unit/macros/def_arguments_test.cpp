/*
 * Checks how defArgumentParser matches the input after a macro against the parameter text of a
 * \def, and which argument lists it returns. Rows in a compact notation become parameter nodes
 * through test::parametersOf, and one parameterized test compares success, consumption, arguments
 * and remaining input. The paragraph break rows run through that same test. Separate tests look at
 * what the table can't show: the wording of errors, and the Fatal thrown when matching reaches a
 * node it has no rule for.
 */
#include "macros/def_arguments.hpp"

#include <gtest/gtest.h>

#include "macro_fixture.hpp"

namespace morvane::macros {
namespace {

struct MatchCase {
  const char* name;
  const char* parameters;  // the notation of test::parametersOf
  std::string input;
  bool ok;
  // Checked for failures too, since they differ: "ab" against "xab" fails with nothing consumed,
  // while against "ax" it fails after taking the a. A paragraph break against "\parx" fails with
  // nothing consumed, because the longer name is no \par.
  bool consumed;
  std::string arguments;  // one "[...]" per argument, the texts of its nodes
  std::string rest;
};
void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }
class DefArgumentParser : public testing::TestWithParam<MatchCase> {};

TEST_P(DefArgumentParser, MatchesTheParameterText) {
  const MatchCase& c = GetParam();
  for (bool errorsOn : {true, false}) {
    test::Harness h(c.input, errorsOn);
    // The parameters are built anew in each pass because they are made in the env of that pass's
    // harness.
    auto r = defArgumentParser(h.start(), h.env, Mode::Def, test::parametersOf(h.env, c.parameters));
    EXPECT_EQ(r.ok, c.ok) << errorsOn;
    EXPECT_EQ(r.consumed, c.consumed) << errorsOn;
    // Both flags are needed: a reply that succeeds against expectation is already reported above,
    // and the empty strings in a failing row are no expectation about its arguments or rest.
    if (r.ok && c.ok) {
      EXPECT_EQ(test::listsText(r.value), c.arguments);
      EXPECT_EQ(test::Harness::rest(r.next), c.rest);
    }
  }
}

// A delimiter ends an argument only where it matches whole. With "#1ab#2" on "xaxabc", the a
// before x fits only in part and joins the argument, the later "ab" matches, and the result is
// [x,a,x] and [c]. A closing brace at the start of an argument gives empty lists and stays unread,
// and their number isn't the number of parameters: "#1.#2." has two but yields three. Later in an
// argument the brace is an ordinary item, as in "a}b.c". The "#{" form needs the brace directly:
// "#1#{" fails on "ab {c}", while "#1 #{" accepts it.
INSTANTIATE_TEST_SUITE_P(
    Shapes, DefArgumentParser,
    testing::Values(
        MatchCase{"empty_parameter_text", "", "x", true, false, "", "x"},
        MatchCase{"closing_brace_one_parameter", "#1", " }", true, false, "[]", " }"},
        MatchCase{"closing_brace_two_parameters", "#1#2", "}", true, false, "[][]", "}"},
        MatchCase{"closing_brace_delimited", "#1.#2", "}", true, false, "[][]", "}"},
        MatchCase{"closing_brace_counts_nodes", "#1.#2.", "}", true, false, "[][][]", "}"},
        MatchCase{"closing_brace_hash_brace", "#1#{", "}", true, false, "[][]", "}"},
        MatchCase{"closing_brace_delimiter_hash_brace", "#1.#{", "}", true, false, "[][]", "}"},
        MatchCase{"group_is_one_item", "#1", "{ab}c", true, true, "[{ab}]", "c"},
        MatchCase{"letter_is_one_item", "#1", "abc", true, true, "[a]", "bc"},
        MatchCase{"end_of_input", "#1", "", false, false, "", ""},
        MatchCase{"two_undelimited", "#1#2", "ab", true, true, "[a][b]", ""},
        MatchCase{"delimited_by_a_full_stop", "#1.#2", "ab.c", true, true, "[a,b][c]", ""},
        MatchCase{"empty_before_the_delimiter", "#1.#2", ".c", true, true, "[][c]", ""},
        MatchCase{"brace_check_only_where_the_argument_begins", "#1.#2", "a}b.c", true, true, "[a,},b][c]", ""},
        MatchCase{"delimiter_of_two_nodes", "#1ab#2", "xaxabc", true, true, "[x,a,x][c]", ""},
        MatchCase{"delimiter_of_one_node", "#1<ab>#2", "xaxabc", true, true, "[x,a,x][c]", ""},
        MatchCase{"delimiter_word", "#1end", "xeyend.", true, true, "[x,e,y]", "."},
        MatchCase{"blank_delimiter", "#1 #2", "ab cd", true, true, "[a,b][c]", "d"},
        MatchCase{"blanks_and_comment_are_one_delimiter", "#1 #2", "ab  %c\ncd", true, true, "[a,b][c]", "d"},
        MatchCase{"blank_first_gives_an_empty_argument", "#1 #2", " cd", true, true, "[][c]", "d"},
        MatchCase{"blank_inside_a_group_is_no_delimiter", "#1 #2", "{a b}c d", true, true, "[{a b},c][d]", ""},
        MatchCase{"up_to_the_brace", "#1#{", "ab{c}", true, true, "[a,b]", "{c}"},
        MatchCase{"blank_before_the_brace_is_no_end", "#1#{", "ab {c}", false, true, "", ""},
        MatchCase{"blank_delimiter_and_brace", "#1 #{", "ab {c}", true, true, "[a,b]", "{c}"},
        MatchCase{"blank_delimiter_without_brace", "#1 #{", "a b {c}", false, true, "", ""},
        MatchCase{"delimiter_and_brace", "#1.#{", "ab.{x}", true, true, "[a,b]", "{x}"},
        MatchCase{"delimiter_without_brace", "#1.#{", "a.b.{", false, true, "", ""},
        MatchCase{"leading_delimiter", "ab#1", "abc", true, true, "[c]", ""},
        MatchCase{"leading_delimiter_missing", "ab", "xab", false, false, "", ""},
        MatchCase{"leading_delimiter_before_a_brace", "ab", "}", false, false, "", ""},
        MatchCase{"leading_delimiter_in_part", "ab", "ax", false, true, "", ""},
        MatchCase{"leading_empty_delimiter", "<>", "x", true, false, "", "x"},
        MatchCase{"leading_blank_delimiter", " #1", "  %c\nx", true, true, "[x]", ""},
        MatchCase{"leading_blank_delimiter_missing", " ", "x", false, false, "", ""},
        MatchCase{"hash_brace_alone", "#{", " {", true, false, "", " {"},
        MatchCase{"hash_brace_alone_without_brace", "#{", "x", false, false, "", ""},
        MatchCase{"item_after_a_delimiter_missing", "a#1", "a", false, true, "", ""},
        MatchCase{"delimiter_then_parameter_missing", ".#1", "x", false, false, "", ""}),
    test::caseName);

// A paragraph break of a parameter text ("\par" or a blank line) is matched by
// a blank line or by an explicit "\par", wherever it stands.
INSTANTIATE_TEST_SUITE_P(
    ParagraphBreaks, DefArgumentParser,
    testing::Values(MatchCase{"explicit_par", "#1<\n\n>", "a\\par b", true, true, "[a]", " b"},
                    MatchCase{"blank_line", "#1<\n\n>", "a\n\nb", true, true, "[a]", "b"},
                    MatchCase{"blank_line_of_three_line_ends", "#1<\n\n>", "a\n\n\nb", true, true, "[a]", "\nb"},
                    MatchCase{"par_after_other_delimiter_text", "#1.<\n\n>", "a.\\par b", true, true, "[a]", " b"},
                    MatchCase{"par_before_other_delimiter_text", "#1<\n\n>.", "a\\par. b", true, true, "[a]", " b"},
                    MatchCase{"word_that_begins_with_par", "#1<\n\n>", "a\\parskip b\n\nc", true, true,
                              "[a,\\parskip, b]", "c"},
                    MatchCase{"one_par_for_two", "#1<\n\n\n\n>", "a\\par b", true, true, "[a]", " b"},
                    MatchCase{"par_before_a_brace", "#1<\n\n>#{", "a\\par{b}", true, true, "[a]", "{b}"},
                    MatchCase{"par_and_no_brace", "#1<\n\n>#{", "a\\par b{", false, true, "", ""},
                    MatchCase{"leading_par", "<\n\n>#1", "\\par b", true, true, "[ b]", ""},
                    MatchCase{"leading_par_as_a_blank_line", "<\n\n>#1", "\n\nb", true, true, "[b]", ""},
                    MatchCase{"leading_par_before_a_letter", "<\n\n>", "\\parx", false, false, "", ""},
                    MatchCase{"one_line_end_is_no_par", "#1<\n>", "a\\par b\nc", true, true, "[a,\n\n, b]", "c"}),
    test::caseName);

// The leading a matches, then the input ends where #1 needs an item. The message must carry the
// label with its exact spelling and its closing line end, so changing either breaks this test.
TEST(DefArgumentParser, LabelsFailuresAfterEarlierSteps) {
  test::Harness h("a", test::kRecordErrors);
  auto r = defArgumentParser(h.start(), h.env, Mode::Def, test::parametersOf(h.env, "a#1"));
  ASSERT_FALSE(r.ok);
  const std::string shown = h.shown(r.error);
  EXPECT_NE(shown.find("expecting Error in scaning \\def argmuments!!!!\n"), std::string::npos) << shown;
  // A partial delimiter keeps the error of the text match itself.
  test::Harness partial("ax", test::kRecordErrors);
  // The angle brackets make "ab" one node, so the mismatch at x falls inside a single text match
  // and the report names the whole text, not the label.
  auto p = defArgumentParser(partial.start(), partial.env, Mode::Def, test::parametersOf(partial.env, "<ab>"));
  EXPECT_NE(partial.shown(p.error).find("expecting \"ab\""), std::string::npos) << partial.shown(p.error);
}

// Nodes of another kind: the run stops when the matching reaches them.
TEST(DefArgumentParser, OtherNodesStopTheRunWhenReached) {
  // Folds the three possible endings into one string: a match, an ordinary failure and a thrown
  // Fatal. The return type is spelled out because the branches return a std::string and a const
  // char*; it also copies the message before the exception object is gone.
  auto attempt = [](std::string_view input, bool otherFirst) -> std::string {
    test::Harness h(input);
    const Tex* other = texToken(h.arena, {1, 1}, {1, 2}, Text::single(U'z', h.arena), Text());
    const Tex* one = makeDefArgExp(h.arena, {1, 1}, {1, 2}, 1);
    std::vector<const Tex*> nodes = otherFirst ? std::vector{other, one} : std::vector{one, other};
    try {
      auto r = defArgumentParser(h.start(), h.env, Mode::Def, NodeList::copy(nodes, h.arena));
      return r.ok ? "ok " + test::listsText(r.value) : "failed";
    } catch (const Fatal& stop) {
      return stop.what();
    }
  };
  // The closing brace is noticed before the matching gets to the token, so two empty arguments
  // come back and nothing is thrown.
  EXPECT_EQ(attempt("}", false), "ok [][]");
  // The parameter takes x first, so the message lists only the nodes still to be matched, here the
  // token alone.
  EXPECT_EQ(attempt("x", false), "Error in scaning \\def argmuments!!!!\n[TexToken (Start 1 1) (Stop 1 2) \"z\" \"\"]");
  // With the token in front, even empty input throws instead of failing, and the message lists
  // both nodes because none has been matched.
  EXPECT_EQ(attempt("", true),
            "Error in scaning \\def argmuments!!!!\n[TexToken (Start 1 1) (Stop 1 2) \"z\" \"\","
            "TexDefArgExp (Start 1 1) (Stop 1 2) 1]");
}

}  // namespace
}  // namespace morvane::macros
