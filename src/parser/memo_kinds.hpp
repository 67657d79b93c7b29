// The kinds of this module's remembered readings (see MemoKind): the element
// parser, group and optional arguments, and the item loops of groups.
#pragma once

#include "combinators/memo_kind.hpp"
#include "macros/memo_kinds.hpp"

namespace morvane::parser::memo {

inline constexpr MemoKindRange kKinds{20, 10};

// The element parser, by mode: the item reader of every loop of elements.
inline constexpr MemoKind kElementsTex = kKinds[0], kElementsMath = kKinds[1];
// A group argument, by mode, and an optional argument.
inline constexpr MemoKind kGroupArgTex = kKinds[2], kGroupArgMath = kKinds[3], kOptionalArgTex = kKinds[4];

// The item loops of brace groups and of bracketed arguments.
inline constexpr LoopKind kBraceItemsTex{kKinds[5], kElementsTex, LoopEnd::Text, macros::memo::kGroupEnd.text};
inline constexpr LoopKind kBraceItemsMath{kKinds[6], kElementsMath, LoopEnd::Text, macros::memo::kGroupEnd.text};
inline constexpr LoopKind kBracketItemsTex{kKinds[7], kElementsTex, LoopEnd::Text, macros::memo::kOptionalEnd.text};

}  // namespace morvane::parser::memo
