// The failure memo: where readers and item loops failed, by place, state and
// reader, so that text an unclosed opener leaves is not read again for every
// alternative and every enclosing loop that falls back past it.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "combinators/element_memory.hpp"
#include "combinators/end_texts.hpp"
#include "combinators/input.hpp"
#include "combinators/memo_kind.hpp"
#include "combinators/parse_error.hpp"
#include "combinators/record_count.hpp"
#include "combinators/reply.hpp"
#include "model/arena.hpp"
#include "model/text.hpp"

namespace morvane {

/// What every item loop of one kind and tag shares: its item reader (loops
/// that share one share their records), its own end texts (0 when unknown;
/// then only the records of loops of the same kind and tag tell that it
/// fails), and the number that names loops of that kind and tag in the records.
struct LoopFacts {
  MemoKind reader;
  std::uint64_t ownEnd;
  std::uint64_t maker;
};
LoopFacts loopFactsOf(const LoopKind& loop, TextView tag, const EndTexts& ends);

/// The hash of a long tag (see kLongTag), by its characters alone: the sum
/// of each character times a power of a fixed base (the first character's
/// power 0) modulo 2^61 - 1, so that the hash of a text follows in one step
/// from that of the text without its first character.
std::uint64_t longTagHash(TextView tag);

/// The facts of the last loop of each kind with a short tag: most loops of
/// one kind run with the same tag (none, or a formula's closer) again and
/// again, and the tag's hash is then not made again. The end texts are the
/// same for every loop of one conversion. For long tags, the hashes of the
/// texts that end where the last one ended: the names of many environments
/// opened before one far "}" all run to it, and each would otherwise be
/// hashed whole. The hashes are known by where the texts end, so a long tag
/// must lie where its characters stay until forget() is told (in the
/// document or the conversion's arena), not in a temporary string.
class LoopFactsCache {
 public:
  /// The facts of `loop` with `tag`; `elements` tells whether the memory of
  /// a long tag whose hashes are kept is still handed out.
  LoopFacts of(const LoopKind& loop, TextView tag, const EndTexts& ends, const ElementMemory& elements) {
    Entry& e = entries_[loop.kind.id];
    if (e.size == tag.size() && std::equal(tag.begin(), tag.end(), e.tag)) return e.facts;
    if (tag.size() >= kLongTag) return longTagFacts(loop, tag, ends, elements);
    const LoopFacts facts = loopFactsOf(loop, tag, ends);
    if (tag.size() <= kMaxTag) {
      e.facts = facts;
      e.size = static_cast<std::uint32_t>(tag.size());
      std::copy(tag.begin(), tag.end(), e.tag);
    }
    return facts;
  }

