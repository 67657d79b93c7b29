// The small argument readers of the definition commands: the defined name in
// braces, the argument count and the default of the first argument in
// brackets, the second name of \let, the register number after \count, the
// end of a '|'-delimited \urldef text and the default of a user environment.
// The callers read the opening '{' or '[' themselves; every blank text these
// readers read is dropped.
#pragma once

#include <cstdint>

#include "combinators/grammar.hpp"
#include "combinators/primitives.hpp"
#include "scan/blanks.hpp"
#include "scan/char_readers.hpp"
#include "scan/single_chars.hpp"

namespace morvane::definitions {

/// Blanks, then `close`, then `value`. Not tentative.
template <class T>
Reply<T> closingValue(const Cursor& at, Env& env, char32_t close, T value) {
  auto blanks = scan::parseBlanks(at, env);
  auto c = then(blanks, charReader(blanks.next, env, close), env);
  if (!c.ok) return failAs<T>(c);
  return succeed(c.next, std::move(value), c.consumed, c.error);
}
/// Blanks, '}', then `value`.
template <class T>
Reply<T> closingBraceValue(const Cursor& at, Env& env, T value) {
  return closingValue(at, env, U'}', std::move(value));
}
/// Blanks, ']', then `value`.
template <class T>
Reply<T> closingBracketValue(const Cursor& at, Env& env, T value) {
  return closingValue(at, env, U']', std::move(value));
}

/// defControlSequenceItem, the name of a command being defined: read at once
/// where no errors are recorded and the name ends in the text at hand.
Reply<const Tex*> definedControlSequence(const Cursor& at, Env& env);
/// One control sequence (mode "def", tentatively), then blanks and '}'.
Reply<const Tex*> definedCommandName(const Cursor& at, Env& env);
/// Blanks, then definedCommandName.
Reply<const Tex*> definedCommandArgument(const Cursor& at, Env& env);

/// One or more digits as written (no blank before them), then blanks and ']'.
Reply<Text> argumentCountOption(const Cursor& at, Env& env);
/// Blanks, then argumentCountOption.
Reply<Text> argumentCountOptionAfterBlanks(const Cursor& at, Env& env);
/// The decimal value of a count text, wrapping modulo 2^64 into a signed value.
std::int64_t countValue(TextView digits);

/// Items (mode "def") up to blanks and ']', as their text; tentative as a whole.
/// The blanks before the ']' are dropped, those before an item kept in it.
Reply<OptionalText> defaultArgumentOption(const Cursor& at, Env& env);
/// Blanks, then defaultArgumentOption.
Reply<OptionalText> defaultArgumentOptionAfterBlanks(const Cursor& at, Env& env);
/// The optional argument of a user environment after its '[': defaultArgumentOption.
inline Reply<OptionalText> environmentDefaultArgument(const Cursor& at, Env& env) {
  return defaultArgumentOption(at, env);
}

/// \let's braced second name: one control sequence read in `mode`, which
/// expands a user macro met there (tentatively), then blanks and '}'.
Reply<const Tex*> letArguments(const Cursor& at, Env& env, Mode mode);

/// Blanks and one or more digits, dropped; yields the empty node.
Reply<const Tex*> registerNumberAfterBlanks(const Cursor& at, Env& env);

/// Blanks, then '|'; tentative.
Reply<char32_t> barDelimiterEnd(const Cursor& at, Env& env);

}  // namespace morvane::definitions
