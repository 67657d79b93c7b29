/*
 * Exercises the small readers that definition commands use for closing brackets, command names,
 * argument counts, default values, register numbers and the bar delimiter. Their results have
 * different types, so each reader is wrapped in a function that turns its value into text, and one
 * table and one test body serve them all. Every case runs with and without recorded errors and
 * must give the same flags, value and remaining input. The conversion of a count's digits to a
 * number is checked on its own at the end.
 */
#include "definitions/definition_arguments.hpp"

#include <gtest/gtest.h>

#include "harness.hpp"
#include "macros/tex_as_txt.hpp"
#include "unit/macros/macro_fixture.hpp"

namespace morvane::definitions {
namespace {

/// A reader under test, its value shown as text.
using ShownReader = Reply<std::string> (*)(const Cursor&, Env&);

// Swaps the value for its text and passes on the place, the consumed flag and the error, so the
// wrapper does not hide what the reader reported.
template <class T>
Reply<std::string> shown(const Reply<T>& r, std::string text) {
  if (!r.ok) return failAs<std::string>(r);
  return succeed(r.next, std::move(text), r.consumed, r.error);
}
Reply<std::string> commandShown(const Reply<const Tex*>& r) {
  // The text is worked out before shown looks at the reply, so the value may be dereferenced here
  // just when the reading succeeded.
  return shown(r, r.ok ? latin1(macros::texAsTxt(*r.value)) : "");
}
Reply<std::string> optionShown(const Reply<OptionalText>& r) {
  // The brackets tell an empty default, shown as "[]", from an absent one, shown as nothing.
  return shown(r, r.ok && r.value.present ? "[" + latin1(r.value.text.view()) + "]" : "");
}

/// The macros of the \let cases: \m expands to \c, \t to text.
TexState letState(Env& env) {
  TexState s = test::withMeaning(env, initialState(), test::newCommandMeaning(env, "\\m", 0, nullptr, "\\c"));
  return test::withMeaning(env, s, test::newCommandMeaning(env, "\\t", 0, nullptr, "xyz"));
}

// A lambda without captures converts to a plain function pointer, which is what the table stores.
// The "v" handed in must come back as the value once the closing brace has been read.
constexpr ShownReader braceValue = [](const Cursor& at, Env& env) {
  return closingBraceValue(at, env, std::string("v"));
};
constexpr ShownReader bracketValue = [](const Cursor& at, Env& env) {
  return closingBracketValue(at, env, std::string("v"));
};
constexpr ShownReader commandArgument = [](const Cursor& at, Env& env) {
  return commandShown(definedCommandArgument(at, env));
};
constexpr ShownReader count = [](const Cursor& at, Env& env) {
  auto r = argumentCountOption(at, env);
  return shown(r, r.ok ? latin1(r.value.view()) : "");
};
constexpr ShownReader countAfterBlanks = [](const Cursor& at, Env& env) {
  auto r = argumentCountOptionAfterBlanks(at, env);
  return shown(r, r.ok ? latin1(r.value.view()) : "");
};
constexpr ShownReader defaultOption = [](const Cursor& at, Env& env) {
  return optionShown(defaultArgumentOption(at, env));
};
constexpr ShownReader defaultAfterBlanks = [](const Cursor& at, Env& env) {
  return optionShown(defaultArgumentOptionAfterBlanks(at, env));
};
// Keeps the input of the given cursor but replaces its macro state, so that \m and \t are defined
// when reading starts.
constexpr ShownReader letSecond = [](const Cursor& at, Env& env) {
  return commandShown(letArguments(Cursor{at.input, letState(env)}, env, Mode::Tex));
};
// Compares the node's address with the shared empty node: the digits are read and dropped, and any
// other node would show as an empty text and fail the case.
constexpr ShownReader registerNumber = [](const Cursor& at, Env& env) {
  auto r = registerNumberAfterBlanks(at, env);
  return shown(r, r.ok && r.value == emptyNode() ? "empty" : "");
};
constexpr ShownReader bar = [](const Cursor& at, Env& env) { return shown(barDelimiterEnd(at, env), "|"); };

struct ReaderCase {
  const char* name;
  ShownReader read;
  std::string input;
  bool ok;
  bool consumed;
  std::string value;
  std::string rest;
};
void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }
class DefinitionArguments : public testing::TestWithParam<ReaderCase> {};

TEST_P(DefinitionArguments, ReadAndDropTheirBlanks) {
  const ReaderCase& c = GetParam();
  // The flags and the result may not depend on whether errors are recorded. The value printed with
  // a failed check tells which round it was.
  for (bool errorsOn : {true, false}) {
    test::Harness h(c.input, errorsOn);
    auto r = c.read(h.start(), h.env);
    EXPECT_EQ(r.ok, c.ok) << errorsOn;
    EXPECT_EQ(r.consumed, c.consumed) << errorsOn;
    if (r.ok && c.ok) {
      EXPECT_EQ(r.value, c.value);
      EXPECT_EQ(test::Harness::rest(r.next), c.rest);
    }
  }
}

// A wrong character at once is a failure without consumption, but after a blank the failure
// reports consumed input, because the blank had already been read.
INSTANTIATE_TEST_SUITE_P(ClosingValues, DefinitionArguments,
                         testing::Values(ReaderCase{"brace", braceValue, "}x", true, true, "v", "x"},
                                         ReaderCase{"blanks_and_brace", braceValue, " }", true, true, "v", ""},
                                         ReaderCase{"letter", braceValue, "x", false, false, "", ""},
                                         ReaderCase{"blank_then_letter", braceValue, " x", false, true, "", ""},
                                         ReaderCase{"comment_before_the_bracket", bracketValue, "%c\n]", true, true,
                                                    "v", ""}),
                         test::caseName);

// The input begins behind the opening brace, which is why a case starts with the command or its
// blanks. With a second command before the brace the reading fails after consuming. The \let
// reader expands what it meets, so \m yields \c, while \parindent, a register, comes back as
// itself.
INSTANTIATE_TEST_SUITE_P(
    Names, DefinitionArguments,
    testing::Values(ReaderCase{"command_between_blanks", commandArgument, " \\a }x", true, true, "\\a", "x"},
                    ReaderCase{"brace_first", commandArgument, "}", false, false, "", ""},
                    ReaderCase{"letter_first", commandArgument, "a}", false, false, "", ""},
                    ReaderCase{"two_commands", commandArgument, "\\a\\b}", false, true, "", ""},
                    ReaderCase{"command_at_the_end", commandArgument, "\\a", false, true, "", ""},
                    ReaderCase{"let_undefined", letSecond, "\\b}", true, true, "\\b", ""},
                    ReaderCase{"let_register", letSecond, "\\parindent }x", true, true, "\\parindent", "x"},
                    ReaderCase{"let_two_commands", letSecond, "\\b\\c}", false, true, "", ""},
                    ReaderCase{"let_letter", letSecond, "b}", false, false, "", ""},
                    ReaderCase{"let_brace", letSecond, "}", false, false, "", ""},
                    ReaderCase{"let_expands_a_macro", letSecond, "\\m}", true, true, "\\c", ""},
                    // The expansion of \t is no control sequence: the command of the call stands.
                    ReaderCase{"let_macro_expanding_to_text", letSecond, "\\t}x", true, true, "\\t", "x"}),
    test::caseName);

// The digits are returned as written, so "007" keeps its zeros. Blanks after the digits are
// dropped by the plain reader, but blanks before them need the variant that skips them first.
INSTANTIATE_TEST_SUITE_P(Counts, DefinitionArguments,
                         testing::Values(ReaderCase{"digit", count, "2]", true, true, "2", ""},
                                         ReaderCase{"digits_then_blank", count, "12 ]x", true, true, "12", "x"},
                                         ReaderCase{"leading_zeros_stay", count, "007]", true, true, "007", ""},
                                         ReaderCase{"blank_first", count, " 2]", false, false, "", ""},
                                         ReaderCase{"bracket_first", count, "]", false, false, "", ""},
                                         ReaderCase{"digit_then_letter", count, "2x]", false, true, "", ""},
                                         ReaderCase{"after_blanks", countAfterBlanks, " 2]", true, true, "2", ""}),
                         test::caseName);

// Blanks before the closing bracket are dropped while those before the first item stay, so " a b
// ]" gives "[ a b]". The variant that skips blanks first loses the leading one too. A bracket
// inside braces does not end the default. The unclosed case reports nothing consumed although a
// letter was there to read.
INSTANTIATE_TEST_SUITE_P(
    Defaults, DefinitionArguments,
    testing::Values(ReaderCase{"empty", defaultOption, "]", true, true, "[]", ""},
                    ReaderCase{"blanks_only", defaultOption, " ]", true, true, "[]", ""},
                    ReaderCase{"one_letter", defaultOption, "a]x", true, true, "[a]", "x"},
                    ReaderCase{"blanks_before_items_stay", defaultOption, " a b ]", true, true, "[ a b]", ""},
                    ReaderCase{"bracket_inside_a_group", defaultOption, "{]}]", true, true, "[{]}]", ""},
                    ReaderCase{"command_not_expanded", defaultOption, "\\b]", true, true, "[\\b]", ""},
                    ReaderCase{"unclosed", defaultOption, "a", false, false, "", ""},
                    ReaderCase{"after_blanks", defaultAfterBlanks, " a ]", true, true, "[a]", ""}),
    test::caseName);

// After a blank the two readers fail differently: the register number reports the blank as
// consumed, while the bar reader gives it back, so that something else can be tried from the same
// place.
INSTANTIATE_TEST_SUITE_P(RegisterNumbersAndBars, DefinitionArguments,
                         testing::Values(ReaderCase{"number", registerNumber, "255", true, true, "empty", ""},
                                         ReaderCase{"blanks_and_number", registerNumber, "  12x", true, true, "empty",
                                                    "x"},
                                         ReaderCase{"no_digit", registerNumber, "x", false, false, "", ""},
                                         ReaderCase{"blank_then_no_digit", registerNumber, " x", false, true, "", ""},
                                         ReaderCase{"bar", bar, "|", true, true, "|", ""},
                                         ReaderCase{"blanks_and_bar", bar, "  |", true, true, "|", ""},
                                         ReaderCase{"no_bar_gives_the_blanks_back", bar, " x|", false, false, "", ""}),
                         test::caseName);

// The digits are summed modulo 2 to the 64 and the result is taken as a signed number, so a long
// count neither fails nor saturates.
TEST(CountValue, WrapsModulo2To64) {
  EXPECT_EQ(countValue(U"0"), 0);
  EXPECT_EQ(countValue(U"007"), 7);
  // This is 2 to the 64 plus 1, which leaves 1. The next value, 2 to the 64 minus 1, has all bits
  // set and reads as -1, and 2 to the 63 becomes the smallest signed number.
  EXPECT_EQ(countValue(U"18446744073709551617"), 1);
  EXPECT_EQ(countValue(U"18446744073709551615"), -1);
  EXPECT_EQ(countValue(U"9223372036854775808"), INT64_MIN);
  // Larger than 32 bits can hold, so the value must not be narrowed on the way.
  EXPECT_EQ(countValue(U"99999999999"), 99999999999);
}

}  // namespace
}  // namespace morvane::definitions
