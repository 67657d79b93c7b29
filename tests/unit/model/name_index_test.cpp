#include "model/name_index.hpp"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace morvane {
namespace {

struct Row {
  TextView name;
  int value;
};

NameIndex<Row> indexOf(std::span<const Row> rows) {
  return NameIndex<Row>(rows, [](const Row& r) { return r.name; });
}

TEST(NameIndex, FindsEveryNameAndNothingElse) {
  // Enough names to fill many slots, with prefixes and extensions of each other.
  std::vector<std::u32string> names;
  for (int i = 0; i < 300; ++i)
    names.push_back(U"\\n" + std::u32string(static_cast<std::size_t>(i % 7), U'a') +
                    static_cast<char32_t>(U'A' + i % 26) + static_cast<char32_t>(U'0' + i / 26));
  std::vector<Row> rows;
  for (std::size_t i = 0; i < names.size(); ++i) rows.push_back({names[i], static_cast<int>(i)});
  const auto index = indexOf(rows);
  for (const Row& row : rows) {
    const Row* found = index.find(row.name);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->value, row.value);
  }
  for (TextView absent : {TextView(U""), TextView(U"\\n"), TextView(U"\\nA"), TextView(U"\\nA0x"), TextView(U"nA0")})
    EXPECT_FALSE(index.contains(absent)) << latin1(absent);
}

// The hash of a name with a backslash in front, made without writing the
// two out together, is the hash of the backslashed text, for names of every
// length up to a few pairs and characters beyond Latin-1.
TEST(NameHash, OfABackslashedNameIsTheHashOfItsText) {
  const std::u32string pool = U"ab*@\u00e9\u03b1\\Z";
  for (std::size_t length = 0; length <= 9; ++length)
    for (std::size_t shift = 0; shift < pool.size(); ++shift) {
      std::u32string name;
      for (std::size_t i = 0; i < length; ++i) name += pool[(shift + 3 * i) % pool.size()];
      EXPECT_EQ(hashBackslashedName(name), hashName(U"\\" + name)) << latin1(name);
    }
}

TEST(NameIndex, OfEqualNamesTheFirstIsFound) {
  const Row rows[] = {{U"b", 1}, {U"a", 2}, {U"b", 3}};
  const auto index = indexOf(rows);
  EXPECT_EQ(index.find(U"b")->value, 1);
  EXPECT_EQ(index.find(U"a")->value, 2);
}

// Names of one to a few characters, some twice, many more than slots would
// take without probing.
constexpr std::array<Row, 40> kConstantRows = [] {
  constexpr TextView kNames[] = {U"a", U"b", U"ab", U"ba", U"abc", U"b", U"cab", U"\\x", U"xy", U"a"};
  std::array<Row, 40> rows{};
  for (std::size_t i = 0; i < rows.size(); ++i)
    rows[i] = Row{i < std::size(kNames) ? kNames[i] : TextView(U"abcdefghijklmnopqrstuvwxyz").substr(i % 7, i % 5 + 1),
                  static_cast<int>(i)};
  return rows;
}();

TEST(NameIndex, SlotsWorkedOutWhenBuiltFindWhatARunTimeIndexFinds) {
  static constexpr auto kSlots = builtSlots(kConstantRows, [](const Row& r) { return r.name; });
  const NameIndex<Row> built{std::span<const Row>(kConstantRows), std::span<const NameIndex<Row>::Slot>(kSlots)};
  const auto runTime = indexOf(kConstantRows);
  std::vector<TextView> asked;
  for (const Row& row : kConstantRows) asked.push_back(row.name);
  for (TextView absent : {TextView(U""), TextView(U"q"), TextView(U"abd"), TextView(U"\\"), TextView(U"bcdefgh")})
    asked.push_back(absent);
  for (TextView name : asked) EXPECT_EQ(built.findIndex(name), runTime.findIndex(name)) << latin1(name);
  EXPECT_EQ(built.find(U"b")->value, 1);
  EXPECT_EQ(built.find(U"a")->value, 0);
  EXPECT_EQ(built.find(U"q"), nullptr);
}

TEST(NameIndex, AnEmptyTableFindsNothing) {
  const auto index = indexOf({});
  EXPECT_EQ(index.find(U"x"), nullptr);
}

// The short-text comparison reads its characters in blocks (the last one
// overlapping the one before it): a difference at any place of texts of
// every length up to past two blocks is told, and so is a length apart.
TEST(SameShortText, TellsADifferenceAtEveryPlace) {
  for (std::size_t n = 0; n <= 11; ++n) {
    const std::u32string text(n, U'a');
    EXPECT_TRUE(sameShortText(text, std::u32string(n, U'a'))) << n;
    EXPECT_FALSE(sameShortText(text, std::u32string(n + 1, U'a'))) << n;
    for (std::size_t i = 0; i < n; ++i) {
      std::u32string other = text;
      other[i] = U'\xE9';
      EXPECT_FALSE(sameShortText(text, other)) << n << " " << i;
    }
  }
}

// Records are worked out once a name, the first time they are asked for:
// asked again, from one thread or several at once, a name finds the record it
// found first; names the table lists not, and names without a backslash,
// find none. The records made are let go with the table (the leak check).
std::atomic<int> recordsMade{0};
std::u32string recordOf(TextView name) {
  recordsMade.fetch_add(1, std::memory_order_relaxed);
  return U"record of " + std::u32string(name);
}

TEST(NameRecords, EachRecordMadeOnceAndFoundAgain) {
  const std::vector<TextView> names = {U"alpha", U"beta", U"gamma", U"delta", U"epsilon", U"alpha"};
  const std::vector<std::u32string> asked = {U"\\beta", U"\\alpha", U"\\beta", U"\\delta", U"\\alpha"};
  recordsMade = 0;
  {
    const NameRecords<std::u32string> records(names, &recordOf);
    std::vector<const std::u32string*> first;
    for (const std::u32string& name : asked) {
      const std::u32string* record = records.find(name, hashName(name));
      ASSERT_NE(record, nullptr);
      EXPECT_EQ(*record, U"record of " + name.substr(1));
      EXPECT_EQ(records.find(name.substr(1)), record);
      first.push_back(record);
    }
    EXPECT_EQ(first[0], first[2]);
    EXPECT_EQ(first[1], first[4]);
    EXPECT_EQ(recordsMade, 3);
    for (const std::u32string name : {U"\\zeta", U"\\alph", U"alpha", U""})
      EXPECT_EQ(records.find(name, hashName(name)), nullptr);

    std::vector<std::vector<const std::u32string*>> found(4);
    std::vector<std::thread> threads;
    for (auto& mine : found)
      threads.emplace_back([&] {
        for (TextView name : names) mine.push_back(records.find(name));
      });
    for (std::thread& thread : threads) thread.join();
    for (const auto& mine : found) {
      EXPECT_EQ(mine, found[0]);
      EXPECT_EQ(mine[0], first[1]);
      EXPECT_EQ(mine[1], first[0]);
    }
  }
}

}  // namespace
}  // namespace morvane
