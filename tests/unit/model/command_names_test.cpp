/*
 * Checks the table that gives each command name one lasting record, and the lookup of a name's
 * meaning through that record. The first tests fill a table through its growth and compare the
 * record pointers handed out before and after. Others drive it to its limits on length, names and
 * characters, where a lookup of a new name gives null. The last ones ask one record about several
 * persistent maps, including one whose memory has been reused.
 */
#include "model/command_names.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/name_index.hpp"
#include "model/tex.hpp"

namespace morvane {
namespace {

// Writes i in base 26 after "\n", lowest digit first: 0 gives "\n" alone, 26 gives "\nab" and 27
// gives "\nbb". The last letter is never "a", since the highest digit is not zero, so different
// numbers give different names.
std::u32string nameNumber(std::size_t i) {
  std::u32string name = U"\\n";
  for (; i != 0; i /= 26) name.push_back(static_cast<char32_t>(U'a' + i % 26));
  return name;
}

/// Each name has one record, from the table's first storage on through
/// its growth, whether that storage is the table's or taken from an arena.
void expectOneRecordEach(CommandNames& names) {
  std::vector<std::u32string> texts;
  std::vector<const CommandName*> records;
  for (std::size_t i = 0; i < 5000; ++i) {
    texts.push_back(nameNumber(i));
    records.push_back(names.find(texts.back(), hashName(texts.back())));
    ASSERT_NE(records.back(), nullptr);
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // This second pass runs only after all 5000 names are in, so a record that moved when the
    // table grew would show up as another pointer.
    EXPECT_EQ(names.find(texts[i], hashName(texts[i])), records[i]) << latin1(texts[i]);
    EXPECT_EQ(records[i]->text.view(), texts[i]);
    EXPECT_EQ(records[i]->hash, hashName(texts[i]));
  }
}

TEST(CommandNames, EachNameHasOneRecordThroughTheTablesGrowth) {
  CommandNames names;
  expectOneRecordEach(names);
}

TEST(CommandNames, EachNameHasOneRecordWithItsFirstStorageInAnArena) {
  Arena conversion;
  // The table is constructed before the mark is taken, so the release below gives back only what
  // was allocated after it.
  CommandNames names(conversion);
  // What the arena holds afterwards does not touch the records.
  const Arena::Mark mark = conversion.mark();
  for (int i = 0; i < 64; ++i) std::fill_n(conversion.array<char>(1024), 1024, 'x');
  conversion.release(mark);
  expectOneRecordEach(names);
}

TEST(CommandNames, EqualHashesOfOtherNamesAreOtherRecords) {
  CommandNames names;
  // The caller supplies the hash, so passing 7 for both names forces a collision that only a
  // comparison of the texts can settle.
  const CommandName* a = names.find(U"\\alpha", 7);
  const CommandName* b = names.find(U"\\beta", 7);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(names.find(U"\\alpha", 7), a);
  EXPECT_EQ(names.find(U"\\beta", 7), b);
  EXPECT_EQ(b->text.view(), U"\\beta");
}

TEST(CommandNames, AFullTableKeepsItsNamesAndTakesNoMore) {
  CommandNames names;
  // The backslash makes this one character longer than the limit. The loop below still fits
  // kMaxNames names, so the refused one has taken no place.
  const std::u32string tooLong = U"\\" + std::u32string(CommandNames::kMaxLength, U'x');
  EXPECT_EQ(names.find(tooLong, hashName(tooLong)), nullptr);
  for (std::size_t i = 0; i < CommandNames::kMaxNames; ++i) {
    const std::u32string name = nameNumber(i);
    ASSERT_NE(names.find(name, hashName(name)), nullptr);
  }
  const std::u32string more = nameNumber(CommandNames::kMaxNames);
  EXPECT_EQ(names.find(more, hashName(more)), nullptr);
  const std::u32string first = nameNumber(0);
  const CommandName* known = names.find(first, hashName(first));
  ASSERT_NE(known, nullptr);
  EXPECT_EQ(known->text.view(), first);
}

TEST(CommandNames, ATableFullOfCharactersTakesNoMore) {
  CommandNames names;
  const auto longName = [](std::size_t i) {
    // Pads to exactly kMaxLength with "@", a character nameNumber never writes, so the padded
    // names stay distinct.
    return nameNumber(i) + std::u32string(CommandNames::kMaxLength - nameNumber(i).size(), U'@');
  };
  std::size_t kept = 0;
  while (names.find(longName(kept), hashName(longName(kept))) != nullptr) ++kept;
  EXPECT_EQ(kept, CommandNames::kMaxCharacters / CommandNames::kMaxLength);
  EXPECT_NE(names.find(longName(0), hashName(longName(0))), nullptr);
}

TEST(CommandNames, TheMeaningFollowsTheTable) {
  CommandNames names;
  Arena arena;
  const CommandName& x = *names.find(U"\\x", hashName(U"\\x"));
  const Tex* one = makeEmpty(arena, Text::copy(U"1", arena));
  const Tex* two = makeEmpty(arena, Text::copy(U"2", arena));
  const PersistentMap none;
  const PersistentMap first = none.insert(x.text, one, arena);
  EXPECT_EQ(x.meaningIn(none), nullptr);
  EXPECT_EQ(x.meaningIn(first), one);
  EXPECT_EQ(x.meaningIn(first.insert(x.text, two, arena)), two);
  EXPECT_EQ(x.meaningIn(first), one);
}

// A table made in memory that is given back, and another one made in its
// place: the same identity, other entries. The table asked about last is in
// that memory; with `askOtherFirst` another table was asked about before it.
void expectTheTableInItsPlaceAskedAgain(bool askOtherFirst) {
  { Arena fresh; }  // nothing in view from earlier tests
  CommandNames names;
  Arena arena;
  const CommandName& x = *names.find(U"\\x", hashName(U"\\x"));
  const Tex* one = makeEmpty(arena, Text::copy(U"1", arena));
  const Tex* two = makeEmpty(arena, Text::copy(U"2", arena));
  const PersistentMap first = PersistentMap().insert(x.text, one, arena);
  if (askOtherFirst) {
    EXPECT_EQ(x.meaningIn(first), one);
  }
  // Taken after `first` is built, so the release drops only what the insertion for `gone`
  // allocated and `first` stays usable.
  const Arena::Mark mark = arena.mark();
  const PersistentMap gone = first.insert(x.text, two, arena);
  EXPECT_EQ(x.meaningIn(gone), two);
  arena.release(mark);
  const PersistentMap again = first.insert(x.text, one, arena);
  // Without equal identities the memory was not reused, and the last expectation would say nothing
  // about a stale answer.
  ASSERT_EQ(again.identity(), gone.identity());
  EXPECT_EQ(x.meaningIn(again), one);
}

TEST(CommandNames, TheMeaningOfATableGivenBackIsNotKept) {
  expectTheTableInItsPlaceAskedAgain(false);
  expectTheTableInItsPlaceAskedAgain(true);
}

}  // namespace
}  // namespace morvane
