/*
 * Checks the register commands that stand alone: a numbered count or language register, the
 * dimension-like registers with one value, and prefixes that have no effect of their own. All rows
 * go through expectRead, so a success must leave the state as it was. The consumed flag counts
 * from behind the command's name, which is why a prefix can succeed with nothing consumed.
 */
#include "register_commands/register_primitives.hpp"

#include <gtest/gtest.h>

#include "dispatch/mode_readers.hpp"
#include "register_level.hpp"

namespace morvane::register_commands::test {
namespace {

// level takes a reader with three parameters, while dimenRegisterCommand needs a fourth, the
// function that skips the value. This wrapper binds it so that the command fits the adapter.
Reply<const Tex*> dimenWithSkipper(const Cursor& afterName, Env& env, const RegisterCommand& command) {
  return dimenRegisterCommand(afterName, env, command, &dispatch::skipRegisterValue);
}

class CountRegisterCommand : public testing::TestWithParam<ReadCase> {};
TEST_P(CountRegisterCommand, ReadsTheNumberOnly) { expectRead(level<&countRegisterCommand>, GetParam()); }
// The assignment is not part of the command: "\count255=7" leaves "=7". A register name is no
// number, so "\count\mycount" fails with nothing consumed; with a blank in between, the blank is
// already read and the same failure counts as consumed.
INSTANTIATE_TEST_SUITE_P(Cases, CountRegisterCommand,
                         testing::Values(ReadCase{"number", " \\count255=7", true, true, "=7"},
                                         ReadCase{"blank_before_the_number", "\\count 12 x", true, true, " x"},
                                         ReadCase{"comment_before_the_number", "\\count%c\n3", true, true, ""},
                                         ReadCase{"language", "\\language2 b", true, true, " b"},
                                         ReadCase{"register_name", "\\count\\mycount", false, false, ""},
                                         ReadCase{"blank_then_register_name", "\\count \\mycount", false, true, ""},
                                         ReadCase{"blank_then_letter", "\\language x", false, true, ""}),
                         morvane::test::caseName);

class DimenRegisterCommand : public testing::TestWithParam<ReadCase> {};
// Both modes must agree on where the value ends.
TEST_P(DimenRegisterCommand, ReadsOneValue) {
  expectRead(level<&dimenWithSkipper>, GetParam());
  expectRead(level<&dimenWithSkipper>, GetParam(), Mode::Math);
}
// The register number is itself read as the value: in "\dimen0=5pt" the 0 is the value and "=5pt"
// is left. Glue is taken with its plus and minus parts, and a known register such as \parindent
// can be the value, but the undeclared \mybox cannot.
INSTANTIATE_TEST_SUITE_P(Cases, DimenRegisterCommand,
                         testing::Values(ReadCase{"value_starts_at_the_number", " \\dimen0=5pt", true, true, "=5pt"},
                                         ReadCase{"glue", "\\skip 1pt plus 2fil minus 1pt x", true, true, " x"},
                                         ReadCase{"register_as_the_value", "\\wd\\parindent.", true, true, "."},
                                         ReadCase{"undeclared_name", "\\ht\\mybox", false, false, ""},
                                         ReadCase{"blank_then_letter", "\\muskip x", false, true, ""}),
                         morvane::test::caseName);

class IgnoredPrefixCommand : public testing::TestWithParam<ReadCase> {};
TEST_P(IgnoredPrefixCommand, DropsTheBlanksAfterIt) { expectRead(level<&ignoredPrefixCommand>, GetParam()); }
// A single line end after the prefix is dropped like a blank, but a blank line stays in the rest,
// as it ends a paragraph in TeX. A second \global is left for the next read, so one call handles
// one prefix.
INSTANTIATE_TEST_SUITE_P(Cases, IgnoredPrefixCommand,
                         testing::Values(ReadCase{"blank_before_and_after", " \\global b", true, true, "b"},
                                         ReadCase{"prefix_after_prefix", "\\global\\global\\x", true, false,
                                                  "\\global\\x"},
                                         ReadCase{"line_end_after_it", "\\obeylines\nword", true, true, "word"},
                                         ReadCase{"blank_line_after_it", "\\local\n\nword", true, false, "\n\nword"}),
                         morvane::test::caseName);

}  // namespace
}  // namespace morvane::register_commands::test
