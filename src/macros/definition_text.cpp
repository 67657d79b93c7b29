/*
 * Two independent checks on parsed nodes: one renders a node to text and compares its tail, the
 * other walks a parameter list once, stopping at the first node that decides.
 */
#include "macros/definition_text.hpp"

#include <cstdint>
#include <string>

#include "macros/tex_as_txt.hpp"
#include "scan/keywords.hpp"

namespace morvane::macros {

bool notEndingWithElse(const Tex& node) {
  const std::u32string text = texAsTxt(node);
  return !TextView(text).ends_with(scan::elseKeywordText.view());
}

bool defParametersInOrder(std::int64_t last, std::span<const Tex* const> parameterText) {
  for (std::size_t i = 0; i < parameterText.size(); ++i) {
    const Tex& node = *parameterText[i];
    if (node.kind == TexKind::DefArg) continue;
    if (node.kind != TexKind::DefArgExp) return true;
    const std::int64_t number = node.as<TexDefArgExp>().parameterNumber;
    if (number == 0) return i + 1 == parameterText.size();
    // Testing the maximum first keeps last + 1 from overflowing. Starting at 0, numbers 1, 3 fail
    // at 3, where 2 was due.
    if (last == INT64_MAX || number != last + 1) return false;
    last = number;
  }
  return true;
}

}  // namespace morvane::macros
