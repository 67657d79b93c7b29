#include "pipeline/rendered_text.hpp"

#include "render/blank_text.hpp"
#include "render/environment_outputs.hpp"
#include "render/remove_comments.hpp"

namespace morvane::pipeline {

inline void RenderedText::renderPlainText(TextView text) {
  if (text.size() > pieceLength_) {
    renderLongPlainText(text);
    return;
  }
  sequence_.renderPlainText(text, piece_);
  settleWhenLong();
}

void RenderedText::item(const Tex* node) {
  if (head_ != Head::None && !headItem(*node)) return;
  sequence_.renderCleaned(*node, piece_);
  settleWhenLong();
}

void RenderedText::plainText(TextView text) {
  if (head_ != Head::None && !headText(text)) return;
  renderPlainText(text);
}

// An accent before the environment meets the environment as its next node,
// which is not one letter: the accent prints nothing more.
void RenderedText::beginDocumentBody(Text blank) {
  sequence_ = render::ElementSequence{};
  render::appendCleanedBlank(blank, piece_);
  settleWhenLong();
}

// An accent at the end of the body has no next node in its list.
void RenderedText::endDocumentBody() { sequence_ = render::ElementSequence{}; }

// A body is rendered as its list of items would be: from a sequence with
// nothing waiting, and leaving nothing waiting after it. An accent just
// before the environment would take it as its next node: such a body is read
// whole.
bool RenderedText::beginBody(TextView name, Text blank) {
  // Nor is the body of an item of a multi-column body's head.
  if (sequence_.waiting() || head_ != Head::None) return false;
  const render::BodyText form = render::bodyTextOf(name);
  if (form == render::BodyText::Other) return false;
  head_ = form == render::BodyText::Columns ? Head::Count : Head::None;
  // Nor does the word of a letter symbol just before it go on in the body.
  sequence_ = render::ElementSequence{};
  const bool lines = form == render::BodyText::Lines || form == render::BodyText::LinesWithoutBlank;
  bodies_.push_back(lines);
  if (lines) piece_.push_back(U'\n');
  if (form != render::BodyText::LinesWithoutBlank) render::appendCleanedBlank(blank, piece_);
  settleWhenLong();
  return true;
}

void RenderedText::endBody() {
  if (bodies_.back()) piece_.push_back(U'\n');
  bodies_.pop_back();
  sequence_ = render::ElementSequence{};
  head_ = Head::None;
}

BodySink::Mark RenderedText::mark() const {
  return Mark{text_.size() + piece_.size(), sequence_.state(), static_cast<std::uint32_t>(bodies_.size())};
}

// Marks are taken outside the bodies of items: taking the text back to one
// ends the body begun since.
void RenderedText::takeBack(const Mark& mark) {
  if (bodies_.size() > mark.bodies) bodies_.resize(mark.bodies);
  if (mark.size >= text_.size()) {
    piece_.resize(mark.size - text_.size());
  } else {
    piece_.clear();
    text_.truncate(mark.size);
  }
  sequence_ = render::ElementSequence::resumed(mark.state);
  head_ = Head::None;
}

/// Whether `node`, an item of the body's head, is rendered.
bool RenderedText::headItem(const Tex& node) {
  switch (head_) {
    case Head::Count:
      if (render::removedWithComments(node.kind)) return true;
      head_ = node.kind == TexKind::Braces ? Head::Bracket : Head::None;
      return head_ == Head::None;
    case Head::Bracket:
      if (render::removedWithComments(node.kind)) return true;
      head_ = Head::None;
      if (render::opensColumnsHeading(node)) openHeading();
      return true;
    case Head::Heading:
      if (!render::closesColumnsHeading(node)) return true;
      closeHeading();
      return false;
    case Head::None:
      break;
  }
  return true;
}

/// Whether `text`, plain items of the body's head, is rendered; when the
/// heading closes in it, what follows the "]" is rendered here.
bool RenderedText::headText(TextView text) {
  if (text.empty()) return true;
  if (head_ == Head::Count) {
    head_ = Head::None;
    return true;
  }
  if (head_ == Head::Bracket) {
    head_ = Head::None;
    if (text[0] != U'[') return true;
    openHeading();
  }
  const std::size_t close = text.find(U']');
  if (close == TextView::npos) return true;
  closeHeading();
  renderPlainText(text.substr(close + 1));
  return false;
}

void RenderedText::openHeading() {
  heading_ = mark();
  head_ = Head::Heading;
}

void RenderedText::settle() {
  text_.append(piece_.view());
  piece_.clear();
}

// Pieces are appended a block at a time, while they are in the cache; a long
// one gives its room back.
void RenderedText::settleLong() {
  settle();
  if (piece_.capacity() > 4 * pieceLength_) {
    piece_ = render::TextOut(pieceLength_ + kSpareCharacters);
  }
}

// A long run is rendered a block at a time, as the runs its blocks are: only
// the first character or two of a run meet what the node before it waits for.
void RenderedText::renderLongPlainText(TextView text) {
  while (!text.empty()) {
    const TextView block = text.substr(0, pieceLength_);
    sequence_.renderPlainText(block, piece_);
    settleWhenLong();
    text.remove_prefix(block.size());
  }
}

// The heading and the "]" print nothing: the body's text starts after them.
void RenderedText::closeHeading() { takeBack(heading_); }

}  // namespace morvane::pipeline
