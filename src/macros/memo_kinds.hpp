// The kinds of this module's remembered readings (see MemoKind): the group
// readers of macro arguments and their item loops; and the end texts of
// those loops, which the loops of groups and bracketed arguments share.
#pragma once

#include "combinators/end_texts.hpp"
#include "combinators/memo_kind.hpp"

namespace morvane::macros::memo {

inline constexpr MemoKindRange kKinds{0, 20};

/// The closers of groups and of bracketed arguments.
inline constexpr EndText kGroupEnd{U"}"}, kOptionalEnd{U"]"};
inline constexpr EndText kEndTexts[] = {kGroupEnd, kOptionalEnd};

// The argument item reader, by mode: the item reader of the loops of argument items.
inline constexpr MemoKind kArgumentsTex = kKinds[0], kArgumentsMath = kKinds[1], kArgumentsDef = kKinds[2];
// A group item, by mode, a braced group read whole, and a group's contents.
inline constexpr MemoKind kGroupItemTex = kKinds[3], kGroupItemMath = kKinds[4], kGroupItemDef = kKinds[5];
inline constexpr MemoKind kBracedGroup = kKinds[6], kGroupContentsGroup = kKinds[7];

// The item loops of argument groups and of group contents, up to the "}".
inline constexpr LoopKind kArgumentItemsTex{kKinds[8], kArgumentsTex, LoopEnd::Text, kGroupEnd.text};
inline constexpr LoopKind kArgumentItemsMath{kKinds[9], kArgumentsMath, LoopEnd::Text, kGroupEnd.text};
inline constexpr LoopKind kArgumentItemsDef{kKinds[10], kArgumentsDef, LoopEnd::Text, kGroupEnd.text};
inline constexpr LoopKind kContentsItemsTex{kKinds[11], kKinds[11], LoopEnd::Text, kGroupEnd.text};
inline constexpr LoopKind kContentsItemsMath{kKinds[12], kKinds[12], LoopEnd::Text, kGroupEnd.text};
inline constexpr LoopKind kContentsItemsDef{kKinds[13], kKinds[13], LoopEnd::Text, kGroupEnd.text};
// The item loops of a macro call's optional argument (and of a definition's
// default, which reads the same items), up to the "]".
inline constexpr LoopKind kOptionalItemsTex{kKinds[14], kArgumentsTex, LoopEnd::Text, kOptionalEnd.text};
inline constexpr LoopKind kOptionalItemsMath{kKinds[15], kArgumentsMath, LoopEnd::Text, kOptionalEnd.text};
inline constexpr LoopKind kOptionalItemsDef{kKinds[16], kArgumentsDef, LoopEnd::Text, kOptionalEnd.text};
// The item loop of a delimited argument, up to its delimiter.
inline constexpr LoopKind kDelimitedItems{kKinds[17], kKinds[17]};

}  // namespace morvane::macros::memo
