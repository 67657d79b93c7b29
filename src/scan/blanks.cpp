#include "scan/blanks.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "combinators/line_ends.hpp"
#include "model/chars.hpp"
#include "scan/char_readers.hpp"
#include "scan/keywords.hpp"
#include "scan/names.hpp"
#include "scan/text_joiner.hpp"

namespace morvane::scan {
namespace {

bool isLineEndChar(char32_t c) { return c == U'\n' || c == U'\r'; }
/// What `inlineBlank` accepts: white space other than a line end, and '~'.
bool isInlineBlankChar(char32_t c) { return c == U'~' || (isWhite(c) && !isLineEndChar(c)); }

/// Reads one line end at `in` (which holds one) as parseEndOfLine does:
/// "\r\n", "\n\r", "\n" or "\r", in this order of preference.
TextView takeLineEnd(Input& in) {
  const char32_t c = in.peek();
  in.advance();
  if (!in.atEnd()) {
    const char32_t d = in.peek();
    if ((c == U'\r' && d == U'\n') || (c == U'\n' && d == U'\r')) {
      in.advance();
      return c == U'\r' ? TextView(U"\r\n") : TextView(U"\n\r");
    }
  }
  return c == U'\r' ? TextView(U"\r") : TextView(U"\n");
}

/// Whether a blank line starts at `in`: inline blanks, then a line end.
bool blankLineAt(Input in) {
  while (!in.atEnd() && isInlineBlankChar(in.peek())) in.advance();
  return !in.atEnd() && isLineEndChar(in.peek());
}

}  // namespace

namespace {

/// The comment at `in` (a '%'), with its line end unless another line end
/// follows that one directly; the same outcome as parseComment.
Input skipComment(Input in, std::u32string* text) {
  // The comment's characters up to the line end, a text's rest at a time:
  // a comment mostly lies in one text.
  // Up to a tab or a line end the column moves by one a character.
  while (!in.atEnd()) {
    const TextView rest = in.segmentRest();
    const std::size_t n = lineEndOrTabWithin<true>(rest, 0, rest.size());
    if (text) text->append(rest.substr(0, n));
    if (n > 0) in.advanceInLine(static_cast<std::uint32_t>(n));
    if (n == rest.size()) continue;
    if (rest[n] != U'\t') break;
    if (text) text->push_back(U'\t');
    in.advance();
  }
  if (in.atEnd()) return in;
  Input after = in;
  const TextView lineEnd = takeLineEnd(after);
  if (!after.atEnd() && isLineEndChar(after.peek())) return in;  // an empty line follows: leave the line end
  if (text) text->append(lineEnd);
  return after;
}

/// parseBlanks's text and cursor, item by item: runs that hold comments or
/// go on past the text they start in. A run that holds comments is
/// remembered with its item boundaries (see BlankRunCache).
[[gnu::noinline]] Reply<Text> scanBlankItems(const Cursor& at, Env& env) {
  BlankRunCache& cache = env.blankRuns;
  Input in = at.input;
  // Read into the cache's spare text and boundaries: their memory is kept
  // from run to run.
  std::u32string& text = cache.readingText;
  std::vector<BlankRunCache::Boundary>& boundaries = cache.reading;
  text.clear();
  boundaries.clear();
  const std::uint64_t firstSegment = in.segmentId();
  std::size_t items = 0;
  bool comments = false;
  while (!in.atEnd()) {
    const char32_t c = in.peek();
    const bool inFirst = in.segmentId() == firstSegment;
    const BlankRunCache::Boundary here{in.offset(), static_cast<std::uint32_t>(text.size())};
    if (isInlineBlankChar(c)) {
      text.push_back(c);
      in.advance();
    } else if (isLineEndChar(c)) {
      Input after = in;
      const TextView lineEnd = takeLineEnd(after);
      if (blankLineAt(after)) break;  // the line end starts a blank line: left for the paragraph reader
      text.append(lineEnd);
      in = after;
    } else if (c == U'%') {
      in = skipComment(in, nullptr);
      comments = true;
    } else {
      break;
    }
    // The text from a boundary is what the items from there on add.
    if (inFirst) boundaries.push_back(here);
    ++items;
  }
  if (items == 0) return succeed(at, Text(), false, ParseError{});
  const Text result = Text::copy(text, env.arena);
  if (comments && items > 1) {
    std::swap(cache.boundaries, boundaries);
    std::swap(cache.text, text);
    cache.end = in;
    cache.segment = firstSegment;
    cache.first = cache.boundaries.front().offset;
    cache.last = cache.boundaries.back().offset;
    env.blankRunRemembered(in);
  }
  return succeed(Cursor{in, at.state}, result, true, ParseError{});
}
/// parseBlanks's text and cursor by direct scanning: the runs that end
/// inside the text they start in and hold no comments are read here.
Reply<Text> scanBlanks(const Cursor& at, Env& env) {
  // One blank item before something that starts none: the common case. A
  // line end before such a character starts no blank line.
  if (!at.input.atEnd()) {
    Input in = at.input;
    const char32_t c = in.peek();
    if (isInlineBlankChar(c) || isLineEndChar(c)) {
      in.advance();
      if (in.atEnd() || !startsBlank(in.peek()))
        return succeed(Cursor{in, at.state}, Text::single(c, env.arena), true, ParseError{});
    }
  }
  const BlankRunCache& cache = env.blankRuns;
  if (const BlankRunCache::Boundary* known = cache.find(at.input.segmentId(), at.input.offset())) {
    const TextView text = TextView(cache.text).substr(known->textOffset);
    const bool consumed = !cache.end.sameAs(at.input);
    return succeed(Cursor{cache.end, at.state}, Text::copy(text, env.arena), consumed, ParseError{});
  }
  {
    // A run without comments that ends inside one text is the characters it
    // covers: read it in place, without collecting its text or its
    // boundaries. Where the end of the run is not plain within this text
    // (a line end at its end, a comment), the reading below decides.
    const TextView rest = at.input.segmentRest();
    std::size_t covered = 0;
    bool ended = false;  // the run ends before rest[covered], inside this text
    while (covered < rest.size()) {
      const char32_t c = rest[covered];
      if (isInlineBlankChar(c)) {
        ++covered;
        continue;
      }
      if (isLineEndChar(c)) {
        if (covered + 1 == rest.size()) break;  // a line end at the end of the text
        const char32_t d = rest[covered + 1];
        std::size_t after = covered + ((c == U'\r' && d == U'\n') || (c == U'\n' && d == U'\r') ? 2 : 1);
        // Whether a blank line starts after the line end: inline blanks, then a line end.
        std::size_t look = after;
        while (look < rest.size() && isInlineBlankChar(rest[look])) ++look;
        if (look == rest.size()) break;  // the blank line test reads on past this text
        if (isLineEndChar(rest[look])) {
          ended = true;
          break;
        }
        covered = after;
        continue;
      }
      ended = c != U'%';
      break;
    }
    // A line end that starts a blank line at once (a paragraph break where
    // blanks are asked for): an empty run.
    if (ended && covered == 0) return succeed(at, Text(), false, ParseError{});
    Input in = at.input;
    if (covered == rest.size() && covered > 0) {
      in.advanceOver(rest);
      ended = in.atEnd();
    }
    if (ended && covered > 0) {
      if (covered < rest.size()) in.advanceOver(rest.substr(0, covered));
      return succeed(Cursor{in, at.state}, Text::copy(rest.substr(0, covered), env.arena), true, ParseError{});
    }
  }
  return scanBlankItems(at, env);
}
/// paragraphBreakText by direct scanning, for runs without errors: the
/// inline blanks, then the break items, each "\par" not followed by a
/// letter (the text of a paragraph break) or a run of two or more line ends.
/// A single line end where an item begins fails after consuming input.
Reply<Text> quickParagraphBreakText(const Cursor& at, Env& env) {
  {
    // Mostly an empty line within one text: inline blanks, two line ends or
    // more, then a character that is neither a line end nor the backslash of
    // a "\par". The break's text is its line ends as they stand.
    const TextView rest = at.input.segmentRest();
    std::size_t i = 0;
    while (i < rest.size() && isInlineBlankChar(rest[i])) ++i;
    std::size_t j = i;
    while (j < rest.size() && isLineEndChar(rest[j])) ++j;
    // Two characters are one line end where they differ ("\r\n", "\n\r").
    const std::size_t n = j - i;
    if (j < rest.size() && (n > 2 || (n == 2 && rest[i] == rest[i + 1])) &&
        (rest[j] != U'\\' ||
         (j + 3 < rest.size() && !(rest[j + 1] == U'p' && rest[j + 2] == U'a' && rest[j + 3] == U'r')))) {
      Input in = at.input;
      for (std::size_t k = 0; k < j; ++k) in.advance();
      const Text text =
          n == 2 && rest[i] == U'\n' ? kParagraphText.text() : Text::copy(TextView(rest.data() + i, n), env.arena);
      return succeed(Cursor{in, at.state}, text, true, ParseError{});
    }
  }
  Input in = at.input;
  bool blanks = false;
  while (!in.atEnd() && isInlineBlankChar(in.peek())) {
    in.advance();
    blanks = true;
  }
  std::u32string text;
  std::size_t items = 0;
  while (!in.atEnd()) {
    const char32_t c = in.peek();
    if (c == U'\\') {
      Input after = in.next();
      bool par = true;
      for (const char32_t ch : kCsPar.view().substr(1)) {
        if (after.atEnd() || after.peek() != ch) {
          par = false;
          break;
        }
        after.advance();
      }
      if (!par || (!after.atEnd() && isLetter(after.peek()))) break;
      ++items;
      text.append(kParagraphText.view());
      in = after;
      continue;
    }
    if (!isLineEndChar(c)) break;
    Input after = in;
    text.append(takeLineEnd(after));
    if (after.atEnd() || !isLineEndChar(after.peek())) return fail<Text>(ParseError{}, true);
    while (!after.atEnd() && isLineEndChar(after.peek())) text.append(takeLineEnd(after));
    ++items;
    in = after;
  }
  if (items == 0) return fail<Text>(ParseError{}, blanks);
  return succeed(Cursor{in, at.state}, Text::copy(text, env.arena), true, ParseError{});
}

}  // namespace

Reply<TextView> parseEndOfLine(const Cursor& at, Env& env) {
  auto r = tentative(keyword(at, env, U"\r\n"));
  r = orElse(r, env, [&] { return tentative(keyword(at, env, U"\n\r")); });
  r = orElse(r, env, [&] { return tentative(keyword(at, env, U"\n")); });
  return orElse(r, env, [&] { return tentative(keyword(at, env, U"\r")); });
}

Reply<TextView> labelledEndOfLine(const Cursor& at, Env& env) {
  return labelled(parseEndOfLine(at, env), env, "end of line");
}

Reply<char32_t> inlineBlankChar(const Cursor& at, Env& env) {
  auto r = satisfyLabelled(
      at, env, [](char32_t c) { return isWhite(c); }, "space");
  if (r.ok && (r.value == U'\n' || r.value == U'\r')) {
    return then(r, failWith<char32_t>(r.next, env, std::string()), env);
  }
  return r;
}

Reply<char32_t> inlineBlank(const Cursor& at, Env& env) {
  auto r = tentative(inlineBlankChar(at, env));
  r = orElse(r, env, [&] { return tildeChar(at, env); });
  return orElse(r, env, [&] {
    auto t = charReader(at, env, U'\t');
    if (t.ok) t.value = U' ';
    return t;
  });
}

Reply<Text> lineEndRun(const Cursor& at, Env& env, TextView prefix) {
  TextJoiner joined(env.arena);
  joined.append(prefix);
  auto first = labelledEndOfLine(at, env);
  if (!first.ok) return failAs<Text>(first);
  joined.append(first.value);
  auto rest = manyFold(
      first.next, env, [&](const Cursor& c) { return labelledEndOfLine(c, env); },
      [&](TextView t) { joined.append(t); });
  auto r = then(first, rest, env);
  if (!r.ok) return failAs<Text>(r);
  return succeed(r.next, joined.text(), r.consumed, r.error);
}

Reply<Text> paragraphBreakItem(const Cursor& at, Env& env) {
  auto par = tentative([&]() -> Reply<Text> {
    auto k = keyword(at, env, kCsPar.view());
    if (!k.ok) return failAs<Text>(k);
    // Not followed by a letter: "\parbox" and "\paragraph" are no breaks.
    return then(k, parWordEnd(k.next, env), env);
  }());
  return orElse(par, env, [&]() -> Reply<Text> {
    auto first = labelledEndOfLine(at, env);
    if (!first.ok) return failAs<Text>(first);
    return then(first, lineEndRun(first.next, env, first.value), env);
  });
}

Reply<Text> paragraphBreakItems(const Cursor& at, Env& env) {
  TextJoiner joined(env.arena);
  auto first = paragraphBreakItem(at, env);
  if (!first.ok) return first;
  joined.append(first.value);
  auto rest = manyFold(
      first.next, env, [&](const Cursor& c) { return paragraphBreakItem(c, env); },
      [&](const Text& t) { joined.append(t); });
  auto r = then(first, rest, env);
  if (!r.ok) return failAs<Text>(r);
  return succeed(r.next, joined.text(), r.consumed, r.error);
}

Reply<Text> paragraphBreakText(const Cursor& at, Env& env) {
  if (!env.errors.on()) return quickParagraphBreakText(at, env);
  auto blanks = manyFold(
      at, env, [&](const Cursor& c) { return inlineBlank(c, env); }, [](char32_t) {});
  if (!blanks.ok) return failAs<Text>(blanks);
  return then(blanks, paragraphBreakItems(blanks.next, env), env);
}

Reply<Text> tentativeParagraphBreak(const Cursor& at, Env& env) { return tentative(paragraphBreakText(at, env)); }

Reply<TextView> lineEndAhead(const Cursor& at, Env& env) {
  return tentative(lookAhead(at, env, labelledEndOfLine(at, env)));
}

Reply<TextView> blankLine(const Cursor& at, Env& env) {
  auto blanks = manyFold(
      at, env, [&](const Cursor& c) { return inlineBlank(c, env); }, [](char32_t) {});
  if (!blanks.ok) return tentative(failAs<TextView>(blanks));
  return tentative(then(blanks, labelledEndOfLine(blanks.next, env), env));
}

Reply<TextView> notFollowedByBlankLine(const Cursor& at, Env& env, TextView value) {
  auto nf = notFollowedBy(
      at, env, [&](const Cursor& c) { return blankLine(c, env); }, [](TextView t) { return showQuotedText(t); });
  if (!nf.ok) return failAs<TextView>(nf);
  return succeed(at, value, false, nf.error);
}

Reply<const Tex*> parseComment(const Cursor& at, Env& env) {
  const Point start = at.point();
  if (!env.errors.on()) {
    if (at.input.atEnd() || at.input.peek() != U'%') return fail<const Tex*>({}, false);
    Input after = skipComment(at.input, nullptr);
    Text text;
    if (after.segment() == at.input.segment()) {
      // The comment lies in one text: its text is the characters passed.
      text = Text::copy(at.input.segmentRest().substr(0, after.offset() - at.input.offset()), env.arena);
    } else {
      std::u32string characters;
      after = skipComment(at.input, &characters);
      text = Text::copy(characters, env.arena);
    }
    const Tex* node = texComment(env.arena, start, after.point(), text, Text());
    return succeed(Cursor{after, at.state}, node, true, ParseError{});
  }
  auto percent = percentChar(at, env);
  if (!percent.ok) return failAs<const Tex*>(percent);

  // The text: every character up to a line end, or up to the end of the input.
  std::u32string text = U"%";
  auto endOfText = [&](const Cursor& c) -> Reply<Unit> {
    auto eol = lineEndAhead(c, env);
    if (eol.ok) return succeed(eol.next, Unit{}, false, eol.error);
    return orElse(failAs<Unit>(eol), env, [&] {
      auto eof = notFollowedBy(
          c, env, [&](const Cursor& d) { return anyCharacter(d, env); },
          [](char32_t ch) { return showQuotedText(TextView(&ch, 1)); });
      return labelled(eof, env, "end of input");
    });
  };
  auto body = manyTillFold(
      percent.next, env, [&](const Cursor& c) { return anyCharacter(c, env); }, endOfText,
      [&](char32_t c) { text.push_back(c); });
  auto r = then(percent, body, env);
  if (!r.ok) return failAs<const Tex*>(r);

  Cursor after = r.next;
  ParseError error = r.error;
  if (!after.input.atEnd()) {
    // A line end is next: the comment takes it unless an empty line follows.
    auto breakAhead = lookAhead(after, env, tentativeParagraphBreak(after, env));
    Reply<TextView> take;
    if (breakAhead.ok) {
      take = succeed(after, TextView(), false, breakAhead.error);
    } else {
      take = orElse(failAs<TextView>(breakAhead), env, [&] { return labelledEndOfLine(after, env); });
    }
    auto t = then(r, take, env);
    if (!t.ok) return failAs<const Tex*>(t);
    text.append(t.value);
    after = t.next;
    error = t.error;
  }
  const Tex* node = texComment(env.arena, start, after.point(), Text::copy(text, env.arena), Text());
  return succeed(after, node, true, error);
}

Reply<const Tex*> parseParagraph(const Cursor& at, Env& env) {
  const Point start = at.point();
  auto r = paragraphBreakText(at, env);
  if (!r.ok) return failAs<const Tex*>(r);
  const Tex* node = texPar(env.arena, start, r.next.point(), kCsPar.text(), r.value);
  return succeed(r.next, node, r.consumed, r.error);
}

Reply<Text> blankItem(const Cursor& at, Env& env) {
  auto inlineItem = tentative(inlineBlank(at, env));
  if (inlineItem.ok) return succeed(inlineItem.next, Text::single(inlineItem.value, env.arena), true, inlineItem.error);
  auto r = orElse(failAs<Text>(inlineItem), env, [&]() -> Reply<Text> {
    auto eol = labelledEndOfLine(at, env);
    if (!eol.ok) return failAs<Text>(eol);
    auto nf = then(eol, notFollowedByBlankLine(eol.next, env, eol.value), env);
    if (!nf.ok) return tentative(failAs<Text>(nf));
    return succeed(nf.next, Text::copy(nf.value, env.arena), nf.consumed, nf.error);
  });
  return orElse(r, env, [&]() -> Reply<Text> {
    auto comment = tentative(parseComment(at, env));
    if (!comment.ok) return failAs<Text>(comment);
    return succeed(comment.next, Text(), comment.consumed, comment.error);
  });
}

bool markerSurelyAbsentAfterBlanks(const Input& in, char32_t first) {
  // The blank run parseBlanks reads ends at the first character that starts
  // no blank, or before a line end that starts a blank line: where no comment
  // comes first, neither place holds the marker when that character is not
  // `first`. Nothing is read past this text, nor past a few characters (an
  // item may read fewer blanks than this looks at).
  const TextView rest = in.segmentRest();
  const std::size_t look = std::min(rest.size(), kMarkerLook);
  for (std::size_t i = 1; i < look; ++i) {
    const char32_t d = rest[i];
    if (d == first || d == U'%') return false;
    if (!startsBlank(d)) return true;
  }
  // One space, then the character after it in the text below.
  if (rest.size() == 1 && rest[0] == U' ') {
    const Input after = in.next();
    return !after.atEnd() && after.peek() != first && !startsBlank(after.peek());
  }
  return false;
}

namespace {

/// parseBlankRun past its quick cases, without errors: the run read last
/// at the same place, or the run scanned and remembered.
[[gnu::noinline]] Reply<Text> rememberedBlankRun(const Cursor& at, Env& env) {
  LastBlankRun& last = env.lastBlankRun;
  if (last.startsAt(at.input) && env.memoryLives(last.element))
    return succeed(Cursor{last.end, at.state}, last.text, last.consumed, ParseError{});
  // The run scanned is made in the caller's place.
  return [&] {
    Reply<Text> r = scanBlanks(at, env);
    last = LastBlankRun{at.input.segmentId(), at.input.offset(), at.point(), r.next.input, r.value, r.consumed};
    last.element = env.memoryElement();
    return r;
  }();
}

/// parseBlankRun with errors.
[[gnu::noinline]] Reply<Text> exactBlankRun(const Cursor& at, Env& env) {
  Reply<Text> r = scanBlanks(at, env);
  // The run's error is the error of the blank item that ended it: the errors
  // of the items read before are dropped by the repetition.
  r.error = blankItem(r.next, env).error;
  return r;
}

}  // namespace

// The quick cases are read here, the others out of line: this part is
// called for nearly every blank and saves few registers.
[[gnu::noinline]] Reply<Text> parseBlankRun(const Cursor& at, Env& env) {
  if (env.errors.on()) return exactBlankRun(at, env);
  const TextView rest = at.input.segmentRest();
  if (rest.empty() || !startsBlank(rest[0])) return succeed(at, Text(), false, ParseError{});
  if (rest.size() > 1) {
    const char32_t c = rest[0];
    // A line end that a second one like it follows starts a blank line: no run.
    if ((c == U'\n' || c == U'\r') && rest[1] == c) return succeed(at, Text(), false, ParseError{});
    // One space or line feed before a character that starts no blank (a
    // line end before such a character starts no blank line).
    if ((c == U' ' || c == U'\n') && !startsBlank(rest[1])) {
      Input in = at.input;
      in.advance();
      return succeed(Cursor{in, at.state}, Text::single(c, env.arena), true, ParseError{});
    }
  }
  return rememberedBlankRun(at, env);
}

}  // namespace morvane::scan