 private:
  LoopFacts longTagFacts(const LoopKind& loop, TextView tag, const EndTexts& ends, const ElementMemory& elements);
  static constexpr std::size_t kMaxTag = 15;
  struct Entry {
    LoopFacts facts{};
    std::uint32_t size = UINT32_MAX;  // none yet
    char32_t tag[kMaxTag]{};
  };
  std::array<Entry, kMemoKindCount> entries_{};
  // The hashes (longTagHash) of the texts of 0, 1, 2, ... characters that end
  // at suffixEnd_, in memory handed out while suffixElement_ was the innermost
  // element: once that memory is given back, other characters can come to lie
  // there, and the hashes are made again.
  const char32_t* suffixEnd_ = nullptr;
  std::uint64_t suffixElement_ = 0;
  std::vector<std::uint64_t> suffixHashes_;
};

/// A stack of small values that grows and never gives its storage back:
/// pushed and popped before and after nearly every item of a loop, it costs
/// no allocation once grown, and a push no call. It grows by chunks of a
/// fixed size, each allocated when first reached: a stack as long as a
/// streamed book's body loop makes it is never copied, and its memory is
/// touched once, as it fills.
template <class T>
class ValueStack {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  ValueStack() = default;
  ValueStack(const ValueStack&) = delete;
  ValueStack& operator=(const ValueStack&) = delete;
  ~ValueStack() {
    for (T* chunk : chunks_) std::allocator<T>().deallocate(chunk, kChunk);
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& back() { return top_[-1]; }
  T& operator[](std::size_t i) { return chunks_[i / kChunk][i % kChunk]; }
  const T& operator[](std::size_t i) const { return chunks_[i / kChunk][i % kChunk]; }
  [[gnu::always_inline]] void push_back(const T& value) {
    if (top_ == chunkEnd_) nextChunk();
    std::construct_at(top_++, value);
    ++size_;
  }
  /// Drops the values from `size` on (never more than are there).
  void shrinkTo(std::size_t size) {
    if (size == size_) return;
    size_ = size;
    if (size == 0) {
      top_ = chunkEnd_ = nullptr;
      return;
    }
    // The top of a full chunk stays at its end: the next push takes the next chunk.
    T* chunk = chunks_[(size - 1) / kChunk];
    top_ = chunk + ((size - 1) % kChunk + 1);
    chunkEnd_ = chunk + kChunk;
  }

 private:
  // About 4 KB a chunk (a power of two values, so that an index splits by shifts).
  static constexpr std::size_t kChunk = std::bit_floor(std::max<std::size_t>(4096 / sizeof(T), 1));
  // Only when the top reaches the end of its chunk, so size_ is a multiple of kChunk.
  void nextChunk() {
    const std::size_t chunk = size_ / kChunk;
    if (chunk == chunks_.size()) chunks_.push_back(std::allocator<T>().allocate(kChunk));
    top_ = chunks_[chunk];
    chunkEnd_ = top_ + kChunk;
  }
  std::vector<T*> chunks_;
  T* top_ = nullptr;       // past the last value, in its chunk
  T* chunkEnd_ = nullptr;  // the end of top_'s chunk
  std::size_t size_ = 0;
};

/// Whether the place at `offset` in `segment` lies behind `reading`, where
/// reading goes on. Reading never goes back in a document text: a place whose
/// next document character lies before the one read next is never read again.
bool liesBehind(const void* segment, std::uint32_t offset, const DocumentAnchor& reading);

/// One place an item loop passed, remembered for the records of its failure:
/// the end texts met at it and at the places after it up to the next one kept.
/// The place is kept without its position, which no record keys by.
struct LoopPlace {
  LoopPlace(const Cursor& at, std::uint64_t ends, bool consumedFrom)
      : segment(at.input.segment()),
        offset(at.input.offset()),
        consumed(consumedFrom),
        state(at.state),
        endTexts(ends) {}
  const Segment* segment;  // the place's segment and offset (Input::segment, Input::offset)
  std::uint32_t offset;
  bool consumed;  // whether an item is read from here on (false where the loop's item failed)
  // False once the memory of the place is given back while the loop runs
  // (see Env::endElement): nothing is recorded there.
  bool live = true;
  TexState state;
  std::uint64_t endTexts;
};

class FailureMemo {
 public:
  /// `errors` tells whether errors are recorded. Only then does a failure
  /// depend on where it was read (its error names the position); otherwise it
  /// depends on the remaining text and the state alone, and the position is no
  /// part of the key: document text read after an expansion is remembered
  /// alike however far the inserted text moved its columns.
  /// `listed`, where given, counts the failures and loop records listed.
  explicit FailureMemo(const ErrorArena& errors, RecordCount* listed = nullptr) : errors_(errors), listed_(listed) {}

  struct Failure {
    ParseError error;
    bool consumed;
  };
  /// The recorded failure of `reader` at `at`, or nullptr. `tag` tells apart
  /// runs of one reader that depend on a text as well (an environment's name).
  const Failure* find(MemoKind reader, const Cursor& at, TextView tag = {}) const {
    // Asked before every item of a loop: mostly decided by the bit of the place.
    if (failures_.empty()) return nullptr;
    const std::size_t bit = placeBit(at);
    if ((places_[bit / 64] & (std::uint64_t{1} << (bit % 64))) == 0) return nullptr;
    return findRecorded(reader, at, tag);
  }
  void record(MemoKind reader, const Cursor& at, const ParseError& error, bool consumed, TextView tag = {});

  /// The failures recorded while logging is on are listed, for Env::endElement.
  void setLogging(bool on) {
    logging_ = on;
    if (!on) {
      log_.clear();
      loopLog_.clear();
    }
  }
  /// Where the lists stand: the failures, then the loop records.
  struct LogMark {
    std::size_t failures = 0;
    std::size_t loops = 0;
  };
  LogMark logSize() const { return {log_.size(), loopLog_.size()}; }
  /// Where the lists stood when the count of records listed (see the
  /// constructor) stood at `count`, as long as logging stayed on since.
  LogMark logBy(std::uint64_t count) const { return {listedBy(log_, count), listedBy(loopLog_, count)}; }
  /// Whether every failure listed from `from` on can be dropped or kept when
  /// the memory after `mark` is given back: none at a place that lives on is
  /// tagged with a text allocated since.
  bool logReleasable(const Arena& arena, const Arena::Mark& mark, const LogMark& from) const;
  /// Forgets the failures listed from `from` on that name an input or a state
  /// allocated after `mark`: once that memory is given back nothing can reach
  /// them again. Their keys, by the segment's id and the tables' version
  /// numbers, can name no new text: they are forgotten to save memory, and
  /// so that no segment in that memory is kept for the checks of a later
  /// release. Those that only their segment ties to that memory, at places that
  /// reading from `next` on can come to again, are kept instead on a copy
  /// of the segment (SegmentTable::keep, with `oldest`): text put in front of
  /// the input again, by a reading after this one, finds them. An opener
  /// that a macro or an environment leaves unclosed would otherwise be read
  /// up to the end of the input again at each of its uses.
  void forgetLogged(const Arena& arena, const Arena::Mark& mark, const LogMark& from, const Input& next,
                    SegmentTable& segments, const Arena::Mark& oldest) {
    // Asked at every element's end: most elements list nothing.
    if (from.loops == loopLog_.size() && from.failures == log_.size()) return;
    forgetLoggedSlowly(arena, mark, from, next, segments, oldest);
  }

