#include "model/letter_symbols.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

namespace morvane {
namespace {

static_assert(
    [] {
      for (TextView name : kLetterSymbolNames)
        if (name.empty() || name.size() > 2 || name[0] >= 128 || (name.size() == 2 && name[1] >= 128)) return false;
      return true;
    }(),
    "every letter symbol is one or two ASCII characters");

// The first characters of the letter symbols of one character (the first two
// words) and of two characters (the last two), as bits.
constexpr auto kLetterSymbolStarts = [] {
  std::array<std::uint64_t, 4> bits{};
  for (TextView name : kLetterSymbolNames)
    bits[(name.size() - 1) * 2 + name[0] / 64] |= std::uint64_t{1} << (name[0] % 64);
  return bits;
}();

}  // namespace

bool isLetterSymbolName(TextView name) {
  if (name.empty() || name.size() > 2 || name[0] >= 128) return false;
  // Most short names are no letter symbols: most start with a character that none of the same length starts with.
  const char32_t first = name[0];
  if ((kLetterSymbolStarts[(name.size() - 1) * 2 + first / 64] >> (first % 64) & 1) == 0) return false;
  return std::find(std::begin(kLetterSymbolNames), std::end(kLetterSymbolNames), name) != std::end(kLetterSymbolNames);
}

}  // namespace morvane
