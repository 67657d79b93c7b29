/*
 * Checks how the arguments of a macro call are collected as nodes and how the parameters of a \def
 * are counted. Each table row runs macroArguments from a fresh harness and compares the success
 * and consumed flags, then, on success, the nodes, the padding and the unread input. A group end
 * may cut the list short, while the end of input makes the read fail.
 */
#include "macros/macro_arguments.hpp"

#include <gtest/gtest.h>

#include "macro_fixture.hpp"

namespace morvane::macros {
namespace {

struct CountCase {
  const char* name;
  // A negative count sets no limit: items are read up to the closing brace, which must be there.
  std::int64_t count;
  std::string input;
  bool ok;
  // A failure may come after input was used: "a" with count 2 reads a, then meets the end.
  bool consumed;
  std::string arguments;  // "[a, b]" texts of the nodes read
  // Arguments still owed when the group ends: count 3 on "ab}" reads two nodes and leaves 1. It
  // stays a number, so INT64_MAX needs no list of that length.
  std::uint64_t padding;
  std::string rest;
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }
class MacroArgumentsRead : public testing::TestWithParam<CountCase> {};

TEST_P(MacroArgumentsRead, ReadsOneItemPerArgument) {
  const CountCase& c = GetParam();
  // The outcome must be the same with errors on and off.
  for (bool errorsOn : {true, false}) {
    test::Harness h(c.input, errorsOn);
    MacroArguments args;
    auto r = macroArguments(h.start(), h.env, c.count, Mode::Def, args);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.consumed, c.consumed);
    if (r.ok) {
      EXPECT_EQ(test::listsText(std::vector<std::vector<const Tex*>>{args.nodes}), c.arguments);
      EXPECT_EQ(args.padding, c.padding);
      EXPECT_EQ(test::Harness::rest(r.next), c.rest);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MacroArgumentsRead,
    testing::Values(CountCase{"count_zero_reads_nothing", 0, "ab", true, false, "[]", 0, "ab"},
                    CountCase{"group_end_gives_empty_arguments", 2, " }", true, false, "[]", 2, " }"},
                    CountCase{"cut_short_by_the_group_end", 3, "ab}", true, true, "[a,b]", 1, "}"},
                    CountCase{"reads_no_more_than_the_count", 2, "abc}", true, true, "[a,b]", 0, "c}"},
                    CountCase{"group_argument", 1, " {x y}z", true, true, "[ {x y}]", 0, "z"},
                    CountCase{"end_of_input_first", 1, "", false, false, "", 0, ""},
                    CountCase{"end_of_input_later", 2, "a", false, true, "", 0, ""},
                    CountCase{"negative_count_reads_to_the_group_end", -1, "a b cd}", true, true, "[a, b, c,d]", 0,
                              "}"},
                    CountCase{"negative_count_without_group_end", -1, "ab", false, true, "", 0, ""},
                    CountCase{"huge_count_stays_a_number", INT64_MAX, "a}", true, true, "[a]",
                              static_cast<std::uint64_t>(INT64_MAX) - 1, "}"}),
    test::caseName);

TEST(DefParameterCount, CountsEveryParameter) {
  Arena arena;
  Env env(arena);
  EXPECT_EQ(defParameterCount(test::parametersOf(env, "#1.#2;")), 2u);
  EXPECT_EQ(defParameterCount(test::parametersOf(env, "ab")), 0u);
  EXPECT_EQ(defParameterCount(test::parametersOf(env, "")), 0u);
  // The "#{" marker is a parameter node with number 0 and counts too, so two numbered parameters
  // give 3.
  EXPECT_EQ(defParameterCount(test::parametersOf(env, "#1#2#{")), 3u);
}

}  // namespace
}  // namespace morvane::macros
