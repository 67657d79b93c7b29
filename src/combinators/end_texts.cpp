#include "combinators/end_texts.hpp"

#include <bit>
#include <functional>
#include <iterator>
#include <stdexcept>

#include "combinators/line_ends.hpp"
#include "model/chars.hpp"

namespace morvane {

namespace {

// A text read character by character, like an Input.
struct TextChars {
  TextView text;
  bool atEnd() const { return text.empty(); }
  char32_t peek() const { return text.front(); }
  void advance() { text.remove_prefix(1); }
};

// Whether a blank item can start with `c` (white space, '~' or '%').
[[gnu::always_inline]] inline bool blankStart(char32_t c) { return isWhite(c) || c == U'~' || c == U'%'; }

// Passes over everything a blank text can hold, and more: white space, '~'
// and '%' comments to their line end. Where the blanks an end test reads stop
// short of the place this stops at, that test meets a blank character and fails.
template <class Chars>
[[gnu::always_inline]] inline void skipBlanks(Chars& in) {
  while (!in.atEnd() && blankStart(in.peek())) {
    if (in.peek() == U'%') {
      while (!in.atEnd() && in.peek() != U'\n' && in.peek() != U'\r') in.advance();
    } else {
      in.advance();
    }
  }
}
// skipBlanks in a text looked at in place: a comment up to its line end at once.
[[gnu::always_inline]] inline void skipBlanks(TextChars& in) {
  while (!in.atEnd() && blankStart(in.peek())) {
    if (in.peek() == U'%')
      in.text.remove_prefix(lineEndWithin(in.text, 1, in.text.size()));
    else
      in.advance();
  }
}

bool ascii(char32_t c) { return c < 128; }

}  // namespace

EndTexts::EndTexts(std::initializer_list<std::span<const EndText>> tables) {
  for (std::span<const EndText> table : tables) {
    for (const EndText& t : table) {
      if (count_ == kMostTexts) throw std::length_error("end texts: too many");
      const auto asciiAt = [&t](std::size_t i) { return t.text.size() <= i || ascii(t.text[i]); };
      if (t.text.empty() || !asciiAt(0) || !asciiAt(1) || !asciiAt(2) || (t.named && t.text.size() < 2))
        throw std::invalid_argument("end texts: a text that cannot be told by its first characters");
      const Texts self = static_cast<Texts>(1u << count_);
      std::uint64_t bit = 0;
      if (!t.named) {
        if (fixedBits_ == 32) throw std::length_error("end texts: too many");
        bit = std::uint64_t{1} << fixedBits_++;
      }
      known_[count_++] = Known{t.text, t.named, bit};
      first_[t.text[0]] |= self;
      if (t.text.size() == 1) {
        single_[t.text[0]] |= bit;
      } else {
        second_[t.text[1]] |= self;
        longer_ |= self;
        if (t.text.size() == 2)
          pairs_ |= self;
        else
          third_[t.text[2]] |= self;
      }
    }
  }
  for (const Known& k : known_)
    if (k.named) names_ = ~std::uint64_t{0} << fixedBits_;
  for (char32_t c = 0; c < 128; ++c) {
    if (blankStart(c)) {
      if (first_[c] != 0) throw std::invalid_argument("end texts: a text that begins with a blank");
      start_[c] = Start::Blank;
    } else if (first_[c] == 0) {
      quiet_[c >> 6] |= std::uint64_t{1} << (c & 63);
    } else {
      start_[c] = (first_[c] & longer_) == 0 ? Start::Single : Start::Longer;
    }
  }
}

std::uint64_t EndTexts::nameOfHash(std::size_t h) const {
  if (names_ == 0) return 0;
  const std::uint64_t mixed = h * 0x9E3779B97F4A7C15ULL;
  return std::uint64_t{1} << (fixedBits_ + (mixed >> 32) % (64 - fixedBits_));
}

std::uint64_t EndTexts::name(TextView name, const std::size_t* nameHash) const {
  // The end texts after a name as long hold every name bit (see nameAfter).
  if (name.size() >= kLongTag) return names_;
  std::size_t first = 0, last = name.size();
  while (first < last && isWhite(name[first])) ++first;
  while (last > first && isWhite(name[last - 1])) --last;
  const TextView trimmed = name.substr(first, last - first);
  for (char32_t c : trimmed)
    if (blankStart(c)) return names_;
  if (nameHash && trimmed.size() == name.size()) return nameOfHash(*nameHash);
  return nameOfHash(std::hash<TextView>()(trimmed));
}

// The name after a named end text: the text in braces; every name bit where
// no "}" comes in time.
template <class Chars>
std::uint64_t EndTexts::nameAfter(Chars in) const {
  skipBlanks(in);
  if (in.atEnd() || in.peek() != U'{') return 0;
  in.advance();
  char32_t name[kLongTag];
  std::size_t length = 0;
  for (;; in.advance()) {
    if (in.atEnd() || length == std::size(name)) return names_;
    if (in.peek() == U'}') break;
    name[length++] = in.peek();
  }
  return this->name(TextView(name, length));
}

template <class Chars>
std::uint64_t EndTexts::endTextsAt(Chars in) const {
  if (in.atEnd()) return 0;
  if (blankStart(in.peek())) skipBlanks(in);
  if (in.atEnd() || !ascii(in.peek())) return 0;
  const char32_t c = in.peek();
  std::uint64_t bits = single_[c];
  // The texts of two or more characters, told apart by their second and
  // third characters first: most control words share those with none of them.
  Texts longer = first_[c] & longer_;
  if (longer == 0) return bits;
  in.advance();
  if (in.atEnd() || !ascii(in.peek())) return bits;
  longer &= second_[in.peek()];
  in.advance();
  if ((longer & ~pairs_) != 0) longer &= pairs_ | (in.atEnd() || !ascii(in.peek()) ? 0 : third_[in.peek()]);
  for (; longer != 0; longer &= longer - 1) {
    const Known& k = known_[std::countr_zero(longer)];
    Chars rest = in;
    bool follows = true;
    for (std::size_t i = 2; i < k.text.size() && follows; ++i) {
      follows = !rest.atEnd() && rest.peek() == k.text[i];
      if (follows) rest.advance();
    }
    if (!follows) continue;
    if (!k.named)
      bits |= k.bit;
    else if (rest.atEnd() || !isLetter(rest.peek()))
      bits |= nameAfter(rest);
  }
  return bits;
}

std::uint64_t EndTexts::atSlowly(const Input& in) const {
  if (in.atEnd()) return 0;
  const TextView rest = in.segmentRest();
  std::size_t i = 0;
  if (rest[0] == U' ' && rest.size() > 1) {
    // One space before a character that begins no end text and no blank, within one text.
    if (beginsNoEndText(rest[1])) return 0;
    // One space before any other character that begins no blank is passed
    // over as the blanks would be.
    if (!blankStart(rest[1])) i = 1;
  }
  char32_t c = rest[i];
  if (!ascii(c)) return isWhite(c) ? atAfterBlanks(in) : 0;
  if (start_[c] == Start::Blank) {
    // Blanks without a comment before a character that begins no blank,
    // within one text: that character tells the end texts as it would
    // without the blanks before it.
    if (c == U'%') return atAfterBlanks(in);
    std::size_t j = i + 1;
    while (j < rest.size() && rest[j] != U'%' && blankStart(rest[j])) ++j;
    if (j == rest.size() || rest[j] == U'%') return atAfterBlanks(in);
    i = j;
    c = rest[i];
    if (!ascii(c)) return 0;
  }
  switch (start_[c]) {
    case Start::Nothing:
      return 0;
    case Start::Blank:  // passed over above: never here
      break;
    case Start::Single:
      // The texts of one character, and those that begin with one (such as
      // "$$", which begins with "$"), told by that character.
      return single_[c];
    case Start::Longer:
      // Where none of the longer texts that begin with the character goes on
      // with the next two, within the same text, only a text of one
      // character can be there.
      if (rest.size() > i + 1) {
        Texts longer = ascii(rest[i + 1]) ? first_[c] & second_[rest[i + 1]] : 0;
        if ((longer & ~pairs_) != 0 && rest.size() > i + 2)
          longer &= pairs_ | (ascii(rest[i + 2]) ? third_[rest[i + 2]] : 0);
        if (longer == 0) return single_[c];
      }
      break;
  }
  return atAfterBlanks(in);
}

std::uint64_t EndTexts::atAfterBlanks(const Input& in) const {
  // Where nothing lies below the current text, its characters are all there
  // is to read: looked at in place, without moving an input's position.
  if (in.restInOneText()) return endTextsAt(TextChars{in.segmentRest()});
  return endTextsAt(in);
}

std::uint64_t EndTexts::of(TextView text) const { return endTextsAt(TextChars{text}); }

}  // namespace morvane
