/*
 * Checks the expansion of a macro call in its two stages. expandMacro reads the arguments that a
 * \newcommand or \def meaning asks for and returns the expansion as pieces, leaving its cursor
 * after the call; insertExpansion then puts a blank text and those pieces in front of the input
 * that remains. The tables cover the first stage for both kinds of meaning. The InsertExpansion
 * tests mostly chain the two, passing r.next and r.value on, so they first assert that the call
 * succeeded.
 */
#include "macros/expand_macro.hpp"

#include <gtest/gtest.h>

#include <string>

#include "macro_fixture.hpp"

namespace morvane::macros {
namespace {

/// A meaning written as: "nc" count, default or nullptr, body; or "def" parameters, body.
struct Meaning {
  bool def;
  std::int64_t count;
  // A null pointer means that no argument is optional; an empty string would be a default that
  // happens to be empty.
  const char* defaultText;
  const char* parameters;
  const char* body;
};
// The default comes last, after the body, so that rows without an optional argument can leave it
// out.
constexpr Meaning nc(std::int64_t count, const char* body, const char* defaultText = nullptr) {
  return {false, count, defaultText, "", body};
}
constexpr Meaning def(const char* parameters, const char* body) { return {true, 0, nullptr, parameters, body}; }

const Tex* meaningOf(Env& env, const Meaning& m) {
  return m.def ? test::defMeaning(env, "\\m", m.parameters, m.body)
               : test::newCommandMeaning(env, "\\m", m.count, m.defaultText, m.body);
}

struct CallCase {
  const char* name;
  Meaning meaning;
  std::string input;  // what follows the macro's name
  bool ok;
  bool consumed;
  std::string expansion;  // "<stop>" for a trap
  std::string rest;
};
void PrintTo(const CallCase& c, std::ostream* os) { *os << c.name; }
class ExpandMacro : public testing::TestWithParam<CallCase> {};

TEST_P(ExpandMacro, ReadsTheCallAndYieldsTheExpansion) {
  const CallCase& c = GetParam();
  for (bool errorsOn : {true, false}) {
    test::Harness h(c.input, errorsOn);
    // The meaning is built inside the loop because its nodes are made in the env of the current
    // harness.
    auto r = expandMacro(h.start(), h.env, Mode::Def, meaningOf(h.env, c.meaning));
    EXPECT_EQ(r.ok, c.ok) << errorsOn;
    EXPECT_EQ(r.consumed, c.consumed) << errorsOn;
    if (r.ok && c.ok) {
      EXPECT_EQ(test::expansionText(r.value), c.expansion);
      EXPECT_EQ(test::Harness::rest(r.next), c.rest);
    }
  }
}

// Blanks after a call without arguments go or stay by how the body ends: "ab" drops them, "a\b"
// keeps them. With a default, #1 comes from brackets if they are there, and "[]" gives an empty
// argument, not the default. Count zero with a default reads on to the group's end: "[x] a b}"
// gives x, "a" and " b". A closing brace ends the reading, so a count of 99999999999 before it
// still yields just "x". A reference past the count doesn't fail the call: "a#2" gives "a" and
// then a trap.
INSTANTIATE_TEST_SUITE_P(
    NewCommand, ExpandMacro,
    testing::Values(
        CallCase{"no_arguments_empty_body_drops_blanks", nc(0, ""), " x", true, true, "", "x"},
        CallCase{"arguments_read_and_dropped", nc(2, ""), "{a} {b}c", true, true, "", "c"},
        CallCase{"body_ending_in_a_command_keeps_the_blanks", nc(0, "a\\b"), " x", true, false, "a\\b", " x"},
        CallCase{"body_ending_in_a_letter_drops_blanks_and_comment", nc(0, "ab"), " %c\n x", true, true, "ab", "x"},
        CallCase{"arguments_in_place", nc(2, "(#1/#2)"), "a {b c}d", true, true, "(a/b c)", "d"},
        CallCase{"group_end_gives_empty_arguments", nc(2, "(#1/#2)"), "a}", true, true, "(a/)", "}"},
        CallCase{"optional_argument_given", nc(1, "(#1)", "d"), "[x]y", true, true, "(x)", "y"},
        CallCase{"optional_argument_default", nc(1, "(#1)", "d"), " y", true, true, "(d)", "y"},
        CallCase{"optional_argument_empty", nc(1, "(#1)", "d"), "[]y", true, true, "()", "y"},
        CallCase{"bracket_inside_a_group", nc(1, "(#1)", "d"), "[{a]b}]z", true, true, "({a]b})", "z"},
        CallCase{"unclosed_optional_argument", nc(1, "(#1)", "d"), "[x", false, false, "", ""},
        CallCase{"optional_then_mandatory", nc(2, "(#1/#2)", "d"), "[x] {y}z", true, true, "(x/y)", "z"},
        CallCase{"default_before_the_group_end", nc(2, "(#1/#2)", "d"), "}", true, false, "(d/)", "}"},
        CallCase{"count_zero_with_default_reads_to_the_group_end", nc(0, "(#1|#2|#3)", "d"), "[x] a b}", true, true,
                 "(x|a| b)", "}"},
        CallCase{"reference_past_the_count", nc(1, "a#2"), "x", true, true, "a<stop>", ""},
        CallCase{"huge_count_before_the_group_end", nc(99999999999, "x"), "}", true, false, "x", "}"},
        CallCase{"missing_argument", nc(1, "#1"), "", false, false, "", ""}),
    test::caseName);

// In "(#1,#2)" the brackets and comma are delimiters, so "(ab,c)" gives ab and c, and the body
// "#2-#1" swaps them to "c-ab". Before a closing brace "#1.#2." supplies three empty arguments,
// which is why #3 in the body yields nothing instead of a trap.
INSTANTIATE_TEST_SUITE_P(
    Def, ExpandMacro,
    testing::Values(CallCase{"no_parameters_drops_blanks", def("", "ab"), " x", true, true, "ab", "x"},
                    CallCase{"parameters_in_place", def("#1#2", "#2#1"), "ab", true, true, "ba", ""},
                    CallCase{"delimited", def("(#1,#2)", "#2-#1"), "(ab,c)", true, true, "c-ab", ""},
                    CallCase{"body_ending_in_a_command_reads_no_blanks", def("#1", "#1\\x"), " a", true, true, " a\\x",
                             ""},
                    CallCase{"three_empty_arguments", def("#1.#2.", "[#3]"), "}", true, false, "[]", "}"},
                    CallCase{"unmatched_parameter_text", def(".#1", ""), "x", false, false, "", ""}),
    test::caseName);

// The caller sees this general wording in place of the "." that was expected, still placed at the
// first character because nothing was consumed.
TEST(ExpandMacro, UnmatchedParameterTextExpectsTheArguments) {
  test::Harness h("x", test::kRecordErrors);
  auto r = expandMacro(h.start(), h.env, Mode::Def, test::defMeaning(h.env, "\\m", ".#1", ""));
  ASSERT_FALSE(r.ok);
  EXPECT_EQ(h.shown(r.error), "\"t\" (line 1, column 1):\nunexpected \"x\"\nexpecting error in parsing arguments.");
}

// The brackets and x fill columns 1 to 3, so the next character stands at column 4; the expansion
// has the x without its brackets.
TEST(ExpandMacro, OptionalArgumentTokenStandsAfterTheBracket) {
  test::Harness h("[x]");
  auto r = expandMacro(h.start(), h.env, Mode::Def, test::newCommandMeaning(h.env, "\\m", 1, "d", "#1"));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.next.point().column, 4u);
  EXPECT_EQ(test::expansionText(r.value), "x");
}

// Takes the meaning of \parindent from the starting state instead of building one, and expects a
// refusal that leaves the x unread.
TEST(ExpandMacro, OtherMeaningsFailWithoutConsuming) {
  test::Harness h("x");
  const Cursor at = h.start();
  auto r = expandMacro(at, h.env, Mode::Def, at.state.macroState.find(U"\\parindent"));
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.consumed);
}

