// The renderer: the plain text that stands for a node of the document tree.
// Every node prints its cleaned blank and its own text; commands and
// environments are replaced by their argument texts, fixed texts or
// placeholder words; formulas become "_MATH_" and "_MATHDISP_" followed by the
// punctuation mark that ends them. Rendering appends to one output string.
// Lists are walked by iteration; only nesting uses the stack.
#pragma once

#include <string>

#include "model/tex.hpp"

namespace morvane::render {

/// Appends the text of `node`.
void showMorvane(const Tex& node, std::u32string& out);
std::u32string showMorvane(const Tex& node);

/// Appends the texts of `nodes`, in order, with nothing between them. An
/// accent command without arguments takes the node after it as its letter.
void renderNodeList(NodeList nodes, std::u32string& out);
/// The texts of the nodes of a list given one at a time (the top-level
/// elements of a document, as they are read), as renderNodeList joins them.
class ElementSequence {
 public:
  /// Appends the text of `node`, the next node of the list.
  void render(const Tex& node, std::u32string& out);
  /// Whether the node rendered last looks at the next one (an accent that
  /// takes the letter after it): that node must come through `render` too.
  bool waiting() const { return accent_ != 0; }

 private:
  char32_t accent_ = 0;
};

/// renderNodeList, then one line feed.
void renderNodeListLine(NodeList nodes, std::u32string& out);
/// Appends the texts of the first `count` nodes (at least 1), then `closing`.
void renderFirstNodes(NodeList nodes, std::size_t count, TextView closing, std::u32string& out);

/// The punctuation mark (".", ",", ":", ";" or "-") that ends the rendered text
/// of a formula's `contents`, blanks after it aside; 0 when there is none.
/// The contents are rendered at the end of `scratch`, which gets its size back.
char32_t formulaEndPunctuation(NodeList contents, std::u32string& scratch);

/// The text of a TexToken, TexDigit or TexSymbol of one character `c` whose
/// blankBefore is one space (`spaceBefore`) or empty: what showMorvane prints
/// for such a node, without building it.
inline void appendPlainElement(TexKind kind, char32_t c, bool spaceBefore, std::u32string& out) {
  if (spaceBefore) out.push_back(U' ');
  const bool hidden = c == U'{' || c == U'}' || (kind == TexKind::Symbol && c == U'&');
  if (!hidden || kind == TexKind::Digit) out.push_back(c);
}

}  // namespace morvane::render
