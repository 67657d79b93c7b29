// The renderer: the plain text that stands for a node of the document tree.
// Every node prints its cleaned blank and its own text; commands and
// environments are replaced by their argument texts, fixed texts or
// placeholder words; formulas become "_MATH_" and "_MATHDISP_" followed by the
// punctuation mark that ends them. Rendering appends to one output string.
// Lists are walked by iteration; only nesting uses the stack.
#pragma once

#include <cstdint>
#include <string>

#include "model/tex.hpp"
#include "render/text_out.hpp"

namespace morvane::render {

/// Which tree a node is printed as: the tree as parsed, or the tree that
/// comment removal makes of it (`removeComments`), without building that tree.
/// Comment removal changes the contents of documents, braces, formulas and
/// environments only: a command's arguments print as parsed whichever is asked.
enum class Cleaning : bool { None, CommentsRemoved };

/// Appends the text of `node`.
void showMorvane(const Tex& node, TextOut& out);
std::u32string showMorvane(const Tex& node);
/// Appends the text of the node that comment removal makes of `node`, which is
/// nothing for a node it leaves out.
void showCleaned(const Tex& node, TextOut& out);
std::u32string showCleaned(const Tex& node);

/// The text of a run of one-character TexToken, TexDigit and TexSymbol nodes,
/// each with one space or nothing for its blankBefore, read from `text` (their
/// characters and spaces): what showMorvane prints for them without building
/// them, which is `text` without the braces and "&" that print nothing.
void appendPlainText(TextView text, TextOut& out);

/// Appends the texts of `nodes`, in order, with nothing between them. An
/// accent command without arguments takes the node after it as its letter.
void renderNodeList(NodeList nodes, TextOut& out, Cleaning cleaning = Cleaning::None);
/// The texts of the nodes of a list given one at a time (the top-level
/// elements of a document, as they are read), as renderNodeList joins them.
class ElementSequence {
 public:
  /// Appends the text of `node`, the next node of the list.
  void render(const Tex& node, TextOut& out);
  /// As `render` for the node that comment removal makes of `node`; a node
  /// that it leaves out is no node of the list.
  void renderCleaned(const Tex& node, TextOut& out);
  /// Whether the node rendered last looks at the next one (an accent that
  /// takes the letter after it): that node must come through `render` too.
  bool waiting() const { return (waiting_ & ~kWordGoesOn) != 0; }
  /// Appends the text of a run of plain nodes read from `text`, as
  /// `appendPlainText` does, the first of them the next node of the list.
  void renderPlainText(TextView text, TextOut& out) {
    if (waiting_ != 0) [[unlikely]] {
      renderPlainTextAfterWaiting(text, out);
      return;
    }
    appendPlainText(text, out);
  }

  /// What the next node meets (an accent that waits for it, a letter symbol
  /// whose word it may go on with), to resume the sequence later as it
  /// stands now.
  std::uint32_t state() const { return waiting_; }
  static ElementSequence resumed(std::uint32_t state) {
    ElementSequence s;
    s.waiting_ = state;
    return s;
  }

 private:
  template <Cleaning C>
  void renderNext(const Tex& node, TextOut& out);
  template <Cleaning C>
  void renderAfterWaiting(const Tex& node, TextOut& out);
  void renderPlainTextAfterWaiting(TextView text, TextOut& out);

  // The bit of `waiting_` that says that the node rendered last is a letter
  // symbol whose word the next letter may go on with; above every accent.
  static constexpr std::uint32_t kWordGoesOn = 1u << 31;
  // The accent that waits for the next node (0 for none), and that bit.
  std::uint32_t waiting_ = 0;
};

/// renderNodeList, then one line feed.
void renderNodeListLine(NodeList nodes, TextOut& out, Cleaning cleaning = Cleaning::None);
/// Appends the texts of the first `count` nodes (at least 1), then `closing`.
void renderFirstNodes(NodeList nodes, std::size_t count, TextView closing, TextOut& out);

/// The punctuation mark (".", ",", ":", ";" or "-") that ends the rendered text
/// of a formula's `contents`, blanks after it aside; 0 when there is none.
/// The contents are rendered at the end of `scratch`, which gets its size back.
char32_t formulaEndPunctuation(NodeList contents, TextOut& scratch, Cleaning cleaning = Cleaning::None);

}  // namespace morvane::render
