#include "model/name_index.hpp"

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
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

}  // namespace
}  // namespace morvane
