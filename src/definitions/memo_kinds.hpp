// The kinds of this module's remembered readings (see MemoKind): the item
// loop of a definition's body.
#pragma once

#include "combinators/memo_kind.hpp"
#include "macros/memo_kinds.hpp"

namespace morvane::definitions::memo {

inline constexpr MemoKindRange kKinds{40, 4};

inline constexpr LoopKind kDefinitionBodyItems{kKinds[0], kKinds[0], LoopEnd::Text, macros::memo::kGroupEnd.text};

}  // namespace morvane::definitions::memo
