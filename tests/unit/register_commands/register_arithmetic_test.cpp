/*
 * Checks how \advance, \multiply and \divide are read, and how \advance picks the mode for its
 * value. The command tests wrap a reader in the level adapter and hand their rows to expectRead,
 * which for a success compares the blank text left in the tree, the unread rest and the unchanged
 * state: the arithmetic is read and dropped. The mode test skips that route, puts a hand-made
 * meaning under a name and asks advanceRegisterMode directly. That mode decides whether a register
 * after a number still belongs to the value.
 */
#include "register_commands/register_arithmetic.hpp"

#include <gtest/gtest.h>

#include "register_commands/register_advance.hpp"
#include "register_commands/register_multiplication.hpp"
#include "register_level.hpp"
#include "unit/macros/macro_fixture.hpp"

namespace morvane::register_commands::test {
namespace {

// "by 2\parindent" tells the modes apart: only "nostrech" leaves the register
// unread, since no number is taken as the factor of a register there.
class AdvanceCommand : public testing::TestWithParam<ReadCase> {};
// The same row has to hold in text and in math mode, so a value that ended elsewhere in math would
// fail the second run.
TEST_P(AdvanceCommand, ReadsRegisterByAndValue) {
  expectRead(level<&advanceCommand>, GetParam());
  expectRead(level<&advanceCommand>, GetParam(), Mode::Math);
}
// The rest shows where the value ended. For \linepenalty, "by 2\parindent" ends after the 2 and
// leaves \parindent; for \dimen3 the 2 is a factor of \parindent and nothing is left. The word
// "by" may be missing, which explains "\count0 by 1": \count is taken as the register without its
// number, the 0 becomes the value and " by 1" stays unread.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdvanceCommand,
    testing::Values(ReadCase{"numbered_register", " \\advance\\dimen3 by 2pt b", true, true, " b"},
                    ReadCase{"blanks_everywhere", "\\advance \\dimen 12 2pt", true, true, ""},
                    ReadCase{"comment_after_the_name", "\\advance%c\n\\dimen3 by 1pt", true, true, ""},
                    ReadCase{"no_blank_around_by", "\\advance\\dimen3by2pt", true, true, ""},
                    ReadCase{"glue_value", "\\advance\\parskip by 1pt plus 2pt", true, true, ""},
                    ReadCase{"numbered_dimen_takes_a_factor", "\\advance\\dimen3 by 2\\parindent", true, true, ""},
                    ReadCase{"numbered_toks_takes_none", "\\advance\\toks3 by 2\\parindent", true, true, "\\parindent"},
                    ReadCase{"count_register_takes_none", "\\advance\\linepenalty by 2\\parindent", true, true,
                             "\\parindent"},
                    ReadCase{"token_register_takes_a_factor", "\\advance\\year by 2\\parindent", true, true, ""},
                    ReadCase{"undeclared_takes_a_factor", "\\advance\\foo by 2\\parindent", true, true, ""},
                    ReadCase{"count_is_no_numbered_register", "\\advance\\count0 by 1", true, true, " by 1"},
                    ReadCase{"numbered_register_without_number", "\\advance\\dimen by 1pt", true, true, ""},
                    ReadCase{"b_without_y", "\\advance\\dimen0 bx", false, false, ""},
                    ReadCase{"no_register", "\\advance x", false, false, ""},
                    ReadCase{"no_value", "\\advance\\foo by x", false, false, ""}),
    morvane::test::caseName);

class MultiplyCommand : public testing::TestWithParam<ReadCase> {};
// \multiply and \divide share one reader, so the input of a row alone decides which of the two is
// run.
TEST_P(MultiplyCommand, ReadsRegisterByAndFactor) { expectRead(level<&multiplyCommand>, GetParam()); }
// The factor is a plain number whatever the register is: "\parindent by 2\parindent" stops after
// the 2. \skip takes a number of its own, so in "\skip 12 by 4" the factor is 4; \count takes
// none, so in "\count0 by 2" the factor is 0 and " by 2" is left.
INSTANTIATE_TEST_SUITE_P(Cases, MultiplyCommand,
                         testing::Values(ReadCase{"numbered_register", " \\multiply\\dimen3 by 2 x", true, true, " x"},
                                         ReadCase{"blank_before_the_number", "\\divide\\skip 12 by 4", true, true, ""},
                                         ReadCase{"undeclared_without_by", "\\multiply\\foo 3", true, true, ""},
                                         ReadCase{"by_without_blank", "\\divide \\foo by3", true, true, ""},
                                         ReadCase{"factor_takes_no_register", "\\multiply\\parindent by 2\\parindent",
                                                  true, true, "\\parindent"},
                                         ReadCase{"count_is_no_numbered_register", "\\multiply\\count0 by 2", true,
                                                  true, " by 2"},
                                         ReadCase{"b_without_y", "\\multiply\\foo bar", false, false, ""},
                                         ReadCase{"by_without_factor", "\\multiply\\foo by word", false, false, ""},
                                         ReadCase{"no_register", "\\divide 3", false, false, ""}),
                         morvane::test::caseName);

// The meaning is a function and not a node, because nodes are built in the arena of an Env, and a
// case gets its Env only when its test runs, after the table has been filled.
struct ModeCase {
  const char* name;
  const Tex* (*meaning)(Env& env, const Tex* command);  // nullptr: no meaning
  ValueMode mode;
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

// The kind is a template argument so that an instance has the plain signature ModeCase::meaning
// holds; a lambda that captured the kind would not convert to that pointer.
template <const char32_t* Kind>
const Tex* registerOfKind(Env& env, const Tex* command) {
  return makeRegistry(env.arena, {1, 1}, {1, 1}, command, Text::copy(Kind, env.arena), emptyNode(), Text());
}
// These are named arrays because a pointer template argument must refer to an object with static
// storage, and a string literal is not accepted there.
constexpr char32_t kCountKind[] = U"count";
constexpr char32_t kLanguageKind[] = U"language";
constexpr char32_t kDimenKind[] = U"dimen";
constexpr char32_t kSkipKind[] = U"skip";
constexpr char32_t kTokenKind[] = U"token";
// The command node is ignored: the macro is made under \r, which has to stay the name the test
// below looks up.
const Tex* macroMeaning(Env& env, const Tex*) { return morvane::test::newCommandMeaning(env, "\\r", 0, nullptr, "x"); }

class AdvanceRegisterMode : public testing::TestWithParam<ModeCase> {};
TEST_P(AdvanceRegisterMode, FollowsTheMeaning) {
  morvane::test::Harness h("");
  const Tex* command = morvane::test::commandNode(h.env, "\\r");
  TexState state = initialState();
  // A null meaning must not be called; the state then stays the initial one, which gives the case
  // of a name without a meaning.
  if (GetParam().meaning)
    state = state.withMacro(command->as<TexCommand>().commandName, GetParam().meaning(h.env, command), h.arena);
  EXPECT_EQ(advanceRegisterMode(state, h.env, command), GetParam().mode);
}
// Count and language give Nostrech, the mode that leaves \parindent unread after a number. A token
// register gives Strech like dimen and skip, and so does a name without a meaning, which is why
// \year and \foo take a factor in the cases above. A macro has a meaning that is no register and
// gives Empty.
INSTANTIATE_TEST_SUITE_P(Meanings, AdvanceRegisterMode,
                         testing::Values(ModeCase{"none", nullptr, ValueMode::Strech},
                                         ModeCase{"count", &registerOfKind<kCountKind>, ValueMode::Nostrech},
                                         ModeCase{"language", &registerOfKind<kLanguageKind>, ValueMode::Nostrech},
                                         ModeCase{"dimen", &registerOfKind<kDimenKind>, ValueMode::Strech},
                                         ModeCase{"skip", &registerOfKind<kSkipKind>, ValueMode::Strech},
                                         ModeCase{"token", &registerOfKind<kTokenKind>, ValueMode::Strech},
                                         ModeCase{"macro", &macroMeaning, ValueMode::Empty}),
                         morvane::test::caseName);

}  // namespace
}  // namespace morvane::register_commands::test
