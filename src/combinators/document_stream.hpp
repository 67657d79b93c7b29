// DocumentStream: where the conversion takes the text of the "document"
// environment's body as the body is read. The body is most of a document;
// held as one list of nodes until its end marker is found, it would make the
// peak memory of a conversion a multiple of the document's size. Its items
// are rendered one by one instead, and the plain letters, digits and symbols
// (most of them) without building their nodes.
//
// What is rendered is only a guess until the environment ends: when its body
// or end marker fails, or when the element read is not the environment itself
// (some enclosing reader fell back past it or holds it), the text is taken
// back and the element is read and rendered the ordinary way.
#pragma once

#include <cstddef>

#include "model/tex.hpp"

namespace morvane {

class DocumentStream {
 public:
  /// Renders the blank before the environment's opening marker.
  virtual void blank(Text blank) = 0;
  /// Renders one item of the body.
  virtual void item(const Tex* node) = 0;
  /// Renders plain items (letters, digits and plain symbols, each after at
  /// most one space) read from `text`.
  virtual void plainText(TextView text) = 0;
  /// The length of the text rendered so far, and taking text back to a length.
  virtual std::size_t size() const = 0;
  virtual void truncate(std::size_t size) = 0;

  /// Whether the element being read may still have its document body streamed
  /// (once per element: the first "document" environment met takes it).
  bool open = false;
  /// The environment node whose body was streamed (its contents are left
  /// empty), or nullptr.
  const Tex* streamed = nullptr;

 protected:
  ~DocumentStream() = default;
};

}  // namespace morvane
