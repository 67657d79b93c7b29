// The kinds of this module's remembered readings (see MemoKind): plain and
// user environments and their item loops; and the end texts of environments.
#pragma once

#include "combinators/end_texts.hpp"
#include "combinators/memo_kind.hpp"
#include "parser/memo_kinds.hpp"

namespace morvane::environments::memo {

inline constexpr MemoKindRange kKinds{34, 6};

/// The end marker of an environment: "\end" and its name in braces.
inline constexpr EndText kEndTexts[] = {{U"\\end", true}};

inline constexpr MemoKind kPlainEnvironment = kKinds[0], kUserEnvironment = kKinds[1];
// The items of an environment's body, by mode, up to the "\end" of its name (the tag).
inline constexpr LoopKind kEnvironmentItemsTex{kKinds[2], parser::memo::kElementsTex, LoopEnd::NameTag};
inline constexpr LoopKind kEnvironmentItemsMath{kKinds[3], parser::memo::kElementsMath, LoopEnd::NameTag};

}  // namespace morvane::environments::memo
