/*
 * Tests the persistent map behind the parser state, the table of built-in registers the state
 * starts from, and the state's own updates. An insertion returns a new map and leaves the old one
 * as it was, so the tests keep earlier versions and look them up again later. The ways to make a
 * map (insert, built and builtInOrder) are held against each other or against std::map by size,
 * content hash and lookups. Random input comes from fixed seeds, so a failure repeats on the next
 * run.
 */
#include "model/tex_state.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "model/compare.hpp"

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
  // The rows cover the kinds dimen, count, skip and token, an empty value, and a value with
  // several parts.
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
  // Compares addresses: this register holds the shared zero node itself, not an equal copy.
  EXPECT_EQ(defaultDimentions().find(U"\\thepage")->as<TexRegistry>().registerValue, emptyNodeZero());
  // Lookup is exact: the backslash belongs to the key, case counts, and a trailing space makes
  // another key.
  for (const char32_t* missing : {U"parindent", U"\\Parindent", U"\\parindent "})
    EXPECT_EQ(defaultDimentions().find(missing), nullptr);
}

TEST(PersistentMap, AgreesWithStdMapAndKeepsOldVersions) {
  for (unsigned seed : {1u, 7u, 42u}) {
    std::mt19937 rng(seed);
    Arena arena;
    PersistentMap map;
    std::map<std::u32string, const Tex*> model;
    // A pair holds a map as it was at some step and a copy of the model from the same step; later
    // insertions must not show in either.
    std::vector<std::pair<PersistentMap, std::map<std::u32string, const Tex*>>> versions;
    std::vector<Text> values;
    for (int i = 0; i < 2000; ++i) {
      // There are 26 * 26 = 676 possible keys for 2000 insertions, so many insertions replace the
      // value of a key already there, and the size stays at 676 or below.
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
  // One letter from a to c, repeated 1 to 12 times: 36 possible keys, many of them prefixes of
  // others.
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
    // Lengths 13 and 14 are beyond what randomKey makes, so these lookups must find nothing in any
    // version; shorter keys may be missing too, above all in the early versions.
    for (std::size_t length = 1; length <= 14; ++length) {
      for (char32_t c : {U'a', U'b', U'c'}) {
        const std::u32string key(length, c);
        const auto it = contents.find(key);
        EXPECT_EQ(version.find(key), it == contents.end() ? nullptr : it->second);
      }
    }
  }
}

// A map built at once holds what inserting its items in turn gives: the
// same entries (the last of equal keys winning), the same content hash.
void expectBuiltLikeInserted(const std::vector<PersistentMap::Item>& items, Arena& arena) {
  PersistentMap inserted;
  // Passes the item's own hash, which may differ from what hashOf gives for the key; the map has
  // to be filled and searched with the same one.
  for (const PersistentMap::Item& item : items) inserted = inserted.insert(item.key, item.hash, item.value, arena);
  const PersistentMap built = PersistentMap::built(items, arena);
  EXPECT_EQ(built.size(), inserted.size());
  EXPECT_EQ(built.contentHash(), inserted.contentHash());
  EXPECT_TRUE(built.sameContent(inserted));
  EXPECT_TRUE(inserted.sameContent(built));
  EXPECT_EQ(built.version() == 0, items.empty());
  for (const PersistentMap::Item& item : items) {
    EXPECT_EQ(built.find(item.key.view(), item.hash), inserted.find(item.key.view(), item.hash));
    // Without this, two lookups that both failed would pass as equal.
    EXPECT_NE(built.find(item.key.view(), item.hash), nullptr);
  }
}

TEST(PersistentMap, BuiltAtOnceHoldsWhatInsertionsGive) {
  // Keys of few letters, repeated, with values of their own; hashes taken
  // from a handful, so that many keys tie on the hash and are ordered by
  // their text.
  for (unsigned seed : {2u, 9u}) {
    for (std::size_t count : {0u, 1u, 2u, 3u, 7u, 64u, 500u}) {
      std::mt19937 rng(seed);
      Arena arena;
      std::vector<PersistentMap::Item> items;
      for (std::size_t i = 0; i < count; ++i) {
        // 3 lengths times 4 letters give 12 possible keys, so the counts 64 and 500 are sure to
        // repeat some.
        const std::u32string key(1 + rng() % 3, char32_t(U'a' + rng() % 4));
        const Text text = Text::copy(key, arena);
        // Seed 2 draws a hash of 0 to 4 per item, not per key, so one text can occur with several
        // hashes and several texts with one hash; seed 9 uses the hash worked out from the key.
        const std::uint64_t hash = seed == 2u ? rng() % 5 : PersistentMap::hashOf(key);
        // The item's number becomes the text of its value, so the values of equal keys differ and
        // it can be seen which one won.
        items.push_back({text, hash, makeEmpty(arena, Text::copy(fromLatin1(std::to_string(i)), arena))});
      }
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << count << " items");
      expectBuiltLikeInserted(items, arena);
    }
  }
}

