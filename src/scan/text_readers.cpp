/*
 * Reads raw text up to an end character or end text, along with a few small readers for brackets,
 * braces and keywords. While no errors are recorded, the input is searched for the end and the
 * cursor jumps past it. While errors are recorded, or when a search ends neither Found nor Absent,
 * the text is read one character at a time instead. Both ways must agree on the value, the next
 * cursor and whether input was consumed, because callers wrap them in tentative or then.
 */
#include "scan/text_readers.hpp"

#include <string>

#include "scan/char_readers.hpp"
#include "scan/keywords.hpp"
#include "scan/names.hpp"
#include "scan/single_chars.hpp"
#include "scan/text_up_to.hpp"

namespace morvane::scan {
Reply<char32_t> fileNameChar(const Cursor& at, Env& env) {
  return orElse(letterChar(at, env), env, [&] { return dotChar(at, env); });
}

namespace {

/// The cursor past the end text (of `endSize` characters) that begins at `found`.
Cursor pastEndText(const Cursor& at, const Input& found, std::size_t endSize) {
  Input next = found;
  // Mostly the end text lies in the text where it begins.
  if (const TextView rest = found.segmentRest(); rest.size() >= endSize) {
    // Taking the whole end text in one step needs it to lie in the current segment; one that
    // crosses into the next segment is stepped over by character below.
    next.advanceOver(rest.substr(0, endSize));
  } else {
    for (std::size_t i = 0; i < endSize; ++i) next.advance();
  }
  return Cursor{next, at.state};
}

/// The reply of a text read from `at` up to `found`, where its end text (of
/// `endSize` characters) begins.
Reply<Text> textBefore(const Cursor& at, const Input& found, std::size_t endSize, Env& env) {
  Text text;
  // Offsets can be subtracted only within one segment: starting at offset 3 with the end at 8, the
  // 5 characters between are copied directly. Across segments the pieces are gathered in a buffer
  // first.
  if (found.segment() == at.input.segment()) {
    text = Text::copy(at.input.segmentRest().substr(0, found.offset() - at.input.offset()), env.arena);
  } else {
    std::u32string chars;
    appendTextBetween(at.input, found, chars);
    text = Text::copy(chars, env.arena);
  }
  return succeed(pastEndText(at, found, endSize), text, true, ParseError{});
}

/// textUpToChar once its search for `c` was made (`found`; nullptr where
/// errors are recorded and no search is made).
Reply<Text> textUpToSearchedChar(const Cursor& at, Env& env, char32_t c, const CharSearch* found) {
  // The consumed flag copies what reading by character would report: true if at least one
  // character was there to read, false at the end of the input.
  if (found && found->end == CharSearch::End::Absent) return fail<Text>(ParseError{}, !at.input.atEnd());
  if (found && found->end == CharSearch::End::Found) return textBefore(at, found->at, 1, env);
  // Reached when no search was made or when it settled nothing, so the end is tried before each
  // character.
  return textUpTo(at, env, [&](const Cursor& d) { return charReader(d, env, c); });
}

}  // namespace

Reply<Text> textUpToChar(const Cursor& at, Env& env, char32_t c) {
  // A search replies with an empty ParseError, which would lose the expectations that recording is
  // meant to keep, so none is made here.
  if (env.errors.on()) return textUpToSearchedChar(at, env, c, nullptr);
  const CharSearch found = env.searchInput(at.input, c);
  return textUpToSearchedChar(at, env, c, &found);
}

Reply<Text> textUpToText(const Cursor& at, Env& env, TextView endText) {
  if (!env.errors.on()) {
    const CharSearch found = env.searchInput(at.input, endText);
    if (found.end == CharSearch::End::Absent) return fail<Text>(ParseError{}, !at.input.atEnd());
    if (found.end == CharSearch::End::Found) return textBefore(at, found.at, endText.size(), env);
  }
  // The keyword may match partly before it fails; tentative undoes that, so reading goes on from
  // the very next character.
  return textUpTo(at, env, [&](const Cursor& d) { return tentative(keyword(d, env, endText)); });
}

Reply<Unit> skipUpToChar(const Cursor& at, Env& env, char32_t c) {
  if (!env.errors.on()) {
    const CharSearch found = env.searchInput(at.input, c);
    if (found.end == CharSearch::End::Absent) return fail<Unit>(ParseError{}, !at.input.atEnd());
    if (found.end == CharSearch::End::Found)
      return succeed(Cursor{found.at.next(), at.state}, Unit{}, true, ParseError{});
  }
  // The same loop as textUpTo, counting each character scanned, but with a fold that drops them,
  // so no text is built.
  return manyTillFold(
      at, env,
      [&](const Cursor& d) {
        env.countScannedCharacter(d);
        return anyCharacter(d, env);
      },
      [&](const Cursor& d) { return charReader(d, env, c); }, [](char32_t) {});
}

Reply<Unit> skipBracketedTextCommitted(const Cursor& at, Env& env) {
  auto open = openBracketChar(at, env);
  if (!open.ok) return failAs<Unit>(open);
  // Joining with the reply of the opener keeps its consumption, so a missing "]" fails as
  // consumed. In "[a[b]c" the first "]" ends the text and "c" is left.
  return then(open, skipUpToChar(open.next, env, U']'), env);
}

Reply<Unit> skipBracketedText(const Cursor& at, Env& env) { return tentative(skipBracketedTextCommitted(at, env)); }

Reply<Text> textToClosingBrace(const Cursor& at, Env& env) { return tentative(textUpToChar(at, env, U'}')); }

Reply<TextView> charsToClosingBrace(const Cursor& at, Env& env) {
  CharSearch found{};
  const CharSearch* searched = nullptr;
  if (!env.errors.on()) {
    // The result is kept so that the fallback below can reuse it rather than search again. When
    // the brace lies in the starting segment, the value is a view of the input itself and nothing
    // is copied.
    found = env.searchInput(at.input, U'}');
    searched = &found;
    if (found.end == CharSearch::End::Found && found.at.segment() == at.input.segment())
      return succeed(pastEndText(at, found.at, 1),
                     at.input.segmentRest().substr(0, found.at.offset() - at.input.offset()), true, ParseError{});
  }
  auto text = tentative(textUpToSearchedChar(at, env, U'}', searched));
  if (!text.ok) return failAs<TextView>(text);
  return succeed(text.next, text.value.view(), text.consumed, text.error);
}

Reply<Unit> fiKeyword(const Cursor& at, Env& env) { return controlWordKeyword(at, env, kCsFi.view()); }

Reply<Text> magstepValue(const Cursor& at, Env& env) {
  auto first = digitChar(at, env);
  if (first.ok) {
    // The first digit is already read, so it seeds the buffer and the loop starts after it: "12pt"
    // gives "12" and leaves "pt".
    std::u32string digits(1, first.value);
    auto rest = then(first,
                     manyFold(
                         first.next, env, [&](const Cursor& c) { return digitChar(c, env); },
                         [&](char32_t c) { digits.push_back(c); }),
                     env);
    return succeed(rest.next, Text::copy(digits, env.arena), true, rest.error);
  }
  return orElse(failAs<Text>(first), env, [&]() -> Reply<Text> {
    auto half = keyword(at, env, kHalf.view());
    if (!half.ok) return failAs<Text>(half);
    return succeed(half.next, kHalf.text(), true, half.error);
  });
}

Reply<Unit> groupPatternFailure(const Cursor& at, Env& env) {
  return failWith(at, env, std::string(kGroupPatternMessage));
}

}  // namespace morvane::scan
