// The renderer's vocabulary tables: text symbols, `\ding` character codes,
// font switches and math commands. All are constant data, built at compile
// time and kept in the order they are listed; lookups compare whole texts
// exactly (case, blanks and leading zeros count).
#pragma once

#include <optional>
#include <span>

#include "model/name_index.hpp"
#include "model/text.hpp"

namespace morvane::render {

/// A text-symbol command name (without its backslash) and the text printed for it.
struct TextSymbol {
  TextView name;
  TextView text;
};

/// The pairs of the text-symbol table in list order; a key that comes twice
/// keeps its later value.
std::span<const TextSymbol> textSymbolPairs();
/// The text printed for the text symbol `name` (given without its backslash).
std::optional<TextView> textSymbolText(TextView name);
/// Whether `name` (without its backslash) is a text-symbol name.
bool isTextSymbolName(TextView name);
/// The hashed index of the text symbols by name, one entry per name (with
/// the value kept).
const NameIndex<TextSymbol>& textSymbolIndex();

/// The text printed by `\ding` for the decimal code text `code`.
std::optional<TextView> dingCharacter(TextView code);
/// The number of codes that have a `\ding` text.
std::size_t dingCharacterCount();

/// The letter that ISO 8859-1 holds for `letter` under the accent of the
/// command named by a backslash and `accent` (one of '"', '\'', '^', '`', '~'
/// and 'c'); a dotless i counts as "i". None for other accents and letters.
std::optional<char32_t> accentedLetter(char32_t accent, char32_t letter);
/// The characters that name, after a backslash, the accents that
/// `accentedLetter` puts on letters.
inline constexpr TextView kPrecomposingAccents = U"\"'^`~c";

/// The font and size switches, without their backslash, in stored order.
std::span<const TextView> fontSwitchNames();
bool isFontSwitchName(TextView nameWithoutBackslash);
const NameIndex<TextView>& fontSwitchIndex();

/// The math commands, with their backslash, in stored order.
std::span<const TextView> mathSymbolCommands();
bool isMathSymbolCommand(TextView name);
const NameIndex<TextView>& mathSymbolIndex();

}  // namespace morvane::render
