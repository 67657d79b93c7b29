/*
 * Checks that text put in front of an input cannot let a control word run into the letters after
 * it: \small before And must read as \small{}And. One table asks endsWithControlWord about single
 * strings, and a second hands withJoints a list of pieces together with the input behind them. The
 * last test sends such text through Env::rewrite and reads the resulting input back, which shows
 * the rule at work from end to end.
 */
#include "combinators/joints.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combinators/env.hpp"
#include "harness.hpp"
#include "model/tex_state.hpp"

namespace morvane {
namespace {

struct EndCase {
  const char* name;
  std::u32string text;
  bool controlWord;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
class EndsWithControlWord : public testing::TestWithParam<EndCase> {};
TEST_P(EndsWithControlWord, SeesTheLastName) {
  EXPECT_EQ(endsWithControlWord(GetParam().text), GetParam().controlWord);
}
// Backslashes pair off from the left: two before small are an escaped backslash and plain letters,
// so the answer is no, while three leave one over to start a name. A blank or a brace after the
// name ends it, and a lone backslash has no name at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, EndsWithControlWord,
    testing::Values(EndCase{"word", U"a\\small", true}, EndCase{"one_letter", U"\\b", true},
                    EndCase{"name_with_at_and_star", U"\\make@x*", true}, EndCase{"at_sign", U"e.g.\\@", true},
                    EndCase{"letters_alone", U"small", false}, EndCase{"blank_after", U"\\small ", false},
                    EndCase{"group_after", U"\\small{}", false}, EndCase{"control_symbol", U"\\,", false},
                    EndCase{"lone_backslash", U"a\\", false}, EndCase{"escaped_backslash", U"\\\\small", false},
                    EndCase{"three_backslashes", U"\\\\\\small", true}, EndCase{"empty", U"", false}),
    test::caseName);

// A piece of text, or a trap when `trap` is set.
struct Piece {
  std::u32string text;
  bool trap = false;
};

struct JointCase {
  const char* name;
  std::vector<Piece> pieces;
  std::u32string rest;
  std::u32string read;  // the pieces put back, a trap written as "#", then the rest
};
void PrintTo(const JointCase& c, std::ostream* os) { *os << c.name; }

class Joints : public testing::TestWithParam<JointCase> {};
TEST_P(Joints, PutAnEmptyGroupWhereAControlWordMeetsALetter) {
  const JointCase& c = GetParam();
  Arena arena;
  const Input rest = Input::document(c.rest, arena);
  std::vector<InputPiece> pieces;
  for (const Piece& p : c.pieces) pieces.push_back(p.trap ? InputPiece{TextView(), "trap"} : InputPiece{p.text});
  std::vector<InputPiece> storage;
  std::u32string read;
  for (const InputPiece& p : withJoints(pieces, rest, storage)) read += p.trap ? TextView(U"#") : p.text;
  EXPECT_EQ(read + c.rest, c.read);
}
// A group is needed only where a letter follows, be it in a later piece or in the input, and an
// accented Latin-1 letter counts as one. An empty piece is seen through: \bf, nothing, x gives
// \bf{}x. A trap is not, so \small, trap, And gets no group.
INSTANTIATE_TEST_SUITE_P(
    Cases, Joints,
    testing::Values(JointCase{"before_the_input", {{U"\\small"}}, U"And", U"\\small{}And"},
                    JointCase{"before_a_blank", {{U"\\small"}}, U" And", U"\\small And"},
                    JointCase{"before_a_digit", {{U"\\small"}}, U"1", U"\\small1"},
                    JointCase{"before_the_end", {{U"\\small"}}, U"", U"\\small"},
                    JointCase{"before_a_latin1_letter", {{U"\\small"}}, U"\u00E9t\u00E9", U"\\small{}\u00E9t\u00E9"},
                    JointCase{"between_pieces", {{U"\\small"}, {U"And"}, {U" more"}}, U"", U"\\small{}And more"},
                    JointCase{"empty_piece_between", {{U"\\bf"}, {U""}, {U"x\\it"}}, U"y", U"\\bf{}x\\it{}y"},
                    JointCase{"letters_then_control_word", {{U"And"}, {U"\\small"}}, U"", U"And\\small"},
                    JointCase{"escaped_backslash", {{U"a\\\\"}, {U"b"}}, U"", U"a\\\\b"},
                    JointCase{"trap_between", {{U"\\small"}, {U"", true}, {U"And"}}, U"", U"\\small#And"},
                    JointCase{"trap_before_the_input", {{U"a"}, {U"\\small"}, {U"", true}}, U"And", U"a\\small#And"}),
    test::caseName);

// Comparing the data pointers proves that the array passed in comes back itself, not an equal
// copy. The blank after \b already parts it from the x of the input.
TEST(Joints, PiecesWithoutAJointStayAsTheyAre) {
  Arena arena;
  const std::u32string rest = U"x";
  const Input in = Input::document(rest, arena);
  std::vector<InputPiece> storage;
  const InputPiece plain[] = {InputPiece{U"a"}, InputPiece{U"\\b "}};
  EXPECT_EQ(withJoints(plain, in, storage).data(), plain);
}

std::u32string drain(Input in) {
  std::u32string out;
  for (; !in.atEnd(); in.advance()) out.push_back(in.peek());
  return out;
}

// Every text put in front of the input goes through the one rewrite, in
// pieces or whole; the position stays where it was.
TEST(Rewrite, KeepsAControlWordFromTheLettersAfterIt) {
  Arena arena;
  Env env(arena);
  const std::u32string rest = U"And";
  const Cursor at{Input::document(rest, arena), initialState()};
  const Cursor whole = env.rewrite(at, TextView(U"\\small"));
  EXPECT_EQ(drain(whole.input), U"\\small{}And");
  EXPECT_EQ(whole.point(), at.point());
  // Two groups arise here: \a meets the b of the next piece, and \c meets the A of the input.
  const InputPiece pieces[] = {InputPiece{U"\\a"}, InputPiece{U"b\\c"}};
  EXPECT_EQ(drain(env.rewrite(at, pieces).input), U"\\a{}b\\c{}And");
  EXPECT_EQ(drain(env.rewrite(at, TextView(U"\\small ")).input), U"\\small And");
}

}  // namespace
}  // namespace morvane
