// A look at the control sequence next in the input, its name peeked without
// reading it, for the value readers' quick failures.
#pragma once

#include <cstddef>
#include <span>

#include "combinators/primitives.hpp"

namespace morvane::registers {

/// The longest name that peekedControlSequence looks at; a longer one is left
/// to the readers.
inline constexpr std::size_t kLongestPeekedName = 31;

/// The control sequence at `in` (a backslash is next), its backslash and its
/// name, as scan::peekName reads the name: empty when there is none or it is
/// longer than kLongestPeekedName. Mostly the name and the character after
/// it lie in the current text, and the view is the text itself; else the
/// name is read, character by character, into `buffer`.
TextView peekedControlSequence(const Input& in, std::span<char32_t, kLongestPeekedName + 1> buffer);

}  // namespace morvane::registers
