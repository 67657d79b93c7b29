// The definition cache hands back the first state a definition made and the
// first version of each table content, however the calls come in turn.
#include "combinators/definition_cache.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/compare.hpp"
#include "model/name_index.hpp"
#include "model/tex_state.hpp"

namespace morvane {
namespace {

class DefinitionCacheTest : public testing::Test {
 protected:
  /// A meaning told apart by `name`, read at `column`.
  const Tex* meaning(const char32_t* name, std::uint32_t column = 0) {
    return makeCommand(arena, Point{1, column}, Point{1, column + 2}, Text::copy(name, arena), NodeList{}, Text());
  }
  Text key(const char32_t* name) { return Text::copy(name, arena); }
  Arena arena;
  DefinitionCache cache;
  const TexState base = initialState();
};

TEST_F(DefinitionCacheTest, OneVersionForEachContent) {
  const Tex* a = meaning(U"\\a");
  const Tex* b = meaning(U"\\b");
  const TexState xy = base.withMacro(key(U"\\x"), a, arena).withMacro(key(U"\\y"), b, arena);
  // The same content made in the other order, and with a meaning read elsewhere.
  const TexState yx = base.withMacro(key(U"\\y"), meaning(U"\\b", 7), arena).withMacro(key(U"\\x"), a, arena);
  const TexState other = base.withMacro(key(U"\\x"), b, arena);
  const TexState environments = base.withEnvironment(key(U"e"), a, arena);
  ASSERT_NE(xy.macroState.identity(), yx.macroState.identity());
  struct Step {
    const TexState* given;
    const TexState* handedBack;
  };
  // Each table that comes again, after others or at once, gets its first version.
  const std::vector<Step> steps = {
      {&xy, &xy},       {&yx, &xy},       {&yx, &xy},
      {&other, &other}, {&yx, &xy},       {&xy, &xy},
      {&base, &base},   {&other, &other}, {&environments, &environments},
      {&yx, &xy},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const TexState made = cache.canonical(*steps[i].given);
    EXPECT_EQ(made.macroState.identity(), steps[i].handedBack->macroState.identity()) << "step " << i;
    EXPECT_EQ(made.environmentState.identity(), steps[i].handedBack->environmentState.identity()) << "step " << i;
  }
}

TEST_F(DefinitionCacheTest, FindsTheFirstStateAnEqualMeaningMade) {
  const Tex* a = meaning(U"\\a");
  const Tex* b = meaning(U"\\b");
  const TexState s1 = base.withMacro(key(U"\\x"), a, arena);
  const TexState s2 = base.withMacro(key(U"\\x"), meaning(U"\\a", 5), arena);
  const TexState s3 = base.withMacro(key(U"\\x"), b, arena);
  const TexState s4 = base.withMacro(key(U"\\y"), a, arena);
  cache.record(base, U"\\x", hashName(U"\\x"), a, s1);
  cache.record(base, U"\\x", hashName(U"\\x"), meaning(U"\\a", 5), s2);
  cache.record(base, U"\\x", hashName(U"\\x"), b, s3);
  cache.record(base, U"\\y", hashName(U"\\y"), a, s4);
  struct Case {
    const TexState* before;
    const char32_t* name;
    const Tex* meaning;
    const TexState* found;  // nullptr: none
  };
  const std::vector<Case> cases = {
      {&base, U"\\x", meaning(U"\\a", 9), &s1},
      {&base, U"\\x", b, &s3},
      {&base, U"\\y", a, &s4},
      {&base, U"\\y", b, nullptr},
      {&s1, U"\\x", a, nullptr},
      {&base, U"\\z", a, nullptr},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const TexState* found = cache.find(*cases[i].before, cases[i].name, hashName(cases[i].name), *cases[i].meaning);
    if (!cases[i].found) {
      EXPECT_EQ(found, nullptr) << "case " << i;
      continue;
    }
    ASSERT_NE(found, nullptr) << "case " << i;
    EXPECT_TRUE(found->sameAs(*cases[i].found)) << "case " << i;
  }
  EXPECT_EQ(cache.recorded(), 4u);
}

// Thousands of definitions, each making a table version of its own, past
// every growth of what holds them: each state made is found again from the
// state before and the name, a name defined elsewhere is not, and each
// content made anew is handed back as its first version.
TEST_F(DefinitionCacheTest, FindsEveryEntryPastThousandsOfThem) {
  constexpr std::size_t kNames = 3000;
  const Tex* a = meaning(U"\\a");
  std::vector<Text> names;
  std::vector<TexState> before;
  std::vector<TexState> after;
  TexState state = base;
  for (std::size_t i = 0; i < kNames; ++i) {
    std::u32string name = U"\\n";
    for (const char c : std::to_string(i)) name.push_back(static_cast<char32_t>(c));
    names.push_back(Text::copy(name, arena));
    const TexState made = cache.canonical(state.withMacro(names[i], a, arena));
    cache.record(state, names[i].view(), hashName(names[i].view()), a, made);
    before.push_back(state);
    after.push_back(made);
    state = made;
  }
  for (std::size_t i = 0; i < kNames; ++i) {
    const TextView name = names[i].view();
    const TexState* found = cache.find(before[i], name, hashName(name), *meaning(U"\\a", 3));
    ASSERT_NE(found, nullptr) << i;
    EXPECT_TRUE(found->sameAs(after[i])) << i;
    const TextView other = names[(i + 1) % kNames].view();
    EXPECT_EQ(cache.find(before[i], other, hashName(other), *a), nullptr) << i;
    const TexState again = cache.canonical(before[i].withMacro(names[i], meaning(U"\\a", 4), arena));
    EXPECT_EQ(again.macroState.identity(), after[i].macroState.identity()) << i;
  }
  EXPECT_EQ(cache.recorded(), kNames);
}

}  // namespace
}  // namespace morvane
