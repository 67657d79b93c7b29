// Joints of text put in front of the input. Text put back is read again
// character by character, so a control word at the end of one piece would run
// into the letters at the start of the next ("\small" and "And" read as
// "\smallAnd"). TeX made its tokens when it first read each piece, so there the
// control word ends with its piece. An empty group "{}" put between such pieces
// keeps them apart and prints nothing.
#pragma once

#include <span>
#include <vector>

#include "combinators/input.hpp"

namespace morvane {

/// Whether `text` ends with a control word: a backslash that no other backslash
/// escapes, then one or more characters of a command name.
bool endsWithControlWord(TextView text);

/// Whether a piece that ends with a control word needs "{}" before `rest`:
/// `rest` begins with a letter.
bool needsJoint(TextView left, const Input& rest);

/// `pieces`, to be put in front of `rest`, with "{}" at every joint between two
/// pieces with characters (none lies across a trap) and between the last one
/// and `rest` where a control word meets a letter. `pieces` itself when no
/// joint needs one; else the pieces are built in `storage`.
std::span<const InputPiece> withJoints(std::span<const InputPiece> pieces, const Input& rest,
                                       std::vector<InputPiece>& storage);

}  // namespace morvane
