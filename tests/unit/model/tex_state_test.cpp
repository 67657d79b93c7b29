#include "model/tex_state.hpp"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace morvane {
namespace {

TEST(DefaultDimentions, HoldsTheBuiltInRegisters) {
  EXPECT_EQ(defaultDimentions().size(), 193u);
  EXPECT_EQ(initialState().environmentState.size(), 0u);
  struct Row {
    const char32_t* name;
    const char32_t* kind;
    const char32_t* value;
  };
  const Row rows[] = {{U"\\parindent", U"dimen", U"20pt"},         {U"\\year", U"token", U""},
                      {U"\\maxdimen", U"dimen", U"16383.99999pt"}, {U"\\z@skip", U"skip", U"0pt plus0pt minus0pt"},
                      {U"\\tolerance", U"count", U"200"},          {U"\\language", U"count", U"1"},
                      {U"\\defaulthyphenchar", U"token", U"`\\-"}, {U"\\hangafter", U"skip", U"1pt"}};
  for (const Row& r : rows) {
    const Tex* t = defaultDimentions().find(r.name);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->kind, TexKind::Registry);
    const auto& reg = t->as<TexRegistry>();
    EXPECT_EQ(reg.registerKind.view(), r.kind);
    EXPECT_EQ(reg.registerValue->as<TexEmpty>().emptyText.view(), r.value);
    EXPECT_EQ(reg.registerName->as<TexCommand>().commandName.view(), r.name);
    EXPECT_EQ(reg.texStart, kEmptyPoint);
  }
  EXPECT_EQ(defaultDimentions().find(U"\\thepage")->as<TexRegistry>().registerValue, emptyNodeZero());
  for (const char32_t* missing : {U"parindent", U"\\Parindent", U"\\parindent "})
    EXPECT_EQ(defaultDimentions().find(missing), nullptr);
}

TEST(PersistentMap, AgreesWithStdMapAndKeepsOldVersions) {
  for (unsigned seed : {1u, 7u, 42u}) {
    std::mt19937 rng(seed);
    Arena arena;
    PersistentMap map;
    std::map<std::u32string, const Tex*> model;
    std::vector<std::pair<PersistentMap, std::map<std::u32string, const Tex*>>> versions;
    std::vector<Text> values;
    for (int i = 0; i < 2000; ++i) {
      std::u32string key =
          U"\\k" + std::u32string(1, char32_t(U'a' + rng() % 26)) + std::u32string(1, char32_t(U'a' + rng() % 26));
      const Tex* value = makeEmpty(arena, Text());
      map = map.insert(Text::copy(key, arena), value, arena);
      model[key] = value;
      if (i % 250 == 0) versions.emplace_back(map, model);
    }
    EXPECT_EQ(map.size(), model.size());
    for (auto& [k, v] : model) EXPECT_EQ(map.find(k), v);
    for (auto& [old, oldModel] : versions) {
      EXPECT_EQ(old.size(), oldModel.size());
      for (auto& [k, v] : oldModel) EXPECT_EQ(old.find(k), v);
    }
  }
}

// Keys of many lengths: a key longer than every key of a version is not in
// it, and each version finds its own longest keys.
TEST(PersistentMap, FindsKeysOfEveryLength) {
  std::mt19937 rng(5);
  Arena arena;
  PersistentMap map;
  std::map<std::u32string, const Tex*> model;
  std::vector<std::pair<PersistentMap, std::map<std::u32string, const Tex*>>> versions;
  const auto randomKey = [&] { return std::u32string(1 + rng() % 12, char32_t(U'a' + rng() % 3)); };
  for (int i = 0; i < 300; ++i) {
    const std::u32string key = randomKey();
    const Tex* value = makeEmpty(arena, Text());
    map = map.insert(Text::copy(key, arena), value, arena);
    model[key] = value;
    if (i % 30 == 0) versions.emplace_back(map, model);
  }
  versions.emplace_back(map, model);
  for (auto& [version, contents] : versions) {
    for (std::size_t length = 1; length <= 14; ++length) {
      for (char32_t c : {U'a', U'b', U'c'}) {
        const std::u32string key(length, c);
        const auto it = contents.find(key);
        EXPECT_EQ(version.find(key), it == contents.end() ? nullptr : it->second);
      }
    }
  }
}

TEST(PersistentMap, VersionsAreNotToldApartByTheirMemory) {
  // A version made in memory that was given back takes the address of the
  // one made there before: its number still tells it apart.
  Arena arena;
  const Tex* value = makeEmpty(arena, Text());
  const PersistentMap base = PersistentMap().insert(Text::copy(U"\\a", arena), value, arena);
  const Text key = Text::copy(U"\\b", arena);
  const Arena::Mark mark = arena.mark();
  const PersistentMap first = base.insert(key, value, arena);
  const void* firstAddress = first.identity();
  const std::uint64_t firstVersion = first.version();
  arena.release(mark);
  const PersistentMap second = base.insert(key, value, arena);
  ASSERT_EQ(second.identity(), firstAddress);
  EXPECT_NE(second.version(), firstVersion);
  EXPECT_NE(second.version(), base.version());
  EXPECT_EQ(PersistentMap().version(), 0u);
  EXPECT_NE(base.version(), 0u);
}

TEST(TexState, DefinitionsMakeNewStates) {
  Arena arena;
  TexState s0 = initialState();
  const Tex* def = makeEmpty(arena, Text());
  TexState s1 = s0.withMacro(Text::copy(U"\\parindent", arena), def, arena);
  EXPECT_EQ(s1.macroState.find(U"\\parindent"), def);
  EXPECT_NE(s0.macroState.find(U"\\parindent"), def);
  EXPECT_EQ(initialState().macroState.find(U"\\parindent")->kind, TexKind::Registry);
  TexState s2 = s1.withEnvironment(Text::copy(U"proof", arena), def, arena);
  EXPECT_EQ(s2.environmentState.find(U"proof"), def);
  EXPECT_EQ(s2.macroState.identity(), s1.macroState.identity());
  EXPECT_EQ(s2.macroState.version(), s1.macroState.version());
  EXPECT_NE(s1.macroState.version(), s0.macroState.version());
}

}  // namespace
}  // namespace morvane
