// RenderedText: the conversion's text, made as the document's elements and
// the items of its streamed bodies come to it, in the order read: each one
// has its comments removed and is rendered after the one before it. They are
// rendered to a piece of text of the sink's own, which goes to the end of
// the conversion's text when it is long enough (and at settle()): the
// renderer reads back only what it wrote for the node it renders.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "combinators/body_sink.hpp"
#include "pipeline/compact_text.hpp"
#include "render/show_morvane.hpp"

namespace morvane::pipeline {

class RenderedText final : public BodySink {
 public:
  /// Pieces that stay in the cache as they are written and read.
  static constexpr std::size_t kLongestPiece = 1024;
  /// Appends to `text`, in pieces of about `pieceLength` characters (at
  /// least 2): a piece takes four bytes a character, and a short document
  /// does better with short ones.
  explicit RenderedText(CompactText& text, std::size_t pieceLength = kLongestPiece)
      : text_(text), pieceLength_(std::max<std::size_t>(pieceLength, 2)) {
    piece_.reserve(pieceLength_ + kSpareCharacters);
  }
  RenderedText(const RenderedText&) = delete;
  RenderedText& operator=(const RenderedText&) = delete;
  /// Appends the text rendered and not appended yet: `text` is then whole.
  void settle();

  void item(const Tex* node) override;
  void plainText(TextView text) override;
  void beginDocumentBody(Text blank) override;
  void endDocumentBody() override;
  bool beginBody(TextView name, Text blank) override;
  void endBody() override;
  Mark mark() const override;
  void takeBack(const Mark& mark) override;

 private:
  // Where a multi-column body stands with the items its text leaves out: the
  // column count, a brace group that comes first, and a heading, "[" directly
  // after it up to the first "]". Items that comment removal leaves out print
  // nothing and come neither first nor second.
  enum class Head : std::uint8_t { None, Count, Bracket, Heading };
  bool headItem(const Tex& node);
  bool headText(TextView text);
  void openHeading();
  void closeHeading();
  void settleWhenLong() {
    if (piece_.size() >= pieceLength_) settleLong();
  }
  [[gnu::noinline]] void settleLong();
  [[gnu::noinline]] void renderLongPlainText(TextView text);
  void renderPlainText(TextView text);

  // The rendered text is text_ followed by piece_, which the renderer writes to.
  // Room for the text of the node that makes a piece long enough, mostly.
  static constexpr std::size_t kSpareCharacters = 64;
  CompactText& text_;
  std::size_t pieceLength_;
  render::TextOut piece_;
  render::ElementSequence sequence_;
  Head head_ = Head::None;
  Mark heading_;
  // The bodies begun and not ended yet, innermost last: whether a line feed
  // ends each one's text. Taking the text back to a mark ends those begun
  // since.
  std::vector<bool> bodies_;
};

}  // namespace morvane::pipeline
