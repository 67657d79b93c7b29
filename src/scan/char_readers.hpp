// The shared one-character readers and constant readers that every scanner uses.
#pragma once

#include "combinators/primitives.hpp"
#include "model/chars.hpp"

namespace morvane::scan {

/// One letter, expecting "letter".
inline Reply<char32_t> letterChar(const Cursor& at, Env& env) {
  return satisfyLabelled(
      at, env, [](char32_t c) { return isLetter(c); }, "letter");
}
/// One digit 0-9, expecting "digit".
inline Reply<char32_t> digitChar(const Cursor& at, Env& env) {
  return satisfyLabelled(
      at, env, [](char32_t c) { return isDigit(c); }, "digit");
}
/// One of 0-9, a-f, A-F, expecting "hexadecimal digit".
inline Reply<char32_t> hexDigitChar(const Cursor& at, Env& env) {
  return satisfyLabelled(
      at, env, [](char32_t c) { return isHexDigit(c); }, "hexadecimal digit");
}
/// Any one character; fails only at the end of the input.
inline Reply<char32_t> anyCharacter(const Cursor& at, Env& env) {
  return satisfy(at, env, [](char32_t) { return true; });
}
inline Reply<char32_t> starChar(const Cursor& at, Env& env) { return charReader(at, env, U'*'); }
inline Reply<char32_t> backquoteChar(const Cursor& at, Env& env) { return charReader(at, env, U'`'); }
inline Reply<char32_t> backslashChar(const Cursor& at, Env& env) { return charReader(at, env, U'\\'); }
inline Reply<char32_t> percentChar(const Cursor& at, Env& env) { return charReader(at, env, U'%'); }
inline Reply<char32_t> tildeChar(const Cursor& at, Env& env) { return charReader(at, env, U'~'); }
inline Reply<char32_t> openBraceChar(const Cursor& at, Env& env) { return charReader(at, env, U'{'); }
inline Reply<char32_t> closeBraceChar(const Cursor& at, Env& env) { return charReader(at, env, U'}'); }
inline Reply<char32_t> dollarChar(const Cursor& at, Env& env) { return charReader(at, env, U'$'); }
inline Reply<char32_t> lessChar(const Cursor& at, Env& env) { return charReader(at, env, U'<'); }
inline Reply<char32_t> greaterChar(const Cursor& at, Env& env) { return charReader(at, env, U'>'); }

/// Succeeds without consuming input.
inline Reply<Unit> returnUnit(const Cursor& at, Env& env) { return succeed(at, Unit{}, false, env.noError(at)); }
/// Succeeds without consuming input with the empty text.
inline Reply<Text> returnEmpty(const Cursor& at, Env& env) { return succeed(at, Text(), false, env.noError(at)); }

/// Always fails without consuming input; the error holds one message with the empty text.
template <class T = Unit>
Reply<T> emptyFailure(const Cursor& at, Env& env) {
  return fail<T>(env.errors.message(at.point(), MessageKind::Message, std::string()), false);
}
/// Fails without consuming input with the message `text`.
template <class T = Unit>
Reply<T> failWith(const Cursor& at, Env& env, std::string text) {
  return fail<T>(env.errors.message(at.point(), MessageKind::Message, std::move(text)), false);
}

}  // namespace morvane::scan
