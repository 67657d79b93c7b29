// Texts read character by character up to an end reader (the scan folder's own helper).
#pragma once

#include <string>

#include "combinators/primitives.hpp"
#include "scan/char_readers.hpp"

namespace morvane::scan {

/// Every character before the first place where `close` succeeds; what `close`
/// reads is consumed and dropped. Fails where the input ends first, after
/// consuming input when a character was read.
template <class Close>
Reply<Text> textUpTo(const Cursor& at, Env& env, Close&& close) {
  std::u32string text;
  auto body = manyTillFold(
      at, env,
      [&](const Cursor& c) {
        env.countScannedCharacter(c);
        return anyCharacter(c, env);
      },
      close, [&](char32_t c) { text.push_back(c); });
  if (!body.ok) return failAs<Text>(body);
  return succeed(body.next, Text::copy(text, env.arena), body.consumed, body.error);
}

/// textUpTo where the close is the one character `c`. Where no errors are
/// recorded, `c` is searched for in the remaining input (see TextIndex)
/// instead of every character before it being read: the outcome is the
/// same, and a `c` missing from the rest of the input is known at once.
Reply<Text> textUpToChar(const Cursor& at, Env& env, char32_t c);
/// textUpTo where the close is the text `endText` (not empty), searched for
/// in the same way where no errors are recorded.
Reply<Text> textUpToText(const Cursor& at, Env& env, TextView endText);
/// textUpToChar where the text is dropped: what it passes over (up to the
/// rest of the input) is not copied.
Reply<Unit> skipUpToChar(const Cursor& at, Env& env, char32_t c);

}  // namespace morvane::scan
