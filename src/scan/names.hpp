// Name scanners: one character of a control-word name, the tests that end a
// control word, and the end test of \par. The inline blank
// (`inlineBlankChar`) is the blank scanner's.
#pragma once

#include <span>

#include "combinators/primitives.hpp"
#include "model/chars.hpp"

namespace morvane::scan {

/// One name character: a letter, else '*', else '@'. Fails without consuming
/// input, expecting "letter", "*" and "@".
Reply<char32_t> nameChar(const Cursor& at, Env& env);

/// Succeeds without consuming input unless a letter is next; a letter fails,
/// naming it as unexpected at the position after it.
Reply<Unit> notFollowedByLetter(const Cursor& at, Env& env);

/// The keyword `word` that no letter follows ("\fi" but not "\fix"). Fails
/// without consuming input only when the first character differs.
Reply<Unit> controlWordKeyword(const Cursor& at, Env& env, TextView word);

/// Succeeds without consuming input unless a letter is next (so "\parbox" is no
/// \par); its value is the paragraph text, two line feeds.
Reply<Text> parWordEnd(const Cursor& at, Env& env);

/// The name a control sequence has when its backslash comes right before `in`
/// (the run of name characters there, or else the one character there),
/// copied into `out` without reading it: its length, or 0 where `in` is at
/// its end or the name does not fit in `out`.
inline std::size_t peekName(Input in, std::span<char32_t> out) {
  if (in.atEnd()) return 0;
  if (!isNameChar(in.peek())) {
    if (out.empty()) return 0;
    out[0] = in.peek();
    return 1;
  }
  std::size_t length = 0;
  for (; !in.atEnd() && isNameChar(in.peek()); in.advance()) {
    if (length == out.size()) return 0;
    out[length++] = in.peek();
  }
  return length;
}

}  // namespace morvane::scan
