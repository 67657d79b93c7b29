// Node text: a node turned back into TeX source, the text the parser reads
// again when parsed material goes back into the input (macro arguments and
// bodies, environment bodies, conditional branches). Each node gives the blank
// text read before it, then its own characters; positions never contribute.
// Defined for every kind, so that no put-back text can stop the run:
//   - a paragraph node from the blank scanner (text "\par") gives its break
//     alone, which reads again as the same break and cannot glue "\par" to a
//     following word;
//   - verbatim, alltt and listing nodes come back inside their environment, so
//     their text is not parsed as TeX;
//   - parameter-text pieces give their source form ("#" and the number, "#"
//     alone for the "#{" marker, a delimiter as written).
#pragma once

#include <span>
#include <string>

#include "model/tex.hpp"

namespace morvane::macros {

/// Appends the TeX text of `node` to `out`.
void texAsTxt(const Tex& node, std::u32string& out);
std::u32string texAsTxt(const Tex& node);

/// Appends the texts of `nodes` in order, nothing between them (a NodeList converts).
void texListAsTxt(std::span<const Tex* const> nodes, std::u32string& out);
std::u32string texListAsTxt(std::span<const Tex* const> nodes);

}  // namespace morvane::macros
