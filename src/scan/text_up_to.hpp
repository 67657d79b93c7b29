// Texts read character by character up to an end reader (the scan folder's own helper).
#pragma once

#include <optional>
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
      at, env, [&](const Cursor& c) { return anyCharacter(c, env); }, close, [&](char32_t c) { text.push_back(c); });
  if (!body.ok) return failAs<Text>(body);
  return succeed(body.next, Text::copy(text, env.arena), body.consumed, body.error);
}

/// The reply textUpTo gives with the text `needle` (not empty) as its end,
/// where no errors are recorded, found by searching the input's texts rather
/// than by trying the end after each character: each of many raw readers
/// left open (a "\verb" or a verbatim environment that a macro opens) would
/// otherwise read the rest of the document. nullopt where errors are
/// recorded, where the input is at its end, or where a trap lies on the way
/// (the reading must stop the run where it meets it).
std::optional<Reply<Text>> searchedTextUpTo(const Cursor& at, Env& env, TextView needle);

}  // namespace morvane::scan