  /// What an item reader met when read, with no end test, from one place and
  /// state: the end texts that came up at its item boundaries up to where the
  /// reading stopped (the end of the input), and the loops (by kind and tag)
  /// known to have read on from there to that stop without meeting their end.
  struct LoopFailure {
    static constexpr std::size_t kLoops = 4;
    std::uint64_t endTexts;
    std::uint64_t failed[kLoops];  // 0 for none; the latest replaces the oldest
    bool consumed;                 // whether an item is read from the place on
    bool hasFailed(std::uint64_t loop) const {
      for (std::uint64_t f : failed)
        if (f == loop) return true;
      return false;
    }
    void addFailed(std::uint64_t loop) {
      if (hasFailed(loop)) return;
      for (std::size_t i = kLoops - 1; i > 0; --i) failed[i] = failed[i - 1];
      failed[0] = loop;
    }
  };
  /// The record of item reader `reader` (see LoopKind) at `at`, or
  /// kNoRecord. A record's number stays until Env::endElement drops records.
  static constexpr std::uint32_t kNoRecord = UINT32_MAX;
  [[gnu::always_inline]] std::uint32_t findLoop(MemoKind reader, const Cursor& at) const {
    if (liveLoops_ == 0) return kNoRecord;
    const std::size_t bit = placeBit(at);
    if ((places_[bit / 64] & (std::uint64_t{1} << (bit % 64))) == 0) return kNoRecord;
    return findLoopRecorded(LoopKey{at.input.segmentId(), at.input.offset(), reader, at.state.macroState.version(),
                                    at.state.environmentState.version()});
  }
  const LoopFailure& loopRecord(std::uint32_t record) const { return loops_[record].failure; }
  /// Notes that the loop `loop` read on from the record's place without meeting its end.
  void addLoopFailed(std::uint32_t record, std::uint64_t loop) {
    if (record != kNoRecord) loops_[record].failure.addFailed(loop);
  }
  /// Records `failure` at `at` unless a record is there already.
  void recordLoop(MemoKind reader, const Cursor& at, const LoopFailure& failure) {
    recordLoop(reader, at.input.segment(), at.input.offset(), at.state, failure);
  }
  /// recordLoop at the place `offset` in `segment` with `state`.
  void recordLoop(MemoKind reader, const Segment* segment, std::uint32_t offset, const TexState& state,
                  const LoopFailure& failure);
  /// Counts the item boundaries the remembered loops pass, at every depth.
  void passBoundary() { ++boundaries_; }
  /// passBoundary `n` times: for the readers that stand for a loop and pass its boundaries at once.
  void passBoundaries(std::uint64_t n) { boundaries_ += n; }
  std::uint64_t boundariesPassed() const { return boundaries_; }
  /// The number of loop records kept.
  std::size_t loopRecords() const { return liveLoops_; }
  /// Drops, once the records have grown enough since the last time, those
  /// at places that no input from `next` on can reach: places before the
  /// next document character in the same document text, and inserted text
  /// that leads back to such places. Only while no failures are listed (the
  /// numbers of the records change); the numbers that running loops hold in
  /// `passed` are changed too (kNoRecord for a record dropped).
  void dropUnreachable(const Input& next, ValueStack<std::uint32_t>& passed) {
    // Asked after every element: mostly too few records yet.
    if (loops_.size() < dropAt_ || logging_ || !loopLog_.empty()) return;
    dropUnreachableSlowly(next, passed);
  }

