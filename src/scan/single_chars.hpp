// Readers of one fixed character, beside those of char_readers.hpp. Each reads
// exactly its character and yields it; on any other character, and at the end
// of the input, it fails without consuming input, expecting the character
// shown between double quotes.
#pragma once

#include "combinators/primitives.hpp"

namespace morvane::scan {

inline Reply<char32_t> quoteChar(const Cursor& at, Env& env) { return charReader(at, env, U'"'); }
inline Reply<char32_t> equalsChar(const Cursor& at, Env& env) { return charReader(at, env, U'='); }
inline Reply<char32_t> dotChar(const Cursor& at, Env& env) { return charReader(at, env, U'.'); }
inline Reply<char32_t> atChar(const Cursor& at, Env& env) { return charReader(at, env, U'@'); }
inline Reply<char32_t> hashChar(const Cursor& at, Env& env) { return charReader(at, env, U'#'); }
inline Reply<char32_t> barChar(const Cursor& at, Env& env) { return charReader(at, env, U'|'); }
inline Reply<char32_t> openBracketChar(const Cursor& at, Env& env) { return charReader(at, env, U'['); }
inline Reply<char32_t> closeBracketChar(const Cursor& at, Env& env) { return charReader(at, env, U']'); }

/// A one-character reader whose value is the character as a text.
inline Reply<Text> charText(const Cursor& at, Env& env, char32_t c) {
  auto r = charReader(at, env, c);
  if (!r.ok) return failAs<Text>(r);
  return succeed(r.next, Text::single(c, env.arena), true, r.error);
}
/// The text "]".
inline Reply<Text> closeBracketText(const Cursor& at, Env& env) { return charText(at, env, U']'); }
/// The text "}".
inline Reply<Text> closeBraceText(const Cursor& at, Env& env) { return charText(at, env, U'}'); }

}  // namespace morvane::scan
