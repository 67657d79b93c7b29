#include "pipeline/sentences.hpp"

#include "model/chars.hpp"

namespace morvane::pipeline {
namespace {

constexpr std::u32string_view kSentenceStarts[] = {U" The", U" A", U" It"};
constexpr std::u32string_view kMathMarker = U"MATH. ";
constexpr std::u32string_view kMathDispMarker = U"MATHDISP. ";
// A capitalised word of at most this many characters, its full stop included, is a piece.
constexpr std::size_t kLongestCapitalisedPiece = 6;

bool beginsWithSentenceStart(TextView text) {
  for (TextView start : kSentenceStarts) {
    if (text.starts_with(start)) return true;
  }
  return false;
}

bool isNotBlank(char32_t c) { return c != U' '; }

// The end of the run of members that starts at a position. The rules look up
// runs at positions that only grow, mostly inside the run found last, so the
// last run is kept: every character is scanned once per kind of run.
class RunEnds {
 public:
  template <class Member>
  std::size_t from(TextView text, std::size_t pos, Member member) {
    if (start_ <= pos && pos <= stop_) return stop_;  // s[stop_] is no member (or the end)
    start_ = stop_ = pos;
    while (stop_ < text.size() && member(text[stop_])) ++stop_;
    return stop_;
  }

 private:
  std::size_t start_ = 1, stop_ = 0;  // no run known yet
};

class Splitter {
 public:
  Splitter(TextView text, std::u32string& out) : s_(text), out_(out) {}

  void run() {
    std::size_t p = 0;
    while (p < s_.size()) p = atFullStopAndBlank(p) ? fullStop(p) : other(p);
  }

 private:
  // Rule 2 applies: a full stop, a blank and at least one more character.
  bool atFullStopAndBlank(std::size_t p) const { return s_[p] == U'.' && p + 2 < s_.size() && s_[p + 1] == U' '; }

  std::size_t fullStop(std::size_t p) {
    const std::size_t c = p + 2;
    out_ += U". ";
    if (isDigit(s_[c]) || isUpper(s_[c])) {
      out_ += U'\n';
      return c;
    }
    // A list label: "a)" or "(a)" starts the next line.
    const std::size_t labelStart = s_[c] == U'(' ? c + 1 : c;
    const std::size_t labelEnd = letters_.from(s_, labelStart, isLetter);
    if (labelEnd > labelStart && labelEnd < s_.size() && s_[labelEnd] == U')') {
      out_ += U'\n';
      out_.append(s_.substr(c, labelEnd - c));
      return labelEnd;
    }
    return c;
  }

  std::size_t other(std::size_t p) {
    const TextView rest = s_.substr(p);
    if (const std::size_t k = titlePrefixLength(rest, kTitleAbbreviations)) {
      out_.append(rest.substr(0, k));
      return p + k;
    }
    if (const std::size_t k = abbreviationPrefixLength(rest, kSentenceAbbreviations)) return piece(p, p + k);
    const std::size_t digitsEnd = digits_.from(s_, p, isDigit);
    if (digitsEnd > p && digitsEnd < s_.size() && s_[digitsEnd] == U'.') {
      std::size_t e = digitsEnd;
      while (e < s_.size() && s_[e] == U'.') ++e;
      return piece(p, e);
    }
    if (rest.starts_with(kMathMarker)) return marker(p, kMathMarker);
    if (rest.starts_with(kMathDispMarker)) return marker(p, kMathDispMarker);
    if (isUpper(s_[p])) {
      const std::size_t wordEnd = word_.from(s_, p, isNotBlank);
      if (s_[wordEnd - 1] == U'.' && wordEnd - p <= kLongestCapitalisedPiece) return piece(p, wordEnd);
    }
    out_ += s_[p];
    return p + 1;
  }

  // The break test: the piece, then a line feed when a sentence start follows.
  std::size_t piece(std::size_t p, std::size_t e) {
    out_.append(s_.substr(p, e - p));
    if (beginsWithSentenceStart(s_.substr(e))) out_ += U'\n';
    return e;
  }

  // The marker without its blank, then a line feed.
  std::size_t marker(std::size_t p, TextView text) {
    out_.append(text.substr(0, text.size() - 1));
    out_ += U'\n';
    return p + text.size();
  }

  TextView s_;
  std::u32string& out_;
  RunEnds letters_, digits_, word_;
};

void appendSentences(TextView line, std::u32string& out) { Splitter(line, out).run(); }

}  // namespace

std::size_t titlePrefixLength(TextView text, std::span<const std::u32string_view> words) {
  for (TextView word : words) {
    if (text.starts_with(word)) return word.size();
  }
  return 0;
}

std::size_t abbreviationPrefixLength(TextView text, std::span<const std::u32string_view> words) {
  for (TextView word : words) {
    if (text.size() < word.size()) continue;
    std::size_t i = 0;
    while (i < word.size() && toLower(text[i]) == word[i]) ++i;
    if (i == word.size()) return word.size();
  }
  return 0;
}

std::u32string breakBeforeSentenceStart(TextView piece, TextView after) {
  std::u32string out(piece);
  if (beginsWithSentenceStart(after)) out += U'\n';
  appendSentences(after, out);
  return out;
}

std::u32string sentences(TextView line) {
  std::u32string out;
  out.reserve(line.size() + line.size() / 8);
  appendSentences(line, out);
  return out;
}

std::u32string splitLinesIntoSentences(TextView text) {
  std::u32string out;
  out.reserve(text.size() + text.size() / 8);
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t lineFeed = text.find(U'\n', start);
    const std::size_t end = lineFeed == TextView::npos ? text.size() : lineFeed;
    appendSentences(text.substr(start, end - start), out);
    out += U'\n';
    start = end + 1;
  }
  return out;
}

}  // namespace morvane::pipeline
