/*
 * Answers lookups by name, by decimal code and by accent from constant tables. Names go through a
 * hashed index that each index function keeps as a local static over a sorted array; `\ding` codes
 * are parsed and used as positions in a 256-slot array; accented letters come from paired strings
 * searched by row. Static assertions tie the tables to one another and stop the build when an edit
 * leaves them inconsistent. The texts handed out are views into static data, so callers may keep
 * them, and no call has to come before another.
 */
#include "render/vocabulary.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

#include "model/letter_symbols.hpp"
#include "render/name_table.hpp"
#include "render/vocabulary_tables.hpp"

namespace morvane::render {

using namespace tables;

namespace {

constexpr bool beyondLatin1(TextView text) {
  for (char32_t c : text)
    if (c > 0xFF) return true;
  return false;
}
// Counts pairs rather than characters, so a text with several characters above U+00FF would add
// one. An edit that moves a symbol's text across that limit must change the number too.
static_assert([] {
  std::size_t n = 0;
  for (const TextSymbol& pair : kTextSymbolPairs) n += beyondLatin1(pair.text) ? 1 : 0;
  return n;
}() == 68);

//=== letter symbols ===//

static_assert(
    [] {
      for (TextView name : kLetterSymbolNames) {
        bool symbol = false;
        for (const TextSymbol& pair : kTextSymbolPairs) symbol = symbol || pair.name == name;
        if (!symbol) return false;
      }
      return true;
    }(),
    "every letter symbol is a text symbol");

//=== ding characters ===//

struct DingPair {
  int code;
  TextView text;
};
// Codes 33 to 126 print their ASCII character, except 51; these are the codes above.
// clang-format off
constexpr DingPair kUpperDingPairs[] = {
    {161, U"\u00B0"}, {162, U"\u00A2"}, {163, U"\u00A3"}, {164, U"\u00A7"}, {165, U"\u2022"},
    {166, U"\u00B6"}, {167, U"\u00DF"}, {168, U"\u00AE"}, {169, U"\u00A9"}, {170, U"\u2122"},
    {173, U"\u2260"}, {174, U"\u00C6"}, {175, U"\u00D8"}, {176, U"\u221E"}, {177, U"\u00B1"},
    {178, U"\u2264"}, {179, U"\u2265"}, {180, U"\u00A5"}, {181, U"\u03BC"}, {182, U"\u2202"},
    {183, U"\u2211"}, {184, U"\u220F"}, {185, U"\u03C0"}, {186, U"\u222B"}, {187, U"\u00AA"},
    {188, U"\u00BA"}, {189, U"\u2126"}, {190, U"\u00E6"}, {191, U"\u00F8"}, {192, U"\u00BF"},
    {193, U"\u00A1"}, {194, U"\u00AC"}, {195, U"\u221A"}, {196, U"\u0192"}, {197, U"\u2248"},
    {198, U"\u2206"}, {199, U"\u00AB"}, {200, U"\u00BB"}, {201, U"\u2026"}, {203, U"\u00C0"},
    {204, U"\u00C3"}, {205, U"\u00D5"}, {206, U"\u0152"}, {207, U"\u0153"}, {208, U"\u2013"},
    {209, U"\u2014"}, {210, U"\u201C"}, {211, U"\u201D"}, {212, U"\u2018"}, {213, U"\u2019"},
    {214, U"\u00F7"}, {215, U"\u25CA"}, {216, U"\u00FF"}, {217, U"\u0178"}, {218, U"\u2044"},
    {219, U"\u00A4"}, {220, U"\u2039"}, {221, U"\u203A"}, {222, U"fi"},     {223, U"fl"},
    {224, U"\u2021"}, {225, U"\u00B7"}, {226, U"\u201A"}, {227, U"\u201E"}, {228, U"\u2030"},
    {229, U"\u00C2"}, {230, U"\u00CA"}, {231, U"\u00C1"}, {232, U"\u00CB"}, {233, U"\u00C8"},
    {234, U"\u00CD"}, {235, U"\u00CE"}, {236, U"\u00CF"}, {237, U"\u00CC"}, {238, U"\u00D3"},
    {239, U"\u00D4"}, {241, U"\u00D2"}, {242, U"\u00DA"}, {243, U"\u00DB"}, {244, U"\u00D9"},
    {245, U"\u0131"}, {246, U"\u02C6"},
};
// clang-format on
static_assert(std::size(kUpperDingPairs) == 82);

// Backing storage for the one-character views in `kDingCharacters`. It has to be a static object:
// views into an array local to the lambda below would dangle, and the constant could not be built.
constexpr auto kAsciiCharacters = [] {
  std::array<char32_t, 128> chars{};
  for (std::size_t c = 0; c < chars.size(); ++c) chars[c] = static_cast<char32_t>(c);
  return chars;
}();

// `present` is needed beside the text because code 51 exists with an empty text; testing for an
// empty text alone would confuse it with a code that has no entry.
struct DingSlot {
  bool present = false;
  TextView text;
};
// Indexed by code.
constexpr auto kDingCharacters = [] {
  std::array<DingSlot, 256> slots{};
  for (std::size_t c = 33; c <= 126; ++c) slots[c] = {true, TextView(&kAsciiCharacters[c], 1)};
  slots[51] = {true, U""};
  for (const DingPair& pair : kUpperDingPairs) slots[static_cast<std::size_t>(pair.code)] = {true, pair.text};
  return slots;
}();
constexpr std::size_t kDingCount = [] {
  std::size_t n = 0;
  for (const DingSlot& slot : kDingCharacters) n += slot.present ? 1 : 0;
  return n;
}();
// 94 codes from 33 to 126, with 51 among them, plus the 82 upper pairs. A code listed twice, or
// one that fell into the lower range, would share a slot and make the sum too small.
static_assert(kDingCount == 176);
static_assert([] {
  std::size_t n = 0;
  for (const DingPair& pair : kUpperDingPairs) n += beyondLatin1(pair.text) ? 1 : 0;
  return n;
}() == 37);

//=== accented letters ===//

// For each accent command (the character after its backslash), the letters
// that ISO 8859-1 holds with that accent, and those accented letters in the
// same order.
struct AccentLetters {
  char32_t accent;
  // `plain` and `accented` are matched by position, so a letter inserted in one needs its
  // counterpart at the same place in the other.
  TextView plain;
  TextView accented;
};
constexpr AccentLetters kAccentLetters[] = {
    {U'"', U"AEIOUaeiouy", U"\u00C4\u00CB\u00CF\u00D6\u00DC\u00E4\u00EB\u00EF\u00F6\u00FC\u00FF"},
    {U'\'', U"AEIOUYaeiouy", U"\u00C1\u00C9\u00CD\u00D3\u00DA\u00DD\u00E1\u00E9\u00ED\u00F3\u00FA\u00FD"},
    {U'^', U"AEIOUaeiou", U"\u00C2\u00CA\u00CE\u00D4\u00DB\u00E2\u00EA\u00EE\u00F4\u00FB"},
    {U'`', U"AEIOUaeiou", U"\u00C0\u00C8\u00CC\u00D2\u00D9\u00E0\u00E8\u00EC\u00F2\u00F9"},
    {U'~', U"ANOano", U"\u00C3\u00D1\u00D5\u00E3\u00F1\u00F5"},
    {U'c', U"Cc", U"\u00C7\u00E7"},
};
// Checks that rows and announced accents agree in number, that each row's accent is announced in
// the header, and that its two strings have equal length, which keeps `row.accented[at]` in range.
static_assert([] {
  if (std::size(kAccentLetters) != kPrecomposingAccents.size()) return false;
  for (const AccentLetters& row : kAccentLetters)
    if (row.plain.size() != row.accented.size() || kPrecomposingAccents.find(row.accent) == TextView::npos)
      return false;
  return true;
}());

constexpr char32_t kDotlessI = U'\u0131';

}  // namespace

std::span<const TextSymbol> textSymbolPairs() { return kTextSymbolPairs; }

const NameIndex<TextSymbol>& textSymbolIndex() {
  // Slots and index must be made from the same array. The slots are a compile-time constant, and
  // each call returns a reference to the same index object.
  static constexpr auto kSlots = indexSlots(kTextSymbols);
  static const auto index = indexByName(kTextSymbols, kSlots);
  return index;
}

std::optional<TextView> textSymbolText(TextView name) {
  const TextSymbol* entry = textSymbolIndex().find(name);
  // An unknown name gives no value, whereas "-", "!" and "textnospace" give a value that is an
  // empty text; callers must test the optional, not the length.
  if (entry == nullptr) return std::nullopt;
  return entry->text;
}

bool isTextSymbolName(TextView name) { return textSymbolIndex().contains(name); }

std::optional<TextView> dingCharacter(TextView code) {
  // Keys are decimal numbers written without leading zeros.
  if (code.empty() || code.size() > 3 || code[0] == U'0') return std::nullopt;
  // Three digits at most, so the sum stays below 1000 and cannot overflow. "163" goes 1, 16, 163
  // and yields U+00A3; "999" passes the digit test but is refused by the size test below, which
  // must come before the slot is read.
  std::size_t value = 0;
  for (char32_t c : code) {
    if (c < U'0' || c > U'9') return std::nullopt;
    value = value * 10 + static_cast<std::size_t>(c - U'0');
  }
  if (value >= kDingCharacters.size() || !kDingCharacters[value].present) return std::nullopt;
  return kDingCharacters[value].text;
}

std::size_t dingCharacterCount() { return kDingCount; }

std::optional<char32_t> accentedLetter(char32_t accent, char32_t letter) {
  // The acute accent on a dotless i becomes "i", found at position 8 of "AEIOUYaeiouy", and
  // position 8 of the accented string is U+00ED.
  if (letter == kDotlessI) letter = U'i';
  for (const AccentLetters& row : kAccentLetters) {
    if (row.accent != accent) continue;
    const std::size_t at = row.plain.find(letter);
    // Each accent has a single row, so a letter missing from it ends the search: "~" over "i"
    // gives nothing.
    if (at == TextView::npos) return std::nullopt;
    return row.accented[at];
  }
  return std::nullopt;
}

std::span<const TextView> fontSwitchNames() { return kFontSwitchNames; }
const NameIndex<TextView>& fontSwitchIndex() {
  // The index is built over the sorted copy, while `fontSwitchNames` exposes the list as written;
  // the two hold the same names in different orders.
  static constexpr auto kSlots = indexSlots(kFontSwitchIndex);
  static const auto index = indexByName(kFontSwitchIndex, kSlots);
  return index;
}
bool isFontSwitchName(TextView nameWithoutBackslash) { return fontSwitchIndex().contains(nameWithoutBackslash); }

std::span<const TextView> mathSymbolCommands() { return kMathSymbolCommands; }
const NameIndex<TextView>& mathSymbolIndex() {
  static constexpr auto kSlots = indexSlots(kMathSymbolIndex);
  static const auto index = indexByName(kMathSymbolIndex, kSlots);
  return index;
}
// The backslash is part of the key here, unlike for font switches and text symbols: "\\alpha" is
// found and "alpha" is not.
bool isMathSymbolCommand(TextView name) { return mathSymbolIndex().contains(name); }

}  // namespace morvane::render