TEST(PersistentMap, BuiltInOrderHoldsWhatBuiltGives) {
  // Keys in key order, each once, with the value hashes the map would work out.
  for (unsigned seed : {4u, 11u}) {
    for (std::size_t count : {0u, 1u, 2u, 5u, 64u, 300u}) {
      std::mt19937 rng(seed);
      Arena arena;
      std::map<std::u32string, std::size_t> keys;
      // Runs until enough different keys exist, since emplace does nothing for a key already
      // there. 1 to 6 letters out of 5 give 19530 possible keys, far more than the 300 asked for
      // at most, so the loop doesn't run dry.
      while (keys.size() < count) {
        std::u32string key;
        for (std::size_t length = 1 + rng() % 6; key.size() < length;) key += char32_t(U'a' + rng() % 5);
        keys.emplace(key, keys.size());
      }
      std::vector<PersistentMap::Item> items;
      for (const auto& [key, number] : keys)
        items.push_back({Text::copy(key, arena), PersistentMap::hashOf(key),
                         makeEmpty(arena, Text::copy(fromLatin1(std::to_string(number)), arena))});
      std::vector<PersistentMap::Entry> entries;
      for (const PersistentMap::Item& item : items)
        entries.push_back({item.hash, item.key, item.value, meaningHash(*item.value)});
      // builtInOrder gets its entries sorted by hash and, where hashes tie, by text. The items
      // come out of std::map in text order alone, so they have to be sorted anew.
      std::sort(entries.begin(), entries.end(), [](const PersistentMap::Entry& a, const PersistentMap::Entry& b) {
        return a.hash != b.hash ? a.hash < b.hash : a.key.view() < b.key.view();
      });
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << count << " keys");
      const PersistentMap inOrder = PersistentMap::builtInOrder(entries, arena);
      const PersistentMap built = PersistentMap::built(items, arena);
      EXPECT_EQ(inOrder.size(), count);
      EXPECT_EQ(inOrder.contentHash(), built.contentHash());
      EXPECT_TRUE(inOrder.sameContent(built));
      for (const PersistentMap::Item& item : items) EXPECT_EQ(inOrder.find(item.key.view()), item.value);
    }
  }
}

TEST(DefaultDimentions, RegisterMeaningHashIsTheNodesMeaningHash) {
  // Every row of the table, and rows of other names, kinds and values made afresh.
  for (const RegisterEntry& row : builtInRegisters()) {
    const std::u32string name = fromLatin1(row.name);
    const Tex* found = defaultDimentions().find(name);
    ASSERT_NE(found, nullptr) << row.name;
    EXPECT_EQ(registerMeaningHash(name, fromLatin1(row.kind), fromLatin1(row.value)), meaningHash(*found)) << row.name;
  }
  struct Row {
    std::u32string_view name, kind, value;
  };
  // Edge cases: a name that is just a backslash, a name that begins with another one, an empty
  // kind and an empty value.
  const Row rows[] = {{U"\\x", U"dimen", U"2pt"},   {U"\\", U"count", U""},      {U"\\Lx", U"skip", U"1"},
                      {U"\\abc", U"token", U"\\q"}, {U"\\ab", U"", U"0pt plus"}, {U"\\LEx", U"count", U"0"}};
  Arena arena;
  for (const Row& row : rows) {
    const Tex* command = makeCommand(arena, kEmptyPoint, kEmptyPoint, Text::copy(row.name, arena), NodeList(), Text());
    const Tex* node = makeRegistry(arena, kEmptyPoint, kEmptyPoint, command, Text::copy(row.kind, arena),
                                   makeEmpty(arena, Text::copy(row.value, arena)), Text());
    EXPECT_EQ(registerMeaningHash(row.name, row.kind, row.value), meaningHash(*node)) << latin1(row.name);
  }
}

