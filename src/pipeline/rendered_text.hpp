// RenderedText: the conversion's text, made as the document's elements and
// the items of its streamed bodies come to it, in the order read: each one
// has its comments removed and is rendered after the one before it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "combinators/body_sink.hpp"
#include "render/show_morvane.hpp"

namespace morvane::pipeline {

class RenderedText final : public BodySink {
 public:
  /// Appends to `text`.
  explicit RenderedText(std::u32string& text) : text_(text) {}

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

  std::u32string& text_;
  render::ElementSequence sequence_;
  Head head_ = Head::None;
  Mark heading_;
  // The bodies begun and not ended yet, innermost last: whether a line feed
  // ends each one's text. Taking the text back to a mark ends those begun
  // since.
  std::vector<bool> bodies_;
};

}  // namespace morvane::pipeline
