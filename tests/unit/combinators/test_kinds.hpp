// Memo kinds and end texts of the tests' own readers and loops: the
// combinator layer knows none of the modules' kinds.
#pragma once

#include "combinators/end_texts.hpp"
#include "combinators/grammar.hpp"
#include "combinators/memo_kind.hpp"

namespace morvane::test {

inline constexpr MemoKindRange kTestKinds{0, 8};
// Two readers.
inline constexpr MemoKind kReader = kTestKinds[0], kOtherReader = kTestKinds[1];
// The item reader that the two loops share, and the loops, up to "}" and up to "]".
inline constexpr MemoKind kItems = kTestKinds[2];
inline constexpr LoopKind kBraceLoop{kTestKinds[3], kItems, LoopEnd::Text, U"}"};
inline constexpr LoopKind kBracketLoop{kTestKinds[4], kItems, LoopEnd::Text, U"]"};

/// End texts of each form: characters, closers and words matched as
/// prefixes, and a named one.
inline constexpr EndText kTestEndTexts[] = {{U"}"}, {U"]"}, {U"$"}, {U"\\]"}, {U"\\fi"}, {U"\\else"}, {U"\\end", true}};
/// The bit of the `n`th of them (not named): they take bits in order.
constexpr std::uint64_t endTextBit(int n) { return std::uint64_t{1} << n; }

/// A grammar with no readers and those end texts.
inline const Grammar& testGrammar() {
  static const Grammar grammar = [] {
    Grammar g;
    g.endTexts = EndTexts({kTestEndTexts});
    return g;
  }();
  return grammar;
}

}  // namespace morvane::test
