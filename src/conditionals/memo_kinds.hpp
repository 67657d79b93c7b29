// The kinds of this module's remembered readings (see MemoKind): the
// conditionals that read their body up to "\fi" and their item loops; and
// the end texts of conditionals' bodies.
#pragma once

#include "combinators/end_texts.hpp"
#include "combinators/memo_kind.hpp"
#include "parser/memo_kinds.hpp"

namespace morvane::conditionals::memo {

inline constexpr MemoKindRange kKinds{44, 20};

/// The words that end a conditional's body or one of its branches.
inline constexpr EndText kFiEnd{U"\\fi"};
inline constexpr EndText kEndTexts[] = {kFiEnd, {U"\\else"}, {U"\\or"}};

// The conditionals that read their body as elements up to "\fi", by mode,
// run from the place after the command name.
inline constexpr MemoKind kIfcaseTex = kKinds[0], kIfcaseMath = kKinds[1];
inline constexpr MemoKind kIffalseTex = kKinds[2], kIffalseMath = kKinds[3];
inline constexpr MemoKind kIfnumTex = kKinds[4], kIfnumMath = kKinds[5];
inline constexpr MemoKind kIfmmodeTex = kKinds[6], kIfmmodeMath = kKinds[7];
inline constexpr MemoKind kIfxTex = kKinds[8], kIfxMath = kKinds[9];
// The item loop they share, by mode.
inline constexpr LoopKind kFiBodyItemsTex{kKinds[10], parser::memo::kElementsTex, LoopEnd::Text, kFiEnd.text};
inline constexpr LoopKind kFiBodyItemsMath{kKinds[11], parser::memo::kElementsMath, LoopEnd::Text, kFiEnd.text};
// The item loops of \iftrue: the part up to an "\else", and the body up to "\fi".
inline constexpr LoopKind kIftrueOptionalItemsTex{kKinds[12], kKinds[12]};
inline constexpr LoopKind kIftrueOptionalItemsMath{kKinds[13], kKinds[13]};
inline constexpr LoopKind kIftrueItemsTex{kKinds[14], kKinds[14]};
inline constexpr LoopKind kIftrueItemsMath{kKinds[15], kKinds[15]};

}  // namespace morvane::conditionals::memo