TEST(PersistentMap, TheBuiltInTableHoldsWhatInsertingItsRowsGives) {
  // Registers made afresh from the rows, inserted one by one, against the
  // table every parse starts from.
  Arena arena;
  PersistentMap inserted;
  for (const RegisterEntry& row : builtInRegisters()) {
    const Text name = Text::copy(fromLatin1(row.name), arena);
    const Tex* command = makeCommand(arena, kEmptyPoint, kEmptyPoint, name, NodeList(), Text());
    const Tex* value = makeEmpty(arena, Text::copy(fromLatin1(row.value), arena));
    inserted = inserted.insert(
        name,
        makeRegistry(arena, kEmptyPoint, kEmptyPoint, command, Text::copy(fromLatin1(row.kind), arena), value, Text()),
        arena);
  }
  const PersistentMap& table = defaultDimentions();
  EXPECT_EQ(table.size(), inserted.size());
  EXPECT_EQ(table.contentHash(), inserted.contentHash());
  EXPECT_TRUE(table.sameContent(inserted));
  for (const RegisterEntry& row : builtInRegisters()) {
    const std::u32string name = fromLatin1(row.name);
    const Tex* found = table.find(name);
    ASSERT_NE(found, nullptr) << latin1(name);
    // The nodes of the two maps are different objects, so they are compared by meaning, not by
    // address.
    EXPECT_TRUE(sameMeaning(*found, *inserted.find(name))) << latin1(name);
  }
}

TEST(PersistentMap, VersionsAreNotToldApartByTheirMemory) {
  // A version made in memory that was given back takes the address of the
  // one made there before: its number still tells it apart.
  Arena arena;
  const Tex* value = makeEmpty(arena, Text());
  const PersistentMap base = PersistentMap().insert(Text::copy(U"\\a", arena), value, arena);
  const Text key = Text::copy(U"\\b", arena);
  // Set after base and both keys are made, so that the release takes back only what making first
  // used.
  const Arena::Mark mark = arena.mark();
  const PersistentMap first = base.insert(key, value, arena);
  // Address and version are copied out while first is still alive; after the release it must not
  // be used.
  const void* firstAddress = first.identity();
  const std::uint64_t firstVersion = first.version();
  arena.release(mark);
  const PersistentMap second = base.insert(key, value, arena);
  // The test rests on the memory being reused, hence the ASSERT: with another address the version
  // checks below would prove nothing about reuse.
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
  // \parindent is already in the table, so this replaces a register; s0 and a new initialState()
  // must still show the old one.
  TexState s1 = s0.withMacro(Text::copy(U"\\parindent", arena), def, arena);
  EXPECT_EQ(s1.macroState.find(U"\\parindent"), def);
  EXPECT_NE(s0.macroState.find(U"\\parindent"), def);
  EXPECT_EQ(initialState().macroState.find(U"\\parindent")->kind, TexKind::Registry);
  TexState s2 = s1.withEnvironment(Text::copy(U"proof", arena), def, arena);
  EXPECT_EQ(s2.environmentState.find(U"proof"), def);
  // Defining an environment leaves the macro map as it is instead of rebuilding it: s2 shares it
  // with s1, with the same identity and version.
  EXPECT_EQ(s2.macroState.identity(), s1.macroState.identity());
  EXPECT_EQ(s2.macroState.version(), s1.macroState.version());
  EXPECT_NE(s1.macroState.version(), s0.macroState.version());
}

}  // namespace
}  // namespace morvane
