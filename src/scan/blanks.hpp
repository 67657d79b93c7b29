// Blank and comment scanner: line ends, inline blanks, '%' comments, blank
// lines and paragraph breaks, and the blank text that nearly every reader
// reads in front of the node it builds (`parseBlanks`).
//
// A comment adds nothing to blank text and takes the line end that closes its
// line, unless an empty line follows; a line end that starts a blank line is
// never part of blank text, so paragraph breaks stay in the input for
// `parseParagraph`.
#pragma once

#include <cstddef>
#include <cstdint>

#include "combinators/primitives.hpp"
#include "model/chars.hpp"
#include "model/tex.hpp"

namespace morvane::scan {

/// One line end as read: "\r\n", "\n\r", "\n" or "\r", tried in this order.
Reply<TextView> parseEndOfLine(const Cursor& at, Env& env);
/// parseEndOfLine expecting "end of line".
Reply<TextView> labelledEndOfLine(const Cursor& at, Env& env);
/// True for every character but the line feed.
inline bool notLineFeed(char32_t c) { return c != U'\n'; }

/// One white-space character; a line feed or carriage return is consumed and then fails.
Reply<char32_t> inlineBlankChar(const Cursor& at, Env& env);
/// One inline blank as read: white space other than a line end, or '~'.
Reply<char32_t> inlineBlank(const Cursor& at, Env& env);
/// One or more line ends, yielded after `prefix`.
Reply<Text> lineEndRun(const Cursor& at, Env& env, TextView prefix);
/// "\par" that no letter follows (two line feeds), or two or more line ends in a row.
Reply<Text> paragraphBreakItem(const Cursor& at, Env& env);
/// One or more paragraph-break items, joined.
Reply<Text> paragraphBreakItems(const Cursor& at, Env& env);
/// Inline blanks (dropped), then paragraph-break items.
Reply<Text> paragraphBreakText(const Cursor& at, Env& env);
/// paragraphBreakText run tentatively.
Reply<Text> tentativeParagraphBreak(const Cursor& at, Env& env);
/// A line end ahead, consuming nothing.
Reply<TextView> lineEndAhead(const Cursor& at, Env& env);

/// Inline blanks and a line end (the line end is yielded); tentative.
Reply<TextView> blankLine(const Cursor& at, Env& env);
/// Yields `value` unless a blank line follows; consumes nothing.
Reply<TextView> notFollowedByBlankLine(const Cursor& at, Env& env, TextView value);

/// A '%' comment with the rest of its line, and its line end unless an empty line follows.
Reply<const Tex*> parseComment(const Cursor& at, Env& env);
/// A paragraph break ("\par" or an empty line) as a TexPar.
Reply<const Tex*> parseParagraph(const Cursor& at, Env& env);

/// One blank item: an inline blank, a line end that starts no blank line, or a comment ("").
Reply<Text> blankItem(const Cursor& at, Env& env);
/// The ASCII characters that start a blank item, as bits: tab to carriage
/// return, space, '%' and '~'.
inline constexpr std::uint64_t kBlankStartBits[2] = {
    std::uint64_t{0x1F} << 9 | std::uint64_t{1} << U' ' | std::uint64_t{1} << U'%', std::uint64_t{1} << (U'~' - 64)};
/// Whether a blank item can start with `c`: white space, '~' or '%'.
inline bool startsBlank(char32_t c) { return c < 128 ? (kBlankStartBits[c >> 6] >> (c & 63) & 1) != 0 : isWhite(c); }
/// parseBlanks where a blank item may start.
Reply<Text> parseBlankRun(const Cursor& at, Env& env);
/// Zero or more blank items, their texts joined; never fails. Nearly every
/// reader calls it, mostly where no blank follows: that case is decided
/// here, the others in parseBlankRun.
inline Reply<Text> parseBlanks(const Cursor& at, Env& env) {
  if (!env.errors.on() && (at.input.atEnd() || !startsBlank(at.input.peek())))
    return succeed(at, Text(), false, ParseError{});
  return parseBlankRun(at, env);
}

/// How many characters markerSurelyAbsent looks at in a run of blanks.
inline constexpr std::size_t kMarkerLook = 64;
/// markerSurelyAbsent where a blank other than '%' comes first.
bool markerSurelyAbsentAfterBlanks(const Input& in, char32_t first);
/// Whether a look-ahead for blanks and then a marker beginning with `first`
/// surely fails at `in` without consuming input: the input ends there, or it
/// holds neither a blank nor `first`, or blanks without a comment and then
/// neither within one text, or one space and then neither. End markers are
/// asked this before every item of a loop; a caller may answer with a
/// failure at once only where no errors are recorded.
[[gnu::always_inline]] inline bool markerSurelyAbsent(const Input& in, char32_t first) {
  if (in.atEnd()) return true;
  const char32_t c = in.peek();
  if (c == first || c == U'%') return false;
  if (!startsBlank(c)) return true;
  // Mostly one blank before a character that starts none.
  const TextView rest = in.segmentRest();
  if (rest.size() > 1) {
    if (rest[1] == first) return false;
    if (!startsBlank(rest[1])) return true;
  }
  return markerSurelyAbsentAfterBlanks(in, first);
}

}  // namespace morvane::scan
