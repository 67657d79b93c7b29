#include "pipeline/conversion.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "harness.hpp"
#include "model/fatal_messages.hpp"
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

TEST(Morvane, ConversionsOnSeveralThreadsAtOnceEachGiveTheirOwnText) {
  // Each thread defines its own meaning of \x and asks about names that the
  // tables of the dispatch and the renderer both know.
  const auto document = [](int thread) {
    return "\\def\\x{" + std::to_string(thread) + "}\\section{S \\x} \\textbf{b} \\cite{k} $\\alpha$ " +
           "\\newcommand\\y" + std::to_string(thread) + "{w}\\y" + std::to_string(thread) + " \\ldots.\n";
  };
  constexpr int kThreads = 4;
  std::vector<std::string> expected;
  for (int t = 0; t < kThreads; ++t) expected.push_back(convert(document(t)));
  std::vector<std::vector<std::string>> got(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < 20; ++round) got[t].push_back(convert(document(t)));
    });
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_NE(expected[t].find(std::to_string(t)), std::string::npos) << expected[t];
    for (const std::string& text : got[t]) EXPECT_EQ(text, expected[t]);
  }
}

TEST(Morvane, LibraryResultKeepsCharactersBeyondLatin1) {
  // Only the program's writer turns characters above U+00FF into "?".
  std::u32string doc = U"a \u263A b";
  EXPECT_EQ(morvane::morvane(U"stdin", doc), U"a \u263A b");
}

TEST(Morvane, NoMatchNamesTheSource) {
  EXPECT_EQ(fatalMessage("").rfind("No match: \"stdin\" (line 1, column 1):\nunexpected end of input\nexpecting", 0),
            0u);
  EXPECT_EQ(fatalMessage("", U"").rfind("No match: (line 1, column 1):", 0), 0u);
}

TEST(Morvane, AFailedAllocationIsAFatalStop) {
  try {
    pipeline::runOnLargeStack([](std::uint32_t) { throw std::bad_alloc(); });
    FAIL() << "no stop";
  } catch (const Fatal& stop) {
    EXPECT_STREQ(stop.what(), "Out of memory.");
  }
}

TEST(Morvane, NestingIsBoundedNotACrash) {
  // The document's element is the first level.
  auto nested = [](std::size_t levels) { return std::string(levels - 1, '{') + "a" + std::string(levels - 1, '}'); };
  constexpr std::uint32_t kBound = pipeline::kConversionNestingBound;
  EXPECT_EQ(convert(nested(kBound)), "a");
  EXPECT_EQ(fatalMessage(nested(kBound + 1)), messages::nestingTooDeep(kBound));
  // The counter balances after a stop: the next conversion starts from zero.
  EXPECT_EQ(convert(nested(10)), "a");
}

TEST(Morvane, NestingStopNamesTheBoundInForce) {
  EXPECT_EQ(messages::nestingTooDeep(kMaxNesting),
            "Nesting too deep: more than 5000 nested groups, arguments or environments.");
  std::string message;
  pipeline::runOnLargeStack([&](std::uint32_t) {
    try {
      pipeline::convert(U"stdin", test::chars("{{{a}}}"), 2);
    } catch (const Fatal& stop) {
      message = stop.what();
    }
  });
  EXPECT_EQ(message, "Nesting too deep: more than 2 nested groups, arguments or environments.");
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
  pipeline::runOnLargeStack([&](std::uint32_t nestingBound) {
    Env env(arena);
    env.grammar = &pipeline::morvaneGrammar();
    env.nestingBound = nestingBound;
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
                    UnclosedCase{"definition_bodies", "", "\\def\\x{"}, UnclosedCase{"environments", "", "\\begin{x}"},
                    UnclosedCase{"definitions_in_unclosed_groups", "", "{\\def\\a{b}"},
                    UnclosedCase{"definitions_in_unclosed_environments", "", "\\begin{x}\\def\\a{b}"},
                    UnclosedCase{"environment_definitions_in_unclosed_groups", "", "{\\newenvironment{e}{b}{}"}),
    test::caseName);

// An unclosed opener inside another of another kind: the inner loop reads the
// rest of the document and fails; the loop around it, once the inner opener
// fell back, reaches the places the inner loop passed. Where both read their
// items with the same reader in the same mode, the outer loop fails there at
// once, as its end never came up: the rest is read once, not twice. The
// output is that of a full reading either way.
struct EnclosedCase {
  const char* name;
  const char* openers;
  const char* output;  // with two copies of the words after the openers
  bool shared;         // whether the two loops share their item reader
};
void PrintTo(const EnclosedCase& c, std::ostream* os) { *os << c.name; }
class EnclosedUnclosedOpeners : public testing::TestWithParam<EnclosedCase> {};

constexpr std::string_view kWords = "Some words here. ";

TEST_P(EnclosedUnclosedOpeners, ReadTheRestOnceAndPrintAsBefore) {
  const EnclosedCase& c = GetParam();
  EXPECT_EQ(convert(std::string(c.openers) + std::string(kWords) + std::string(kWords)), c.output);
  if (!c.shared) return;
  constexpr int kCopies = 300;
  std::string document = c.openers;
  for (int i = 0; i < kCopies; ++i) document += kWords;
  const std::u32string text = test::chars(document);
  Arena arena;
  std::uint64_t boundaries = 0;
  pipeline::runOnLargeStack([&](std::uint32_t nestingBound) {
    Env env(arena);
    env.grammar = &pipeline::morvaneGrammar();
    env.nestingBound = nestingBound;
    EXPECT_NE(pipeline::readExpr("stdin", text, env), nullptr);
    boundaries = env.memo.boundariesPassed();
  });
  // One reading of the rest passes about one item boundary per character.
  EXPECT_LT(boundaries, kCopies * kWords.size() * 3 / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, EnclosedUnclosedOpeners,
    testing::Values(
        EnclosedCase{"group_in_environment", "\\begin{a}x{", "xSome words here. Some words here.", true},
        EnclosedCase{"environment_in_group", "{x\\begin{a}", "xSome words here. Some words here.", true},
        EnclosedCase{"bracket_in_environment", "\\begin{a}[", "[Some words here. Some words here.", true},
        EnclosedCase{"environments_of_two_names", "\\begin{a}\\begin{b}", "Some words here. Some words here.", true},
        EnclosedCase{"bracket_in_environment_in_group", "\\begin{a}x{\\begin{b}[",
                     "x[Some words here. Some words here.", true},
        EnclosedCase{"same_meaning_made_again", "\\def\\p{A}\\begin{a}\\def\\p{A}{",
                     "Some words here. Some words here.", true},
        EnclosedCase{"formula_in_environment", "\\begin{a}$x", "$xSome words here. Some words here.", false},
        EnclosedCase{"paren_formula_in_environment", "\\begin{a}\\(x", "(xSome words here. Some words here.", false}),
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
