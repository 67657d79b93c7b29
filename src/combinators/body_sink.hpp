// BodySink: where the elements of the document and the items of a body read
// as a stream go, one by one, as they are read. The readers hand over what
// they read and know nothing of what becomes of it; the conversion
// implements the sink with its renderer.
//
// What a reader hands over is only a guess until the element or environment
// it belongs to is read whole: the sink can be taken back to a mark, and
// forgets then what it was given since.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/tex.hpp"

namespace morvane {

class BodySink {
 public:
  /// An element of the document or an item of a streamed body, read whole.
  virtual void item(const Tex* node) = 0;
  /// Plain items (letters, digits and plain symbols, each after at most one
  /// space) read from `text`, given without their nodes.
  virtual void plainText(TextView text) = 0;

  /// The body of the "document" environment begins (`blank`: the blank before
  /// its opening marker); its items come next, up to endDocumentBody.
  virtual void beginDocumentBody(Text blank) = 0;
  virtual void endDocumentBody() = 0;
  /// For environment `name` (the blank before it is `blank`), an item of a
  /// streamed body or an element of the document: when its body can be
  /// taken item by item, begins it and says true; its items come next, up to
  /// endBody. Bodies nest.
  virtual bool beginBody(TextView name, Text blank) = 0;
  virtual void endBody() = 0;

  /// What the sink was given up to a point, to take it back there. Marks are
  /// taken outside the bodies of items.
  struct Mark {
    std::size_t size = 0;
    std::uint32_t state = 0;
    std::uint32_t bodies = 0;  // the bodies begun and not ended then
  };
  virtual Mark mark() const = 0;
  /// Forgets what was given since `mark`; the bodies begun since end with it.
  virtual void takeBack(const Mark& mark) = 0;

 protected:
  ~BodySink() = default;
};

}  // namespace morvane
