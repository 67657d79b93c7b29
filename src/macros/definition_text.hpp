// Tests over definition text that the definition readers and the
// conditionals share: whether an item's text ends with "\else", and whether
// the parameters of a \def parameter text are numbered 1, 2, 3, ... in order.
// (The text of a node list is texListAsTxt, tex_as_txt.hpp.)
#pragma once

#include <cstdint>
#include <span>

#include "model/tex.hpp"

namespace morvane::macros {

/// True unless the TeX text of `node` ends with the five characters "\else".
bool notEndingWithElse(const Tex& node);

/// Whether the numbered parameters of `parameterText` run last + 1, last + 2, ...
/// without gap or repeat; delimiter texts are passed over, a parameter numbered
/// 0 passes only as the last node, and a node of any other kind ends the walk
/// with true. Callers pass 0 as `last`.
bool defParametersInOrder(std::int64_t last, std::span<const Tex* const> parameterText);

}  // namespace morvane::macros
