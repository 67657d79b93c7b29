#include "pipeline/conversion.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <new>
#include <string>

#include "harness.hpp"
#include "morvane/morvane.hpp"
#include "pipeline/large_stack.hpp"

namespace morvane {
namespace {

std::string convert(std::string_view latin1Input) {
  return latin1(morvane::morvane(U"stdin", test::chars(latin1Input)));
}

std::string fatalMessage(std::string_view latin1Input, std::u32string_view source = U"stdin") {
  try {
    morvane::morvane(source, test::chars(latin1Input));
  } catch (const Fatal& stop) {
    return stop.what();
  }
  return "(no stop)";
}

TEST(Morvane, ConvertsPlainProse) {
  EXPECT_EQ(convert("One two.\n\nThree."), "One two.\nThree.");
  EXPECT_EQ(convert("a\n\n"), "a\n");
  EXPECT_EQ(convert("\n\n"), "");
}

TEST(Morvane, LibraryResultKeepsCharactersBeyondLatin1) {
  // Only the program's writer turns characters above U+00FF into "?".
  std::u32string doc = U"a \u263A b";
  EXPECT_EQ(morvane::morvane(U"stdin", doc), U"a \u263A b");
}

TEST(Morvane, NoMatchNamesTheSource) {
  EXPECT_EQ(fatalMessage("").rfind("No match: \"stdin\" (line 1, column 1):\nunexpected end of input\nexpecting", 0), 0u);
  EXPECT_EQ(fatalMessage("", U"").rfind("No match: (line 1, column 1):", 0), 0u);
}

TEST(Morvane, AFailedAllocationIsAFatalStop) {
  try {
    pipeline::runOnLargeStack([] { throw std::bad_alloc(); });
    FAIL() << "no stop";
  } catch (const Fatal& stop) {
    EXPECT_STREQ(stop.what(), "Out of memory.");
  }
}

TEST(Morvane, NestingIsBoundedNotACrash) {
  auto nested = [](int depth) { return std::string(depth, '{') + "a" + std::string(depth, '}'); };
  EXPECT_EQ(convert(nested(4999)), "a");
  EXPECT_EQ(fatalMessage(nested(5000)), "Nesting too deep: more than 5000 nested groups, arguments or environments.");
  // The counter balances after a stop: the next conversion starts from zero.
  EXPECT_EQ(convert(nested(10)), "a");
}

// Documents that repeat an opener which never closes, each time inside the
// one before. Each reader that falls back past an unclosed opener leaves the
// text after it to the reader around it; remembered failures keep the whole
// to a few readings of the text, where reading it again for every opener
// builds a number of nodes that grows with the square of the openers.
struct UnclosedCase {
  const char* name;
  std::string prefix;
  std::string opener;
};
void PrintTo(const UnclosedCase& c, std::ostream* os) { *os << c.name; }
class UnclosedOpeners : public testing::TestWithParam<UnclosedCase> {};

TEST_P(UnclosedOpeners, CostTheirLengthNotItsSquare) {
  constexpr int kOpeners = 2000;
  constexpr std::size_t kBytesPerCharacter = 2048;
  std::string document = GetParam().prefix;
  for (int i = 0; i < kOpeners; ++i) document += GetParam().opener;
  document += "word";
  const std::u32string text = test::chars(document);
  Arena arena;
  pipeline::runOnLargeStack([&] {
    Env env(arena);
    env.grammar = &pipeline::morvaneGrammar();
    EXPECT_NE(pipeline::readExpr("stdin", text, env), nullptr);
  });
  EXPECT_LT(arena.reserved(), text.size() * kBytesPerCharacter);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, UnclosedOpeners,
    testing::Values(UnclosedCase{"braces", "", "{"},
                    UnclosedCase{"braces_after_a_macro_call", "\\newcommand{\\x}[1]{(#1)}a\\x", "{"},
                    UnclosedCase{"macro_calls_in_unclosed_arguments", "\\newcommand{\\x}[1]{y}", "\\x{"},
                    UnclosedCase{"delimited_calls_in_unclosed_arguments", "\\def\\x#1.{#1}", "\\x{"},
                    UnclosedCase{"optional_arguments", "\\newcommand{\\x}[2][o]{#1#2}", "\\x["},
                    UnclosedCase{"definition_bodies", "", "\\def\\x{"},
                    UnclosedCase{"environments", "", "\\begin{x}"},
                    UnclosedCase{"definitions_in_unclosed_groups", "", "{\\def\\a{b}"},
                    UnclosedCase{"definitions_in_unclosed_environments", "", "\\begin{x}\\def\\a{b}"},
                    UnclosedCase{"environment_definitions_in_unclosed_groups", "", "{\\newenvironment{e}{b}{}"}),
    test::caseName);

TEST(MorvaneFile, SplitsSentencesAndNamesThePathInErrors) {
  const std::string path = testing::TempDir() + "morvane_file_test.tex";
  {
    std::ofstream out(path, std::ios::binary);
    out << "It works. The end\r\n\r\nNext one.";
  }
  EXPECT_EQ(morvane::morvaneFile(path), U"It works. \nThe end\nNext one.\n");
  {
    std::ofstream out(path, std::ios::binary);
    out << " ";
  }
  try {
    morvane::morvaneFile(path);
    ADD_FAILURE();
  } catch (const Fatal& stop) {
    EXPECT_EQ(std::string(stop.what()).rfind("No match: \"" + path + "\" (line 1, column 2):", 0), 0u);
  }
  std::remove(path.c_str());
  EXPECT_THROW(morvane::morvaneFile(path), std::runtime_error);
}

}  // namespace
}  // namespace morvane
