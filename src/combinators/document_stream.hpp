// DocumentStream: which bodies are read as a stream, their items handed to a
// BodySink one by one as they are read. The body of the "document"
// environment is most of a document; held as one list of nodes until its end
// marker is found, it would make the peak memory of a conversion a multiple
// of the document's size. Its items go to the sink instead, and the plain
// letters, digits and symbols (most of them) without building their nodes.
//
// An environment that is an item of such a body, or an element of the
// document, and whose text is its blank and what its items print (a
// multi-column environment, for one, may hold the whole rest of a document)
// has its body streamed too, when the sink can take it item by item.
//
// What is streamed is only a guess until the environment ends: when its body
// or end marker fails, or when the element read is not the environment itself
// (some enclosing reader fell back past it or holds it), the sink is taken
// back and the element is read the ordinary way.
//
// The stream makes offers, and the readers take them: the element being read
// may have the document body streamed (once per element: the first
// "document" environment met takes it); the item of a streamed body being
// read, or the element, may have its own body streamed (once per item: the
// first environment met takes it, and only one that begins where the item
// does).
#pragma once

#include <cstdint>
#include <utility>

#include "combinators/body_sink.hpp"
#include "model/tex.hpp"

namespace morvane {

class DocumentStream {
 public:
  using Mark = BodySink::Mark;

  explicit DocumentStream(BodySink& sink) : sink_(sink) {}
  DocumentStream(const DocumentStream&) = delete;
  DocumentStream& operator=(const DocumentStream&) = delete;

  /// Where the items of a streamed body go.
  BodySink& sink() const { return sink_; }

  /// The offers open now, as bits: a reading made with other offers open may
  /// take others, and reads otherwise.
  std::uint8_t offers() const { return static_cast<std::uint8_t>(open_ | itemOpen_ << 1); }

  /// How an element of the document came: read whole, its node for the sink
  /// to take (`Whole`); streamed, the document's body or its own (`Streamed`);
  /// or holding a streamed document body that it does not consist of, to be
  /// taken back and read again the ordinary way (`NotItsBody`).
  enum class Element : std::uint8_t { Whole, Streamed, NotItsBody };

  /// Reads, by `read`, an element of the document that starts at `start`,
  /// with both offers open for it; says in `how` how it came (when read).
  template <class F>
  auto readElement(Point start, F&& read, Element& how) {
    open_ = true;
    streamed_ = nullptr;
    bool ownBody = false;
    auto r = readItem(start, read, ownBody);
    open_ = false;
    if (streamed_ != nullptr)
      how = r.ok && r.value == streamed_ ? Element::Streamed : Element::NotItsBody;
    else
      how = ownBody ? Element::Streamed : Element::Whole;
    return r;
  }

  /// Reads, by `read`, an item of a streamed body (or an element of the
  /// document) that starts at `start`, offering it to stream its own body.
  /// When the item turns out not to be the environment that streamed its body
  /// (some reader around it fell back past it or holds it), what it streamed
  /// is taken back and the item is read again the ordinary way. `bodyStreamed`:
  /// the item is the environment whose body was streamed, in the sink by now.
  /// The bodies nest: what an environment that took an offer keeps here for
  /// its own check is kept across the offers it makes to its items.
  template <class F>
  auto readItem(Point start, F&& read, bool& bodyStreamed) {
    const Mark outerMark = itemMark_;
    const Tex* const outerStreamed = itemStreamed_;
    itemOpen_ = true;
    itemStart_ = start;
    itemStreamed_ = nullptr;
    auto r = read();
    itemOpen_ = false;
    if (itemStreamed_ != nullptr && !(r.ok && r.value == itemStreamed_)) {
      sink_.takeBack(itemMark_);
      itemStreamed_ = nullptr;
      if (r.ok) r = read();
    }
    bodyStreamed = itemStreamed_ != nullptr;
    itemMark_ = outerMark;
    itemStreamed_ = outerStreamed;
    return r;
  }

  /// Takes the offer of the item being read, for an environment that begins
  /// at `start`: whether it was open and the item begins there. The first
  /// environment met takes it, whether it can stream its body or not.
  bool takeItemOffer(Point start) { return std::exchange(itemOpen_, false) && start == itemStart_; }

  /// Begins the document body (`blank`: the blank before its opening marker)
  /// when the element's offer is open, and takes it; `start`: where the sink
  /// stood before it.
  bool beginDocumentBody(Text blank, Mark& start) {
    if (!open_) return false;
    open_ = false;
    start = sink_.mark();
    sink_.beginDocumentBody(blank);
    return true;
  }
  /// Begins the body of environment `name`, which took the item's offer, when
  /// the sink can take it item by item; `start`: where the sink stood before it.
  bool beginItemBody(TextView name, Text blank, Mark& start) {
    start = sink_.mark();
    itemMark_ = start;
    return sink_.beginBody(name, blank);
  }
  /// Ends the body begun, `node` being the environment read whole (its
  /// contents left empty).
  void endDocumentBody(const Tex* node) {
    sink_.endDocumentBody();
    streamed_ = node;
  }
  void endItemBody(const Tex* node) {
    sink_.endBody();
    itemStreamed_ = node;
  }
  /// Takes the sink back to `mark`: the body begun there comes to nothing.
  void takeBack(const Mark& mark) { sink_.takeBack(mark); }

 private:
  BodySink& sink_;
  // The element's offer of the document body, and the "document" environment
  // node whose body was streamed, or nullptr.
  bool open_ = false;
  const Tex* streamed_ = nullptr;
  // The item's offer, where the item begins, and the environment node whose
  // body was streamed, or nullptr.
  bool itemOpen_ = false;
  Point itemStart_;
  const Tex* itemStreamed_ = nullptr;
  // Where the sink stood when the environment that took the item's offer
  // began: nothing of the item goes to the sink before it, so taking it back
  // there takes back what the item streamed.
  Mark itemMark_;
};

}  // namespace morvane
