/*
 * Checks the reader that turns a name between \csname and \endcsname into a command node. One
 * table fixes the node and the place where reading stops, a second fixes which failures count as
 * consumed, and a third fixes the error messages. The first two run with error recording on and
 * off, since the outcome must not depend on it; the messages need it on.
 */
#include "scan/csname.hpp"

#include <gtest/gtest.h>

#include "harness.hpp"

namespace morvane::scan {
namespace {

using test::Harness;

struct CsnameCase {
  const char* name;
  std::string input;
  // Includes the backslash that the reader puts in front of the name, as in "\\foo" for the
  // letters foo.
  std::string commandName;
  // Only the blanks before \csname are kept in the node; those around the name and after
  // \endcsname are read and dropped.
  std::string blankBefore;
  // Lies after the blanks and comments that follow \endcsname, not directly after the keyword. In
  // "\\csname textdegree\\endcsname C" the keyword ends before column 29, and the blank moves the
  // stop to column 30.
  Point stop;
  std::string rest;
};
void PrintTo(const CsnameCase& c, std::ostream* os) { *os << c.name; }
class ParseControlSequence : public testing::TestWithParam<CsnameCase> {};

TEST_P(ParseControlSequence, ReadsTheConstructedForm) {
  const CsnameCase& c = GetParam();
  for (bool errorsOn : {true, false}) {
    Harness h(c.input, errorsOn);
    auto r = parseControlSequence(h.start(), h.env);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.consumed);
    // The kind must be right before the node is viewed as a command on the next line.
    ASSERT_EQ(r.value->kind, TexKind::Command);
    const auto& command = r.value->as<TexCommand>();
    EXPECT_EQ(latin1(command.commandName), c.commandName);
    EXPECT_TRUE(command.commandArguments.empty());
    EXPECT_EQ(latin1(command.blankBefore), c.blankBefore);
    // The node starts at the first character read, so a blank in front of \csname belongs to its
    // range.
    EXPECT_EQ(command.texStart, (Point{1, 1}));
    EXPECT_EQ(command.texStop, c.stop);
    EXPECT_EQ(Harness::rest(r.next), c.rest);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseControlSequence,
    testing::Values(
        CsnameCase{"letters", "\\csname foo\\endcsname", "\\foo", "", {1, 22}, ""},
        CsnameCase{"starred_name", "\\csname section*\\endcsname", "\\section*", "", {1, 27}, ""},
        CsnameCase{"at_right_after_csname", "\\csname@foo\\endcsname", "\\@foo", "", {1, 22}, ""},
        CsnameCase{"stars_and_ats_inside", "\\csname foo*bar@\\endcsname", "\\foo*bar@", "", {1, 27}, ""},
        CsnameCase{"accented_letters", "\\csname caf\xE9\\endcsname", "\\caf\xE9", "", {1, 23}, ""},
        CsnameCase{"one_digit", "\\csname 1\\endcsname", "\\1", "", {1, 20}, ""},
        CsnameCase{"one_brace", "\\csname{\\endcsname", "\\{", "", {1, 19}, ""},
        CsnameCase{"star_after_endcsname_stays", "\\csname foo\\endcsname*", "\\foo", "", {1, 22}, "*"},
        CsnameCase{"blanks_kept_only_in_front", " \\csname a\\endcsname b", "\\a", " ", {1, 22}, "b"},
        CsnameCase{"blank_after_dropped", "\\csname textdegree\\endcsname C", "\\textdegree", "", {1, 30}, "C"},
        CsnameCase{"comments_and_line_ends_dropped", "\\csname%c\nfoo \n\\endcsname%d\n x", "\\foo", "", {4, 2}, "x"}),
    test::caseName);

struct CsnameFailure {
  const char* name;
  std::string input;
  // Whether the failing reader had already taken input; a leading blank or a backslash is enough.
  bool consumed;
};
void PrintTo(const CsnameFailure& c, std::ostream* os) { *os << c.name; }
class ParseControlSequenceFails : public testing::TestWithParam<CsnameFailure> {};

TEST_P(ParseControlSequenceFails, CommitsOnceItHasReadSomething) {
  for (bool errorsOn : {true, false}) {
    Harness h(GetParam().input, errorsOn);
    auto r = parseControlSequence(h.start(), h.env);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.consumed, GetParam().consumed);
  }
}

// "\\section" fails as consumed because its backslash matches the start of \csname. Only input
// that begins with neither a blank nor a backslash, or is empty, fails without consuming.
INSTANTIATE_TEST_SUITE_P(Cases, ParseControlSequenceFails,
                         testing::Values(CsnameFailure{"letter_after_csname", "\\csnamefoo\\endcsname", true},
                                         CsnameFailure{"two_words", "\\csname foo bar\\endcsname", true},
                                         CsnameFailure{"two_digits", "\\csname 12\\endcsname", true},
                                         CsnameFailure{"digit_after_letters", "\\csname a1\\endcsname", true},
                                         CsnameFailure{"nothing_between", "\\csname\\endcsname", true},
                                         CsnameFailure{"letter_after_endcsname", "\\csname foo\\endcsnamex", true},
                                         CsnameFailure{"missing_endcsname", "\\csname foo", true},
                                         CsnameFailure{"end_after_csname", "\\csname ", true},
                                         CsnameFailure{"other_control_word", "\\section", true},
                                         CsnameFailure{"lone_backslash", "\\", true},
                                         CsnameFailure{"blank_then_letter", " x", true},
                                         CsnameFailure{"letter", "x", false}, CsnameFailure{"end_of_input", "", false}),
                         test::caseName);

struct CsnameError {
  const char* name;
  std::string input;
  std::string shown;
};
void PrintTo(const CsnameError& c, std::ostream* os) { *os << c.name; }
class ParseControlSequenceError : public testing::TestWithParam<CsnameError> {};

TEST_P(ParseControlSequenceError, NamesWhatWasFoundAndExpected) {
  Harness h(GetParam().input, test::kRecordErrors);
  auto r = parseControlSequence(h.start(), h.env);
  ASSERT_FALSE(r.ok);
  EXPECT_EQ(h.shown(r.error), GetParam().shown);
}

// The position depends on the step that fails. A keyword mismatch is reported where the keyword
// began, so "\\section" gives column 1 though the s is in column 2. A letter right after the
// keyword is reported one column past itself: the f of "\\csnamefoo" is in column 8 and the
// message says 9. After "foo " another letter cannot extend the name, so just blanks, a comment or
// \endcsname are expected.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseControlSequenceError,
    testing::Values(CsnameError{"keyword_mismatch", "\\section",
                                "\"t\" (line 1, column 1):\nunexpected \"s\"\nexpecting \"\\\\csname\""},
                    CsnameError{"letter_after_keyword", "\\csnamefoo", "\"t\" (line 1, column 9):\nunexpected 'f'"},
                    CsnameError{"no_name_at_end", "\\csname ",
                                "\"t\" (line 1, column 9):\nunexpected end of input\n"
                                "expecting space, \"~\", \"\\t\", end of line, \"%\", letter, \"*\" or \"@\""},
                    CsnameError{"second_word", "\\csname foo bar\\endcsname",
                                "\"t\" (line 1, column 13):\nunexpected \"b\"\n"
                                "expecting space, \"~\", \"\\t\", end of line, \"%\" or \"\\\\endcsname\""},
                    CsnameError{"nothing_ahead", "x",
                                "\"t\" (line 1, column 1):\nunexpected \"x\"\n"
                                "expecting space, \"~\", \"\\t\", end of line, \"%\" or \"\\\\csname\""}),
    test::caseName);

}  // namespace
}  // namespace morvane::scan
