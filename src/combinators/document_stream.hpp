// DocumentStream: where the conversion takes the text of the "document"
// environment's body as the body is read. The body is most of a document;
// held as one list of nodes until its end marker is found, it would make the
// peak memory of a conversion a multiple of the document's size. Its items
// are rendered one by one instead, and the plain letters, digits and symbols
// (most of them) without building their nodes.
//
// An environment that is an item of that body and whose text is its blank and
// what its items print (a multi-column environment, for one, may hold the
// whole rest of a document) has its body rendered as it is read too.
//
// What is rendered is only a guess until the environment ends: when its body
// or end marker fails, or when the element read is not the environment itself
// (some enclosing reader fell back past it or holds it), the text is taken
// back and the element is read and rendered the ordinary way.
#pragma once

#include <cstddef>
#include <cstdint>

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

  /// What was rendered up to a point, to take the text back to it. Marks are
  /// taken outside the bodies of items.
  struct Mark {
    std::size_t size = 0;
    std::uint32_t state = 0;
    std::uint32_t bodies = 0;  // the bodies begun and not ended then
  };
  virtual Mark mark() const = 0;
  virtual void takeBack(const Mark& mark) = 0;

  /// For environment `name` (its blank before it is `blank`), an item of a
  /// streamed body or an element of the document: when its body can be
  /// rendered as it is read, renders the blank, makes `item` and `plainText`
  /// render that body from now on and says true. Bodies nest: the body of
  /// an item of such a body can be streamed in turn.
  virtual bool beginBody(TextView name, Text blank) = 0;
  /// Ends the body begun by beginBody, the environment being read whole.
  virtual void endBody() = 0;

  /// Whether the element being read may still have its document body streamed
  /// (once per element: the first "document" environment met takes it).
  bool open = false;
  /// The environment node whose body was streamed (its contents are left
  /// empty), or nullptr.
  const Tex* streamed = nullptr;
  /// Whether the item of the streamed body being read may have its own body
  /// streamed (once per item: the first environment met takes it, and only
  /// one that begins where the item does), where the item begins, and the
  /// environment node whose body was streamed, or nullptr.
  bool itemOpen = false;
  Point itemStart;
  const Tex* itemStreamed = nullptr;
  /// Where the text stood when the environment that took the item's offer
  /// began: nothing of the item is rendered before it, so taking the text back
  /// there takes back what the item streamed.
  Mark itemMark;

  /// Reads, by `read`, an item of a streamed body, or an element of the
  /// document, offering it to stream its own body (see itemOpen). When the
  /// item turns out not to be the environment that streamed its body (some
  /// reader around it fell back past it or holds it), what it streamed is
  /// taken back and the item is read again the ordinary way. `bodyStreamed`:
  /// the item is the environment whose body was streamed, rendered by now. The
  /// bodies nest: what an environment that took an offer keeps here for its
  /// own check is kept across the offers it makes to its items.
  template <class F>
  auto offerBody(Point start, F&& read, bool& bodyStreamed) {
    const Mark outerMark = itemMark;
    const Tex* const outerStreamed = itemStreamed;
    itemOpen = true;
    itemStart = start;
    itemStreamed = nullptr;
    auto r = read();
    itemOpen = false;
    if (itemStreamed != nullptr && !(r.ok && r.value == itemStreamed)) {
      takeBack(itemMark);
      itemStreamed = nullptr;
      if (r.ok) r = read();
    }
    bodyStreamed = itemStreamed != nullptr;
    itemMark = outerMark;
    itemStreamed = outerStreamed;
    return r;
  }

 protected:
  ~DocumentStream() = default;
};

}  // namespace morvane
