// Memos of readings that succeeded: readings by reader, place and state, the
// groups a failed reading of a command read, and the items of the last long
// parameter text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "combinators/document_stream.hpp"
#include "combinators/element_memory.hpp"
#include "combinators/failure_memo.hpp"
#include "combinators/input.hpp"
#include "combinators/record_count.hpp"
#include "combinators/reply.hpp"
#include "model/arena.hpp"
#include "model/tex.hpp"
#include "model/tex_state.hpp"

namespace morvane {

/// Readings that succeeded, by the reader, the place where they began and
/// the state: a reader that keeps only readings whose outcome depends on
/// nothing else takes, when it comes to the same place again, what it read
/// there the first time. A place is a text, by its id (a segment's, or a
/// noted text's, whose places are offsets in its region), and an offset in
/// it, with whatever else the reader's outcome depends on: the position where
/// its nodes hold positions, a few bits of its own. What a record holds is
/// the reader's own, in the arena: it is taken only while the element it
/// was kept in has its memory (see ElementMemory).
class ReadingMemo {
 public:
  /// `kept`, where given, counts the readings kept.
  explicit ReadingMemo(const ElementMemory& elements, RecordCount* kept = nullptr) : elements_(elements), kept_(kept) {}
  struct Place {
    std::uint64_t text;  // the id (newTextId)
    std::uint32_t offset = 0;
    Point point{};
    std::uint8_t bits = 0;
    bool operator==(const Place&) const = default;
  };
  /// What `reader` read at `at` in `state`, or nullptr.
  const void* find(MemoKind reader, const Place& at, const TexState& state) const {
    if (readings_.empty()) return nullptr;
    const auto it = readings_.find(Key{at, state.macroState.version(), state.environmentState.version(), reader});
    return it == readings_.end() || !elements_.lives(it->second.element) ? nullptr : it->second.reading;
  }
  /// Keeps `reading` for `reader` at `at` in `state` (an earlier one stays
  /// while its memory does).
  void record(MemoKind reader, const Place& at, const TexState& state, const void* reading);
  /// How many readings were kept so far.
  std::size_t size() const { return log_.size(); }
  /// size() when the count of records (see the constructor) stood at `count`.
  std::size_t sizeBy(std::uint64_t count) const { return listedBy(log_, count); }
  /// Forgets the readings kept after the first `size`: only to save memory,
  /// as a reading kept in an element given back is not taken anyway.
  void truncate(std::size_t size) {
    if (log_.size() > size) forgetSince(size);
  }
  const ElementMemory& elements() const { return elements_; }

 private:
  struct Key {
    Place at;
    std::uint64_t macros;  // the tables' versions
    std::uint64_t environments;
    MemoKind reader;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  struct Kept {
    const void* reading;
    std::uint64_t element;  // the innermost element when it was kept
  };
  void forgetSince(std::size_t size);
  struct Listed {
    Key key;
    std::uint64_t listed;  // its number (countRecord)
  };
  std::unordered_map<Key, Kept, KeyHash> readings_;
  std::vector<Listed> log_;
  const ElementMemory& elements_;
  RecordCount* kept_;
};

/// Groups that a reading of a command read whole before it failed: a level
/// of the command chain, or a macro call's reading of its arguments. What is
/// tried after it reads the same groups from the same places again (a
/// colour command whose text group is missing falls back to a reading of its
/// groups as generic arguments; a macro call whose delimiter never comes, to
/// a reading of its groups as text), so that a command nested in the first
/// group of another would be read twice for each command around it. The
/// groups are logged while such a reading runs, and kept in the reading memo
/// when it fails. Only readings that rewrote no input and took no offer of
/// the document stream are logged: reading such a group again gives the same
/// reply and changes nothing else, as long as it comes no deeper than it
/// first came (the nesting stop) and the stream makes the same offers (see
/// DocumentStream).
class ArgumentMemo {
 public:
  ArgumentMemo(ReadingMemo& readings, Arena& arena) : readings_(readings), arena_(arena) {}
  /// One reading whose groups a failure hands on. `followed`: other readings
  /// may come after it if it fails; only then are the groups it reads logged.
  class Reading {
   public:
    Reading(ArgumentMemo& memo, bool followed)
        : memo_(memo), mark_(memo.log_.size()), before_(std::exchange(memo.logging_, followed)) {}
    ~Reading() { memo_.logging_ = before_; }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;
    /// The reading read its command: the groups it read are in its node.
    void succeeded() { memo_.dropSince(mark_); }
    /// The reading failed: what comes after it may read its groups again.
    void failed() {
      if (mark_ < memo_.log_.size()) memo_.keepLogged(mark_);
    }

