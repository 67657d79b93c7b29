// One dimension of a length or glue value, after its optional sign: a factor
// with a register as its unit (0.5\textwidth, \dimen3), else a number with an
// optional "true" and unit keyword (1.5cm, 3 true pt, a bare 12). The value
// text keeps the pieces as written; nothing is computed.
//
// `lead` is the blank text read before the sign and `sign` the sign ("-", "+"
// or empty); the forms that keep them put them at the front of their text.
#pragma once

#include "registers/values.hpp"

namespace morvane::registers {

/// The factor in front of a register unit: nothing in mode "nostrech", else an
/// integer operand read tentatively, or the empty text. Never fails.
Reply<Text> registerFactor(const Cursor& at, Env& env, ValueMode mode);

/// The control sequence of a register unit, read in the parse mode of `mode`.
Reply<const Tex*> valueControlSequence(const Cursor& at, Env& env, ValueMode mode);

/// A factor and a register unit: a name whose meaning is a register of any kind
/// (the text keeps lead, sign, `afterSign`, factor and blanks), else a numbered
/// register (its text alone).
Reply<Text> registerDimension(const Cursor& at, Env& env, ValueMode mode, Text lead, Text sign, Text afterSign);

/// Where a dimension of a value whose keywords end at word ends
/// (KeywordEnds::AtWordEnd) stands: the glue parts that may still follow it,
/// and whether it must have a unit (after "plus" or "minus", where a bare
/// number is no dimension).
struct WordEnds {
  ValueMode mode;
  int partsAfter = 0;
  bool unitNeeded = false;
};

/// Blanks, a number, then blanks with "true" and a unit keyword. When neither
/// "true" nor a unit follows, the blanks after the number stay in the input.
/// With `words`, a unit that a letter follows counts only when a glue part
/// begins right after it, and "true" only with a unit that counts; without
/// one the number is bare, or no dimension at all where a unit is needed.
Reply<Text> numericDimension(const Cursor& at, Env& env, Text lead, Text sign, const WordEnds* words = nullptr);

/// registerDimension after blanks, else numericDimension; fails without consuming input.
Reply<Text> unsignedDimension(const Cursor& at, Env& env, ValueMode mode, Text lead, Text sign,
                              const WordEnds* words = nullptr);

/// One optional sign, then unsignedDimension; fails after consuming the sign if one was read.
Reply<Text> signedDimension(const Cursor& at, Env& env, ValueMode mode, Text lead, const WordEnds* words = nullptr);

}  // namespace morvane::registers