TEST(InsertExpansion, PutsTheBlankTextFirst) {
  test::Harness h("rest");
  auto r = expandMacro(h.start(), h.env, Mode::Def, test::newCommandMeaning(h.env, "\\m", 0, nullptr, "\\b"));
  ASSERT_TRUE(r.ok);
  const Cursor rewritten = insertExpansion(r.next, h.env, Text::copy(U" %c\n", h.arena), r.value);
  // The control word that ends the expansion ends there: an empty group keeps
  // it from the letters after it.
  EXPECT_EQ(test::Harness::rest(rewritten), " %c\n\\b{}rest");
  EXPECT_EQ(rewritten.point().column, 1u);  // the position stays where the call ended
}

// Each argument is a piece of its own and the body text between them another:
// 2n - 1 pieces and the blank, around the few that are gathered on the stack.
TEST(InsertExpansion, PutsBackEveryPieceInOrder) {
  // These counts give 1, 7, 9 and 17 pieces, or 2, 8, 10 and 18 with the blank, so both short and
  // long lists are put back. For 4 the body is "#1-#2-#3-#4", the input "{a}{b}{c}{d}rest" and the
  // result " a-b-c-drest".
  for (int count : {1, 4, 5, 9}) {
    std::string body, input, expected = " ";
    for (int i = 1; i <= count; ++i) {
      const char letter = static_cast<char>('a' + i - 1);
      body += (i > 1 ? "-#" : "#") + std::to_string(i);
      // The std::string around the brace is needed: adding a char to a plain literal would move
      // its pointer instead of joining text.
      input += std::string("{") + letter + "}";
      expected += (i > 1 ? std::string("-") : std::string()) + letter;
    }
    test::Harness h(input + "rest");
    auto r = expandMacro(h.start(), h.env, Mode::Def, test::newCommandMeaning(h.env, "\\m", count, nullptr, body));
    ASSERT_TRUE(r.ok) << count;
    EXPECT_EQ(r.value.pieces.size(), static_cast<std::size_t>(2 * count - 1)) << count;
    const Cursor rewritten = insertExpansion(r.next, h.env, Text::single(U' ', h.arena), r.value);
    EXPECT_EQ(test::Harness::rest(rewritten), expected + "rest") << count;
  }
}

TEST(InsertExpansion, EmptyExpansionLeavesTheInputWhereItWas) {
  test::Harness h("ab");
  // Steps over the a by hand and keeps the state, so the cursor stands at column 2; with no blank
  // text and no pieces, insertExpansion must leave both the input and that column as they are.
  const Cursor afterA{h.start().input.next(), h.start().state};
  const Cursor same = insertExpansion(afterA, h.env, Text(), Expansion{});
  EXPECT_EQ(test::Harness::rest(same), "b");
  EXPECT_EQ(same.point().column, 2u);
}

}  // namespace
}  // namespace morvane::macros
