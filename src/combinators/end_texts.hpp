// The end texts of item loops, as bits: what a remembered loop notes at the
// item boundaries it passes, so that a record tells another loop whether its
// own end came up. The modules give the end texts of their loops as tables;
// the conversion puts them together in one EndTexts, in the grammar.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "combinators/input.hpp"
#include "model/text.hpp"

namespace morvane {

/// An end text that a module gives, as written: a text that ends item loops
/// where it comes up after blanks, in whole or as the start of something
/// longer (a control word that begins with it counts as it). A `named` one
/// is a control word that counts only as a whole word and ends a loop with
/// the braced name after it (blanks may come between): each name is an end
/// text of its own. One character, or more whose first three (or two) are ASCII;
/// none begins with a blank (white space, '~' or '%').
struct EndText {
  TextView text;
  bool named = false;
};

/// Names (and loop tags) of at least this many characters are long: the end
/// texts after such a name hold every name bit, so no bit tells them apart,
/// and a loop's long tag is hashed from its end (see LoopFactsCache).
inline constexpr std::size_t kLongTag = 256;

/// The end texts that can come up at an item boundary, as bits: one for each
/// end text given that is not named, in the order given, and the rest for the
/// names of the named ones, hashed. A bit is set wherever an end test that
/// looks for that text (after blanks) could match, and perhaps elsewhere too:
/// a clear bit says for sure that the text is absent. With no end texts every
/// place holds none, and no loop's end is known.
class EndTexts {
 public:
  constexpr EndTexts() = default;
  /// The end texts of `tables`, in order.
  explicit EndTexts(std::initializer_list<std::span<const EndText>> tables);

  /// The end texts that can begin at `in`, after blanks.
  [[gnu::always_inline]] std::uint64_t at(const Input& in) const {
    // Most places start with a letter or another character that begins no end
    // text and no blank (or with one space before one: see atSlowly).
    if (in.atEnd()) return 0;
    const char32_t c = in.peek();
    if (beginsNoEndText(c)) return 0;
    // Most others with a control word that shares its first two characters
    // with no end text: only an end text of one character can be there.
    if (c < 128 && start_[c] == Start::Longer) {
      const TextView rest = in.segmentRest();
      if (rest.size() > 1 && (rest[1] >= 128 || (first_[c] & second_[rest[1]]) == 0)) return single_[c];
    }
    return atSlowly(in);
  }
  std::uint64_t atSlowly(const Input& in) const;
  /// The end texts `text` (an end marker as written) can match.
  std::uint64_t of(TextView text) const;
  /// The bit of the name `name` of a named end text, as the end tests compare
  /// it: without the white space around it; every name bit where it holds a
  /// blank otherwise. `nameHash`, where given, is the hash of all of `name`.
  std::uint64_t name(TextView name, const std::size_t* nameHash = nullptr) const;
  /// The bits of the names.
  std::uint64_t names() const { return names_; }

 private:
  static constexpr std::size_t kMostTexts = 16;
  struct Known {
    TextView text;
    bool named;
    std::uint64_t bit;  // 0 for a named one
  };
  using Texts = std::uint16_t;  // a set of the texts known, by their number

  /// Whether `c` begins no end text and no blank.
  bool beginsNoEndText(char32_t c) const { return c < 128 && (quiet_[c >> 6] >> (c & 63) & 1) != 0; }
  std::uint64_t nameOfHash(std::size_t h) const;
  [[gnu::noinline]] std::uint64_t atAfterBlanks(const Input& in) const;
  template <class Chars>
  std::uint64_t nameAfter(Chars in) const;
  template <class Chars>
  std::uint64_t endTextsAt(Chars in) const;

  // What an ASCII character begins: nothing, a blank, only texts of that one
  // character, or texts of two or more characters (and perhaps one of one).
  enum class Start : std::uint8_t { Nothing, Blank, Single, Longer };

  // The ASCII characters that begin no end text and no blank, as bits.
  std::uint64_t quiet_[2] = {0, 0};
  Start start_[128] = {};
  Known known_[kMostTexts] = {};
  std::size_t count_ = 0;
  Texts first_[128] = {};           // the texts that begin with the character
  Texts second_[128] = {};          // the texts of two or more characters whose second is the character
  Texts third_[128] = {};           // the texts of three or more characters whose third is the character
  std::uint64_t single_[128] = {};  // the bits of the texts that are the character alone
  Texts longer_ = 0;                // the texts of two or more characters
  Texts pairs_ = 0;                 // the texts of two characters
  unsigned fixedBits_ = 0;          // the bits of the texts that are not named, from the lowest
  std::uint64_t names_ = 0;
};

}  // namespace morvane
