/*
 * Checks parameterReference, which reads optional blanks, one or more "#" and a single digit. The
 * number of hashes decides the node: one gives a TexNewCommandArg with a number, more give a
 * Symbol whose text has one hash less. Successful rows compare the node's fields, positions and
 * rest; failing rows compare consumption and, where given, the message. Both suites run with error
 * recording on and off.
 */
#include "scan/parameter_reference.hpp"

#include <gtest/gtest.h>

#include "harness.hpp"
#include "scan_cases.hpp"

namespace morvane::scan {
namespace {

using test::Harness;

// One accepted input. The stop point lies just behind the last character read, so "#1" read from
// column 1 stops at {1, 3}.
struct ParameterCase {
  const char* name;
  std::string input;
  TexKind kind;
  std::string text;  // the digit for a TexNewCommandArg, texText for a TexSymbol
  std::string blankBefore;
  Point stop;
  std::string rest;
};
void PrintTo(const ParameterCase& c, std::ostream* os) { *os << c.name; }
class ParameterReference : public testing::TestWithParam<ParameterCase> {};

TEST_P(ParameterReference, OneHashIsAParameterMoreAreASymbol) {
  const ParameterCase& c = GetParam();
  for (bool errorsOn : {true, false}) {
    Harness h(c.input, errorsOn);
    auto r = parameterReference(h.start(), h.env);
    // A fatal assertion is needed, since the lines below dereference the value, which a failed
    // reply does not provide.
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.consumed);
    if (c.kind == TexKind::NewCommandArg) {
      // The kind is asserted before the cast in the next line, so a wrong node ends the test
      // instead of being read as the wrong type.
      ASSERT_EQ(r.value->kind, c.kind);
      const auto& arg = r.value->as<TexNewCommandArg>();
      EXPECT_EQ(std::to_string(arg.parameterNumber), c.text);
      EXPECT_EQ(latin1(arg.parameterMarker), "#");
      EXPECT_EQ(latin1(arg.blankBefore), c.blankBefore);
      // The start is the place where reading began, before blanks, and not the place of the hash.
      EXPECT_EQ(arg.texStart, (Point{1, 1}));
      EXPECT_EQ(arg.texStop, c.stop);
    } else {
      expectTextNode(r.value, c.kind, c.text, c.blankBefore, c.stop);
    }
    EXPECT_EQ(Harness::rest(r.next), c.rest);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParameterReference,
    testing::Values(ParameterCase{"one", "#1", TexKind::NewCommandArg, "1", "", {1, 3}, ""},
                    ParameterCase{"zero_is_accepted", "#0", TexKind::NewCommandArg, "0", "", {1, 3}, ""},
                    ParameterCase{"one_digit_only", "#12", TexKind::NewCommandArg, "1", "", {1, 3}, "2"},
                    ParameterCase{"blanks_in_front", " %c\n #3x", TexKind::NewCommandArg, "3", "  ", {2, 4}, "x"},
                    ParameterCase{"two_hashes", "##1", TexKind::Symbol, "#1", "", {1, 4}, ""},
                    ParameterCase{"three_hashes", "###2", TexKind::Symbol, "##2", "", {1, 5}, ""}),
    test::caseName);

struct ParameterFailure {
  const char* name;
  std::string input;
  bool consumed;
  std::string shown;  // checked when not empty
};
void PrintTo(const ParameterFailure& c, std::ostream* os) { *os << c.name; }
class ParameterReferenceFails : public testing::TestWithParam<ParameterFailure> {};

// Both a hash and a digit directly behind the hashes are required; blanks are allowed only in
// front of the first hash.
TEST_P(ParameterReferenceFails, NeedsHashesAndADigit) {
  for (bool errorsOn : {true, false}) {
    Harness h(GetParam().input, errorsOn);
    auto r = parameterReference(h.start(), h.env);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.consumed, GetParam().consumed);
    if (errorsOn && !GetParam().shown.empty()) {
      EXPECT_EQ(h.shown(r.error), GetParam().shown);
    }
  }
}

// Blanks in front count as consumed input: " a" fails with consumed true, "a" with false. After a
// hash the message offers another hash or a digit but no blank, which is why "# 1" fails. The
// backslash in the "\x" message appears doubled, because the message shows characters in escaped
// form.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParameterReferenceFails,
    testing::Values(ParameterFailure{"letter_after_hash", "#a", true,
                                     "\"t\" (line 1, column 2):\nunexpected \"a\"\nexpecting \"#\" or digit"},
                    ParameterFailure{"hash_at_end", "##", true,
                                     "\"t\" (line 1, column 3):\nunexpected end of input\nexpecting \"#\" or digit"},
                    ParameterFailure{"blank_between", "# 1", true, ""},
                    ParameterFailure{"control_sequence", "\\x", false,
                                     "\"t\" (line 1, column 1):\nunexpected \"\\\\\"\n"
                                     "expecting space, \"~\", \"\\t\", end of line, \"%\" or \"#\""},
                    ParameterFailure{"blank_then_letter", " a", true, ""}, ParameterFailure{"letter", "a", false, ""}),
    test::caseName);

}  // namespace
}  // namespace morvane::scan
