/*
 * Runs the small readers for \fi, \else and "=" and checks what each accepts, what it leaves
 * unread and how it fails. The readers return different value types, so a wrapper for each turns
 * its reply into one common outcome of plain strings, which lets a single table-driven test cover
 * them. A separate test at the end compares the text of the error messages.
 */
#include "conditionals/markers.hpp"

#include <gtest/gtest.h>

#include "harness.hpp"

namespace morvane::conditionals {
namespace {

using test::Harness;

/// A marker or keyword reader with its value shown as text.
struct Outcome {
  bool ok;
  // Expected to be false in the failing rows, even where blanks came before the mismatch, so a
  // caller can try another reader from the same place.
  bool consumed;
  std::string value;  // on success
  std::string rest;   // on success
};
using Runner = Outcome (*)(const Cursor&, Env&);

template <class T>
Outcome outcomeOf(const Reply<T>& r, std::string value) {
  // Value and rest are filled in only on success; a failed reply gives two empty strings, which is
  // what the failing rows expect.
  return {r.ok, r.consumed, r.ok ? std::move(value) : "", r.ok ? Harness::rest(r.next) : ""};
}
// This reader yields no text of interest, so a fixed "()" stands for its success.
Outcome fiEnd(const Cursor& at, Env& env) { return outcomeOf(parseFiEnd(at, env), "()"); }
Outcome fi(const Cursor& at, Env& env) {
  auto r = parseFi(at, env);
  // The value is converted even after a failure, and outcomeOf then discards the result.
  return outcomeOf(r, latin1(r.value));
}
Outcome elseMarker(const Cursor& at, Env& env) {
  auto r = parseElse(at, env);
  return outcomeOf(r, latin1(r.value));
}
Outcome equals(const Cursor& at, Env& env) {
  auto r = charEquals(at, env);
  // The cast to char loses nothing for "=", the one character this reader is expected to return.
  return outcomeOf(r, std::string(1, static_cast<char>(r.value)));
}

struct MarkerCase {
  const char* name;
  Runner run;
  std::string input;
  Outcome expected;
};
void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.name; }
class Marker : public testing::TestWithParam<MarkerCase> {};

TEST_P(Marker, ReadsBlanksAndItsKeywordOrFails) {
  const MarkerCase& c = GetParam();
  // The outcome must be the same with and without error recording, so the mode is only added to
  // the failure message.
  for (bool errorsOn : {true, false}) {
    Harness h(c.input, errorsOn);
    const Outcome got = c.run(h.start(), h.env);
    EXPECT_EQ(got.ok, c.expected.ok) << errorsOn;
    EXPECT_EQ(got.consumed, c.expected.consumed) << errorsOn;
    EXPECT_EQ(got.value, c.expected.value) << errorsOn;
    EXPECT_EQ(got.rest, c.expected.rest) << errorsOn;
  }
}

// The keyword counts only if no letter follows, and an accented letter such as \xe9 is a letter
// here, while "@", "*" and digits are not. Line ends and comments may come before it, but a blank
// line may not: "\n\n\\fi" fails.
INSTANTIATE_TEST_SUITE_P(FiEnd, Marker,
                         testing::Values(MarkerCase{"plain", fiEnd, "\\fi x", {true, true, "()", " x"}},
                                         MarkerCase{"blanks_before", fiEnd, "  \\fi", {true, true, "()", ""}},
                                         MarkerCase{"comment_before", fiEnd, " % c\n\\fi.", {true, true, "()", "."}},
                                         MarkerCase{"letter_after", fiEnd, "\\finish", {false, false, "", ""}},
                                         MarkerCase{"letter_after_blanks", fiEnd, " \\fill", {false, false, "", ""}},
                                         MarkerCase{"accented_letter_after", fiEnd, "\\fi\xe9", {false, false, "", ""}},
                                         MarkerCase{"at_sign_after", fiEnd, "\\fi@", {true, true, "()", "@"}},
                                         MarkerCase{"star_after", fiEnd, "\\fi*", {true, true, "()", "*"}},
                                         MarkerCase{"digit_after", fiEnd, "\\fi1", {true, true, "()", "1"}},
                                         MarkerCase{"brace_after", fiEnd, "\\fi{", {true, true, "()", "{"}},
                                         MarkerCase{"backslash_after", fiEnd, "\\fi\\x", {true, true, "()", "\\x"}},
                                         MarkerCase{"blank_line_before", fiEnd, "\n\n\\fi", {false, false, "", ""}},
                                         MarkerCase{"other_case", fiEnd, "\\Fi", {false, false, "", ""}},
                                         MarkerCase{"part_of_the_keyword", fiEnd, " \\f", {false, false, "", ""}},
                                         MarkerCase{"end_of_input", fiEnd, "", {false, false, "", ""}}),
                         test::caseName);

// This reader has no check on what follows: "\\finish" succeeds and leaves "nish", where the fiEnd
// rows reject the same input.
INSTANTIATE_TEST_SUITE_P(Fi, Marker,
                         testing::Values(MarkerCase{"plain", fi, " \\fi x", {true, true, "\\fi", " x"}},
                                         MarkerCase{"letters_stay", fi, "\\finish", {true, true, "\\fi", "nish"}},
                                         MarkerCase{"upper_case", fi, "\\FI", {false, false, "", ""}},
                                         MarkerCase{"blank_line_before", fi, " \n\n\\fi", {false, false, "", ""}},
                                         MarkerCase{"else", fi, "\\else", {false, false, "", ""}}),
                         test::caseName);

// It matches by prefix as well, so "\\elsewhere" gives \else and leaves "where". A caller that
// needs the full command name has to check the next character itself.
INSTANTIATE_TEST_SUITE_P(
    Else, Marker,
    testing::Values(MarkerCase{"plain", elseMarker, "\\else b", {true, true, "\\else", " b"}},
                    MarkerCase{"letters_stay", elseMarker, " \\elsewhere", {true, true, "\\else", "where"}},
                    MarkerCase{"other_case", elseMarker, "\\Else", {false, false, "", ""}},
                    MarkerCase{"part_of_the_keyword", elseMarker, "\\els", {false, false, "", ""}},
                    MarkerCase{"fi", elseMarker, "\\fi", {false, false, "", ""}}),
    test::caseName);

// The blanks before "=" are skipped and left out of the value; the digits after it remain for the
// next reader.
INSTANTIATE_TEST_SUITE_P(CharEquals, Marker,
                         testing::Values(MarkerCase{"blanks_and_equals", equals, "  =65", {true, true, "=", "65"}},
                                         MarkerCase{"digit", equals, "65", {false, false, "", ""}},
                                         MarkerCase{"blanks_then_digit", equals, " 65", {false, false, "", ""}}),
                         test::caseName);

TEST(Marker, FailureErrorsNameTheBlanksAndTheKeyword) {
  struct Row {
    ParseError (*run)(const Cursor&, Env&);
    std::string input;
    std::string shown;
  };
  // In "\\fix" the x is the fourth character, yet the error is placed at column 5, just after the
  // letter that was refused. In the second row nothing matched, so the message stays at column 1
  // and lists the kinds of blank along with the keyword.
  const Row rows[] = {
      {[](const Cursor& at, Env& env) { return parseFiEnd(at, env).error; }, "\\fix",
       "\"t\" (line 1, column 5):\nunexpected 'x'"},
      {[](const Cursor& at, Env& env) { return parseElse(at, env).error; }, "x",
       "\"t\" (line 1, column 1):\nunexpected \"x\"\nexpecting space, \"~\", \"\\t\", end of line, \"%\" or "
       "\"\\\\else\""},
  };
  for (const Row& row : rows) {
    // Errors have to be recorded here, since the message text itself is compared.
    Harness h(row.input, test::kRecordErrors);
    EXPECT_EQ(h.shown(row.run(h.start(), h.env)), row.shown) << row.input;
  }
}

}  // namespace
}  // namespace morvane::conditionals
