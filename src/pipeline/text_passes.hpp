// Text normalisation passes, run on the document before parsing and on the
// rendered text afterwards. Each reads its text once from left to right.
//   replaceT        '~' and tab -> space; CR LF, LF CR, lone CR -> one LF
//   removeDSpaces2  runs of spaces -> one space, spaces next to a LF go, LFs stay
//   removeDSpaces   the same, and a run of LFs -> one LF
// Only the characters named are touched: to the two shrinking passes a tab,
// a carriage return or a no-break space is an ordinary character.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "model/text.hpp"
#include "pipeline/compact_text.hpp"
#include "pipeline/latin1_output.hpp"

namespace morvane::pipeline {

/// Tildes and tabs become spaces; every line end (LF CR, CR LF, LF, CR) one line feed.
std::u32string replaceT(TextView text);

/// `replaceT` for the document before parsing: a '~' right after a backslash
/// stays, so that the accent command "\~" reaches the parser as itself, and
/// so does a tie among the blanks between a letter symbol ("\ss", "\o", ...)
/// and a letter or comment, where the other blanks do not end the symbol's
/// word (see isLetterSymbolName).
std::u32string replaceTBeforeParsing(TextView text);

/// Each run of spaces and line feeds becomes one space when it holds no line
/// feed, else its line feeds alone (empty lines stay).
std::u32string removeDSpaces2(TextView text);

/// Each run of spaces and line feeds becomes one space when it holds no line
/// feed, else one line feed.
std::u32string removeDSpaces(TextView text);

/// `removeDSpaces2(replaceTBeforeParsing(text))` in one pass: the document as the parser reads it.
std::u32string normaliseForParsing(TextView text);

/// `removeDSpaces(replaceT(...))` of the characters of `text` from `from`
/// on, in one pass: the tidied output.
std::u32string tidyOutput(const CompactText& text, std::size_t from = 0);

/// `normaliseForParsing` of ISO 8859-1 bytes, each the character of its code,
/// written to `out` (room for `bytes.size()` characters); returns how many.
std::size_t normaliseLatin1ForParsing(std::string_view bytes, char32_t* out);

/// `latin1Output(tidyOutput(text, from))` followed by `trailer`, in one pass.
/// The bytes are written to `room` (of `roomSize` bytes, given up by the
/// caller) when it holds one per character tidied, sixteen more and the trailer.
Bytes tidyOutputAsLatin1(const CompactText& text, std::size_t from, std::string_view trailer,
                         std::unique_ptr<char32_t[]> room = nullptr, std::size_t roomSize = 0);

}  // namespace morvane::pipeline
