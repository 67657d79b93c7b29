// The pieces a value text is made of: optional keywords and the joining of
// the pieces read, in input order with nothing between them.
#pragma once

#include <initializer_list>

#include "combinators/primitives.hpp"
#include "scan/text_joiner.hpp"

namespace morvane::registers {

/// The pieces joined into one text; copies only when two or more are not empty.
inline Text joinTexts(Arena& arena, std::initializer_list<Text> pieces) {
  scan::TextJoiner text(arena);
  for (const Text& piece : pieces) text.append(piece);
  return text.text();
}

/// The keyword `word` (a static text) when it is next, else the empty text,
/// consuming nothing. A keyword matched only in part fails after consuming input.
inline Reply<Text> optionalKeyword(const Cursor& at, Env& env, Text word) {
  auto k = keyword(at, env, word.view());
  if (k.ok) return succeed(k.next, word, true, k.error);
  return orElse(failAs<Text>(k), env, [&] { return succeed(at, Text(), false, env.noError(at)); });
}

}  // namespace morvane::registers
