// Sentence splitter of the file conversion: copies a line of converted text
// and inserts line feeds after sentence ends found by fixed rules (a full stop
// and a blank before a capital or a digit, list labels such as "a)" and "(a)",
// the markers "MATH. " and "MATHDISP. ", and abbreviations, numbers and short
// capitalised words ending in a full stop when " The", " A" or " It" follows).
// Only the space U+0020 counts as a blank here.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "model/text.hpp"

namespace morvane::pipeline {

/// Titles, compared exactly; never followed by a break. Tried in this order.
inline constexpr std::u32string_view kTitleAbbreviations[] = {
    U"Mr.", U"Mrs.", U"Dr.", U"St.", U"Prof.", U"Ms.", U"Sr.", U"Phd.",
};

/// Abbreviations, in lower case, matched against the lowered text. Tried in this order.
inline constexpr std::u32string_view kSentenceAbbreviations[] = {
    U"cf.",   U"eg.",   U"ie.",   U"i.e.", U"e.g.",  U"vs.",  U"etc.", U"no.", U"esp.", U"inc.", U"ltd.",   U"co.",
    U"corp.", U"dept.", U"univ.", U"assn", U"bross", U"col.", U"gen.", U"lt.", U"adm.", U"viz.", U"et al.",
};

/// Length of the first of `words` that `text` begins with (exact characters); 0 when none.
std::size_t titlePrefixLength(TextView text, std::span<const std::u32string_view> words);

/// Length of the first of `words` that equals as many leading characters of
/// `text`, each lowered; 0 when none. The words are compared as stored.
std::size_t abbreviationPrefixLength(TextView text, std::span<const std::u32string_view> words);

/// `piece`, a line feed when `after` begins with " The", " A" or " It", then the split of `after`.
std::u32string breakBeforeSentenceStart(TextView piece, TextView after);

/// One line split at its sentence ends: every character in order (less the
/// blank of a math marker) with line feeds added.
std::u32string sentences(TextView line);

/// The tidied text cut into lines at its line feeds (a final line feed starts
/// no empty line), each line split by `sentences` and followed by a line feed.
std::u32string splitLinesIntoSentences(TextView text);

}  // namespace morvane::pipeline