  /// Runs `reader` at `at` unless it is known to fail there; records a failure.
  template <class T, class F>
  Reply<T> run(MemoKind key, const Cursor& at, F&& reader) {
    if (const Failure* known = find(key, at)) return fail<T>(known->error, known->consumed);
    // The reading's reply is made in the caller's place.
    return [&] {
      Reply<T> r = reader();
      if (!r.ok) record(key, at, r.error, r.consumed);
      return r;
    }();
  }

 private:
  // The keys name the segment by its id and the tables by their version
  // numbers, which no later text or version takes: a record is never found
  // for new text or a new table in memory given back.
  struct Key {
    std::uint64_t segment;
    std::uint32_t offset;
    Point point;
    std::uint64_t macros;
    std::uint64_t environments;
    MemoKind reader;
    TextView tag;  // arena or static text, alive for the conversion
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  Key keyOf(MemoKind reader, const Cursor& at, TextView tag) const;
  const Failure* findRecorded(MemoKind reader, const Cursor& at, TextView tag) const;
  struct LoopKey {
    std::uint64_t segment;
    std::uint32_t offset;
    MemoKind reader;
    std::uint64_t macros;
    std::uint64_t environments;
    bool operator==(const LoopKey&) const = default;
  };
  static std::size_t hashOf(const LoopKey& k);
  std::uint32_t findLoopRecorded(const LoopKey& key) const;
  // One flat table: the records in the order made, and open-addressed slots
  // holding a record's number plus one (0 for an empty slot).
  struct LoopRecord {
    LoopKey key;
    LoopFailure failure;
    bool live;               // false once forgotten; dropped with the next rebuild
    const Segment* segment;  // the key's segment, while live: where its place is read on from
  };
  // What a release asks of a record listed: where its segment and tables lie.
  struct Memory {
    const Segment* segment;
    const void* macros;
    const void* environments;
    static Memory of(const Segment* segment, const TexState& state) {
      return {segment, state.macroState.identity(), state.environmentState.identity()};
    }
    static Memory of(const Cursor& at) { return of(at.input.segment(), at.state); }
  };
  struct LoggedFailure {
    const Key* key;
    Memory memory;
    std::uint64_t listed;  // the record's number (countRecord)
  };
  struct LoggedLoop {
    std::uint32_t record;
    Memory memory;
    std::uint64_t listed;
  };
  void dropUnreachableSlowly(const Input& next, ValueStack<std::uint32_t>& passed);
  void forgetLoggedSlowly(const Arena& arena, const Arena::Mark& mark, const LogMark& from, const Input& next,
                          SegmentTable& segments, const Arena::Mark& oldest);
  void insertSlot(std::uint32_t record);
  void rebuildSlots(std::size_t size);
  void markPlace(const Cursor& at) { markPlace(at.input.segmentId(), at.input.offset()); }
  void markPlace(std::uint64_t segment, std::uint32_t offset);
  void setPlace(std::size_t bit) { places_[bit / 64] |= std::uint64_t{1} << (bit % 64); }
  void widenPlaces();
  // A bit per hashed input place where some failure was recorded: most
  // lookups are at places where none was, and end here without hashing a key.
  // The bits start few (most documents record few failures, and the bits are
  // cleared memory of their own) and grow with the places marked, each
  // widening marking the places of the records kept.
  static constexpr unsigned kFirstPlaceBits = 14;
  static constexpr unsigned kMostPlaceBits = 20;
  std::size_t placeBit(std::uint64_t segment, std::uint32_t offset) const {
    const std::uint64_t h = (segment * 0x9E3779B97F4A7C15ULL) ^ (offset * 0xC2B2AE3D27D4EB4FULL);
    return static_cast<std::size_t>((h * 0xD6E8FEB86659FD93ULL) >> (64 - placeBits_));
  }
  std::size_t placeBit(const Cursor& at) const { return placeBit(at.input.segmentId(), at.input.offset()); }
  const ErrorArena& errors_;
  RecordCount* listed_;
  std::vector<std::uint64_t> places_;
  unsigned placeBits_ = kFirstPlaceBits;
  std::size_t marked_ = 0;  // places marked since the bits were last laid out
  std::unordered_map<Key, Failure, KeyHash> failures_;
  std::vector<LoopRecord> loops_;
  std::vector<std::uint32_t> loopSlots_;
  std::size_t liveLoops_ = 0;
  std::size_t movedLoops_ = 0;  // slots taken by records moved to another key since the slots were made
  std::size_t dropAt_ = 4096;   // the number of records at which the next drop is tried
  bool logging_ = false;
  std::vector<LoggedFailure> log_;
  std::vector<LoggedLoop> loopLog_;
  std::uint64_t boundaries_ = 0;
};

}  // namespace morvane
