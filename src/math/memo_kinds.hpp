// The kinds of this module's remembered readings (see MemoKind): the item
// loops of formulas and math environments; and the end texts of formulas.
#pragma once

#include "combinators/end_texts.hpp"
#include "combinators/memo_kind.hpp"
#include "parser/memo_kinds.hpp"

namespace morvane::math::memo {

inline constexpr MemoKindRange kKinds{30, 4};

/// The closers of formulas ("$" stands for "$$" too, which begins with it).
inline constexpr EndText kEndTexts[] = {{U"$"}, {U"\\]"}, {U"\\)"}};

// The items of a formula up to its closer (the loop's tag), and of a math
// environment up to the "\end" of its name (the tag).
inline constexpr LoopKind kFormulaItems{kKinds[0], parser::memo::kElementsMath, LoopEnd::Tag};
inline constexpr LoopKind kMathEnvironmentItems{kKinds[1], parser::memo::kElementsMath, LoopEnd::NameTag};

}  // namespace morvane::math::memo