   private:
    ArgumentMemo& memo_;
    std::size_t mark_;
    bool before_;
  };
  /// Whether the innermost reading may be followed by others: its groups are logged.
  bool logging() const { return logging_; }
  /// Whether groups are logged or readings kept: otherwise nothing is asked.
  bool inUse() const { return logging_ || readings_.size() != 0; }
  /// The offers of the document stream `stream` (or nullptr) open now.
  static std::uint8_t offersOf(const DocumentStream* stream) { return stream ? stream->offers() : 0; }
  /// Logs the reply of group reader `reader` read at `at` at nesting depth
  /// `depth`, with the stream's `offers` open before and after it.
  void log(MemoKind reader, const Cursor& at, std::uint8_t offers, const Reply<const Tex*>& reply,
           std::uint32_t depth) {
    log_.push_back(Logged{reader, at, offers, reply, depth, readings_.elements().innermost()});
  }
  /// The reply kept for group reader `reader` at `at` with the stream's
  /// `offers` open, read there at no more than `depth`, or nullptr.
  const Reply<const Tex*>* find(MemoKind reader, const Cursor& at, std::uint8_t offers, std::uint32_t depth) const {
    const auto* kept = static_cast<const Kept*>(readings_.find(reader, placeOf(at, offers), at.state));
    return kept && depth <= kept->depth ? &kept->reply : nullptr;
  }
  /// Forgets the groups logged: only to save memory, as a group logged in an
  /// element given back is not kept anyway.
  void clearLog() {
    if (!log_.empty()) log_.clear();
  }

 private:
  struct Logged {
    MemoKind reader;
    Cursor at;
    std::uint8_t offers;
    Reply<const Tex*> reply;
    std::uint32_t depth;
    std::uint64_t element;  // the innermost element when it was logged
  };
  struct Kept {
    Reply<const Tex*> reply;
    std::uint32_t depth;
  };
  static ReadingMemo::Place placeOf(const Cursor& at, std::uint8_t offers) {
    return ReadingMemo::Place{at.input.segmentId(), at.input.offset(), at.point(), offers};
  }
  void dropSince(std::size_t mark) {
    if (mark < log_.size()) log_.resize(mark);
  }
  void keepLogged(std::size_t mark);
  ReadingMemo& readings_;
  Arena& arena_;
  std::vector<Logged> log_;
  bool logging_ = false;
};

/// The last long run of an item loop whose items depend on the characters
/// alone, neither on the state nor on what was read before (the parameter
/// text of a definition): where each of its items began, its items, and
/// where it ended. A run of the loop from one of those places (a later
/// definition inside the same text) reads the rest of the same items up to
/// the same end, and takes them from here: each of many definitions without
/// a body before one far "{" would otherwise read everything up to it. The
/// memory of the items lives on while they are kept (see Env::endElement).
class TextLoopRun {
 public:
  /// Runs of fewer items are cheap to read again, and are not kept.
  static constexpr std::size_t kLongRun = 32;
  /// The places where the items of the run being read begin, in order.
  std::vector<Input>& starts() { return starts_; }
  /// Keeps the run whose items began at starts() and ended at `end`, when
  /// long, with a verdict of the loop's caller on the items from each start
  /// on, to be asked for again with `verdict`.
  void keep(NodeList items, const Input& end, std::vector<bool> verdicts);
  /// The verdict kept for `items` when they are the rest of the run kept
  /// from one of its starts on; otherwise `walk()`.
  template <class F>
  bool verdict(NodeList items, F&& walk) const {
    if (!items.empty() && items.end() == items_.end() && items.begin() >= items_.begin())
      return verdicts_[static_cast<std::size_t>(items.begin() - items_.begin())];
    return walk();
  }
  struct Rest {
    NodeList items;
    Input end;
  };
  /// The rest of the run kept from `at` on, when an item of it began there.
  bool rest(const Input& at, Rest& out) const {
    if (places_.empty()) return false;
    return restSlowly(at, out);
  }
  /// Whether the items kept lie in memory handed out after `mark`.
  bool keepsSince(const Arena& arena, const Arena::Mark& mark) const {
    return !items_.empty() && arena.allocatedSince(mark, items_.begin());
  }

 private:
  struct Place {
    std::uint64_t segment;  // the segment's id
    std::uint32_t offset;
    bool operator==(const Place&) const = default;
  };
  struct PlaceHash {
    std::size_t operator()(const Place& p) const;
  };
  bool restSlowly(const Input& at, Rest& out) const;
  std::vector<Input> starts_;
  // The places of the run kept, with the index of the item that begins there.
  std::unordered_map<Place, std::uint32_t, PlaceHash> places_;
  std::vector<Point> points_;  // the position at each item's start
  std::vector<bool> verdicts_;
  NodeList items_;
  Input end_;
};

}  // namespace morvane
