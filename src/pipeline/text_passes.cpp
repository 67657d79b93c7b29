#include "pipeline/text_passes.hpp"

namespace morvane::pipeline {
namespace {

std::u32string replaceLineEndsAndBlanks(TextView text, bool keepTildeAfterBackslash) {
  std::u32string out;
  out.reserve(text.size());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char32_t c = text[i];
    switch (c) {
      case U'~':
        out += keepTildeAfterBackslash && i > 0 && text[i - 1] == U'\\' ? U'~' : U' ';
        break;
      case U'\t':
        out += U' ';
        break;
      case U'\n':
      case U'\r': {
        // A pair of different line-end characters is one line end, taken from the left.
        const char32_t partner = c == U'\n' ? U'\r' : U'\n';
        if (i + 1 < n && text[i + 1] == partner) ++i;
        out += U'\n';
        break;
      }
      default:
        out += c;
    }
  }
  return out;
}

std::u32string shrinkBlankRuns(TextView text, bool keepEveryLineFeed) {
  std::u32string out;
  out.reserve(text.size());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const char32_t c = text[i];
    if (c != U' ' && c != U'\n') {
      out += c;
      ++i;
      continue;
    }
    std::size_t lineFeeds = 0;
    for (; i < n && (text[i] == U' ' || text[i] == U'\n'); ++i) lineFeeds += text[i] == U'\n';
    if (lineFeeds == 0) {
      out += U' ';
    } else {
      out.append(keepEveryLineFeed ? lineFeeds : 1, U'\n');
    }
  }
  return out;
}

}  // namespace

std::u32string replaceT(TextView text) { return replaceLineEndsAndBlanks(text, false); }
std::u32string replaceTBeforeParsing(TextView text) { return replaceLineEndsAndBlanks(text, true); }
std::u32string removeDSpaces2(TextView text) { return shrinkBlankRuns(text, true); }
std::u32string removeDSpaces(TextView text) { return shrinkBlankRuns(text, false); }

}  // namespace morvane::pipeline
