// Generated inputs for the property tests: texts made of pieces drawn at
// random from a table, each from a seed of its own, so that a failing case
// is named by its seed and made again from it. The draw is the project's
// own (splitmix64), the same on every platform and standard library.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace morvane::test {

class TextGenerator {
 public:
  explicit TextGenerator(std::uint64_t seed) : state_(seed) {}

  /// A number below `n` (n > 0).
  std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
  /// One of the table's entries.
  template <class T>
  const T& pick(std::span<const T> table) {
    return table[below(table.size())];
  }
  /// Up to `maxPieces` pieces of the table, one after another.
  std::u32string pieces(std::span<const std::u32string_view> table, std::size_t maxPieces) {
    std::u32string text;
    const std::size_t count = below(maxPieces + 1);
    for (std::size_t i = 0; i < count; ++i) text += pick(table);
    return text;
  }

 private:
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  std::uint64_t state_;
};

/// `text` as a C++ literal would write it, to show a failing case.
inline std::string shownText(std::u32string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char32_t c : text) {
    if (c == U'\\' || c == U'"') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else if (c == U'\n') {
      out += "\\n";
    } else {
      out += "\\U";
      for (int shift = 28; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xf];
    }
  }
  return out + "\"";
}

}  // namespace morvane::test
