/*
 * Checks the renderer's fixed tables of names and the indexes that search them. Table sizes and
 * some entries at known places are pinned first, then lookups are tried with keys that must match
 * exactly and keys that differ by case, blank or backslash. At the end the prebuilt indexes are
 * compared with indexes made from the same entries at run time, which act as the reference.
 */
#include "render/vocabulary.hpp"

#include <gtest/gtest.h>

#include "harness.hpp"
#include "render/command_names.hpp"

namespace morvane::render {
namespace {

TEST(Vocabulary, TableSizes) {
  EXPECT_EQ(textSymbolPairs().size(), 162u);
  EXPECT_EQ(dingCharacterCount(), 176u);
  EXPECT_EQ(fontSwitchNames().size(), 30u);
  EXPECT_EQ(mathSymbolCommands().size(), 275u);
  // The first and last entries, and one in the middle, pin the order of the tables, which the
  // sizes alone would not.
  EXPECT_EQ(textSymbolPairs().front().name, U"textasciicircum");
  EXPECT_EQ(textSymbolPairs().back().name, U"boxempty");
  EXPECT_EQ(fontSwitchNames().front(), U"Huge");
  EXPECT_EQ(mathSymbolCommands()[87], U"\\@mod");
  EXPECT_EQ(mathSymbolCommands().back(), U"\\dot");
}

// The text counts only when found is true; a found key may still have an empty text, so the two
// are kept apart.
struct LookupCase {
  const char* name;
  std::u32string key;
  bool found;
  std::u32string text;
};
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

class TextSymbols : public testing::TestWithParam<LookupCase> {};
TEST_P(TextSymbols, LooksUpWholeNamesExactly) {
  const auto text = textSymbolText(GetParam().key);
  EXPECT_EQ(isTextSymbolName(GetParam().key), GetParam().found);
  // A wrong presence ends the test here. Presence and content are separate questions:
  // "textnospace" is found with an empty text, whereas an empty key is not found.
  ASSERT_EQ(text.has_value(), GetParam().found);
  if (text) {
    EXPECT_EQ(*text, GetParam().text);
  }
}
INSTANTIATE_TEST_SUITE_P(
    Cases, TextSymbols,
    testing::Values(
        LookupCase{"textcopyright", U"textcopyright", true, U"\u00A9"},
        LookupCase{"copyright", U"copyright", true, U"\u00A9"},
        LookupCase{"cedilla_is_a_letter", U"textasciicedilla", true, U"a"},
        LookupCase{"dotless_i", U"i", true, U"\u0131"}, LookupCase{"j", U"j", true, U"j"},
        LookupCase{"nospace_is_found_empty", U"textnospace", true, U""},
        LookupCase{"minus_is_found_empty", U"-", true, U""}, LookupCase{"exclamation_is_found_empty", U"!", true, U""},
        LookupCase{"double_s", U"SS", true, U"SS"}, LookupCase{"numero", U"Numero", true, U"N\u00B0"},
        LookupCase{"iemes", U"iemes", true, U"es"}, LookupCase{"ohm_sign", U"textohm", true, U"\u2126"},
        LookupCase{"degree", U"textdegree", true, U"\u00B0"}, LookupCase{"last_pair", U"boxempty", true, U"\u25A1"},
        LookupCase{"with_backslash", U"\\textdegree", false, U""}, LookupCase{"other_case", U"TextDegree", false, U""},
        LookupCase{"blank_before", U" textdegree", false, U""}, LookupCase{"blank_after", U"textdegree ", false, U""},
        LookupCase{"empty", U"", false, U""}),
    test::caseName);

class DingCharacters : public testing::TestWithParam<LookupCase> {};
// The key is matched as written and not by its numeric value, so "065" and " 65" fail although 65
// has an entry.
TEST_P(DingCharacters, LooksUpCanonicalDecimalCodes) {
  const auto text = dingCharacter(GetParam().key);
  ASSERT_EQ(text.has_value(), GetParam().found);
  if (text) {
    EXPECT_EQ(*text, GetParam().text);
  }
}
// The codes run from 33 to 126 and from 161 to 246, which is 94 + 86 = 180; without the four holes
// 171, 172, 202 and 240 that leaves the 176 entries counted above. Code 51 is no hole: it is
// found, with an empty text.
INSTANTIATE_TEST_SUITE_P(
    Cases, DingCharacters,
    testing::Values(LookupCase{"first", U"33", true, U"!"}, LookupCase{"letter", U"65", true, U"A"},
                    LookupCase{"fifty_one_is_empty", U"51", true, U""}, LookupCase{"fifty_two", U"52", true, U"4"},
                    LookupCase{"tilde", U"126", true, U"~"}, LookupCase{"degree", U"161", true, U"\u00B0"},
                    LookupCase{"copyright", U"169", true, U"\u00A9"}, LookupCase{"partial", U"182", true, U"\u2202"},
                    LookupCase{"two_letters", U"222", true, U"fi"}, LookupCase{"last", U"246", true, U"\u02C6"},
                    LookupCase{"hole_171", U"171", false, U""}, LookupCase{"hole_172", U"172", false, U""},
                    LookupCase{"hole_202", U"202", false, U""}, LookupCase{"hole_240", U"240", false, U""},
                    LookupCase{"below_range", U"32", false, U""}, LookupCase{"gap_127", U"127", false, U""},
                    LookupCase{"gap_160", U"160", false, U""}, LookupCase{"above_range", U"247", false, U""},
                    LookupCase{"leading_zero", U"065", false, U""}, LookupCase{"blank_before", U" 65", false, U""},
                    LookupCase{"blank_after", U"65 ", false, U""}, LookupCase{"zero", U"0", false, U""},
                    LookupCase{"long_number", U"1000065", false, U""}, LookupCase{"empty", U"", false, U""}),
    test::caseName);

// Each of the renderer's indexes, whose slots are worked out when the program
// is built, finds what an index of the same entries built at run time finds.
template <class Entry>
void expectFoundAsByARunTimeIndex(const NameIndex<Entry>& index) {
  // An empty index would make the loop below pass without testing anything, and taking the address
  // of its first entry would be invalid.
  ASSERT_GT(index.size(), 0u);
  // The reference index looks at the same entries in the same order, so positions can be compared
  // directly, not just whether a name is found.
  const NameIndex<Entry> runTime(std::span<const Entry>(&index[0], index.size()),
                                 [](const Entry& e) -> TextView { return entryName(e); });
  std::vector<std::u32string> asked = {U"", U"x", U"\\", U"\\zzz", U"textbfx"};
  for (std::uint32_t i = 0; i < index.size(); ++i) {
    const std::u32string name(entryName(index[i]));
    asked.push_back(name);
    // Near misses on both sides of each name. A shortened name may itself be an entry, which is
    // why the result is compared with the reference and not simply expected to fail.
    asked.push_back(name + U"x");
    asked.push_back(name.substr(0, name.size() - 1));
  }
  for (const std::u32string& name : asked) EXPECT_EQ(index.findIndex(name), runTime.findIndex(name)) << latin1(name);
}

TEST(NameIndexes, FindWhatIndexesBuiltAtRunTimeFind) {
  expectFoundAsByARunTimeIndex(textSymbolIndex());
  expectFoundAsByARunTimeIndex(fontSwitchIndex());
  expectFoundAsByARunTimeIndex(mathSymbolIndex());
  expectFoundAsByARunTimeIndex(runOneIndex());
  expectFoundAsByARunTimeIndex(runTwoIndex());
}

TEST(FontSwitchNames, MembershipIsExact) {
  // Sizes that differ only by case are separate names: "large" and "LARGE" are members, but the
  // mixed "LArge" below is not.
  for (TextView name : {U"Huge", U"large", U"LARGE", U"it", U"noindent", U"Bbb"})
    EXPECT_TRUE(isFontSwitchName(name)) << latin1(name);
  for (TextView name : {U"LArge", U"\\large", U"huge ", U""}) EXPECT_FALSE(isFontSwitchName(name)) << latin1(name);
}

TEST(MathSymbolCommands, MembershipIsExactWithTheBackslash) {
  // Here the backslash is part of the name, unlike in the text symbols, where "\\textdegree" is
  // not found.
  for (TextView name : {U"\\alpha", U"\\updownarrow", U"\\Updownarrow", U"\\@mod", U"\\|", U"\\dot"})
    EXPECT_TRUE(isMathSymbolCommand(name)) << latin1(name);
  for (TextView name : {U"alpha", U"\\Alpha", U"\\alpha*", U""})
    EXPECT_FALSE(isMathSymbolCommand(name)) << latin1(name);
}

}  // namespace
}  // namespace morvane::render
