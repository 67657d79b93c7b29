// Env: the resources of one conversion that every reader shares: the arena for
// nodes and texts, the error arena, the nesting counter, the failure memo and
// the counters of inserted text. None of it is part of the parser state, so
// backtracking does not restore it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "combinators/document_stream.hpp"
#include "combinators/grammar.hpp"
#include "combinators/joints.hpp"
#include "combinators/parse_error.hpp"
#include "combinators/reply.hpp"
#include "combinators/text_index.hpp"
#include "model/arena.hpp"
#include "model/command_names.hpp"
#include "model/fatal_messages.hpp"
#include "morvane/morvane.hpp"

namespace morvane {

/// Readers whose failures are remembered (an unclosed group would otherwise be
/// re-read once for every enclosing alternative that falls back past it).
enum class MemoReader : std::uint8_t {
  GroupArgTex, GroupArgMath, OptionalArgTex, GroupItemTex, GroupItemMath, GroupItemDef,
  BracedGroup, GroupContentsGroup, PlainEnvironment, UserEnvironment,
  // The item loops of those readers, by the position a loop has reached.
  BraceItemsTex, BraceItemsMath, BracketItemsTex, EnvironmentItemsTex, EnvironmentItemsMath,
  FormulaItems, MathEnvironmentItems,
  // The item loops of the macro readers' groups: argument items, and group contents.
  ArgumentItemsTex, ArgumentItemsMath, ArgumentItemsDef, ContentsItemsTex, ContentsItemsMath, ContentsItemsDef,
  // The item loops of a macro call's optional argument and delimited arguments,
  // and of a definition's body.
  OptionalItemsTex, OptionalItemsMath, OptionalItemsDef, DelimitedItems, DefinitionBodyItems,
  // The item readers that loops of different kinds share, each with its mode:
  // the element parser, and the macro readers' argument items.
  ElementsTex, ElementsMath, ArgumentsTex, ArgumentsMath, ArgumentsDef,
  // The conditionals that read their body as elements up to "\fi", run from
  // the place after the command name, and the item loop they share.
  IfcaseTex, IfcaseMath, IffalseTex, IffalseMath, IfnumTex, IfnumMath, IfmmodeTex, IfmmodeMath, IfxTex, IfxMath,
  FiBodyItemsTex, FiBodyItemsMath,
  // The item loops of \iftrue: the part up to an "\else", and the body up to "\fi".
  IftrueOptionalItemsTex, IftrueOptionalItemsMath, IftrueItemsTex, IftrueItemsMath,
  Count
};

/// The item reader (with its mode) with which the item loop `loop` reads its
/// items. Loops that share one pass the same places from the same place and
/// state, whatever ends them: the records of one serve all.
MemoReader itemReaderOf(MemoReader loop);

/// The end texts that can come up at an item boundary, as bits: "}", "]",
/// "$" (and "$$"), the closers "\]" and "\)", the words \fi, \else and
/// \or, and the names of "\end{...}" markers, hashed. A bit is set wherever
/// an end test that looks for that text (after blanks) could match, and
/// perhaps elsewhere too: a clear bit says for sure that the text is absent.
namespace endtexts {
inline constexpr std::uint64_t kBrace = 1, kBracket = 2, kDollar = 4, kDisplayClose = 8, kInlineClose = 16,
                               kFi = 32, kElse = 64, kOr = 128;
inline constexpr std::uint64_t kNames = ~std::uint64_t{0xFF};  // the bits of "\end{...}" names
/// The bit of "\end{name}".
std::uint64_t endName(TextView name);
/// The end texts that can begin at `in`, after blanks.
std::uint64_t atSlowly(const Input& in);
/// The ASCII characters after '$' that begin no end text and no blank, as bits.
inline constexpr std::uint64_t kQuietBits[2] = {
    ~std::uint64_t{0} << 37 & ~(std::uint64_t{1} << U'%'),
    ~std::uint64_t{0} & ~(std::uint64_t{1} << (U'\\' - 64)) & ~(std::uint64_t{1} << (U']' - 64)) &
        ~(std::uint64_t{1} << (U'}' - 64)) & ~(std::uint64_t{1} << (U'~' - 64))};
/// Whether `c` begins no end text and no blank.
inline bool beginsNoEndText(char32_t c) { return c < 128 && (kQuietBits[c >> 6] >> (c & 63) & 1) != 0; }
inline std::uint64_t at(const Input& in) {
  // Most places start with a letter or another character that begins no end
  // text and no blank (or with one space before one: see atSlowly).
  if (in.atEnd() || beginsNoEndText(in.peek())) return 0;
  return atSlowly(in);
}
/// The end texts `text` (an end marker as written, such as "\]") can match.
std::uint64_t of(TextView text);
}  // namespace endtexts

/// The end texts that end the item loop `loop` with `tag` (0 when unknown;
/// then only the records of loops of the same kind and tag tell that it fails).
std::uint64_t loopEndTexts(MemoReader loop, TextView tag);

/// What every item loop of one kind and tag shares: its item reader (see
/// itemReaderOf), its end texts (see loopEndTexts), and the number that
/// names loops of that kind and tag in the records.
struct LoopFacts {
  MemoReader reader;
  std::uint64_t ownEnd;
  std::uint64_t maker;
};
LoopFacts loopFactsOf(MemoReader loop, TextView tag);

/// The facts of the last loop of each kind with a short tag: most loops of
/// one kind run with the same tag (none, or a formula's closer) again and
/// again, and the tag's hash is then not made again.
class LoopFactsCache {
 public:
  LoopFacts of(MemoReader loop, TextView tag) {
    Entry& e = entries_[static_cast<std::size_t>(loop)];
    if (e.size == tag.size() && std::equal(tag.begin(), tag.end(), e.tag)) return e.facts;
    const LoopFacts facts = loopFactsOf(loop, tag);
    if (tag.size() <= kMaxTag) {
      e.facts = facts;
      e.size = static_cast<std::uint32_t>(tag.size());
      std::copy(tag.begin(), tag.end(), e.tag);
    }
    return facts;
  }

 private:
  static constexpr std::size_t kMaxTag = 15;
  struct Entry {
    LoopFacts facts{};
    std::uint32_t size = UINT32_MAX;  // none yet
    char32_t tag[kMaxTag]{};
  };
  std::array<Entry, static_cast<std::size_t>(MemoReader::Count)> entries_{};
};

/// A stack of small values that grows and never gives its storage back:
/// pushed and popped before and after nearly every item of a loop, it costs
/// no allocation once grown, and a push no call.
template <class T>
class ValueStack {
 public:
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& back() { return items_[size_ - 1]; }
  T& operator[](std::size_t i) { return items_[i]; }
  const T& operator[](std::size_t i) const { return items_[i]; }
  [[gnu::always_inline]] void push_back(const T& value) {
    if (size_ == capacity_) grow();
    items_[size_++] = value;
  }
  /// Drops the values from `size` on (never more than are there).
  void shrinkTo(std::size_t size) { size_ = size; }

 private:
  void grow() {
    items_.resize(items_.empty() ? 64 : items_.size() * 2);
    capacity_ = items_.size();
  }
  std::vector<T> items_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;  // items_.size(), kept at hand for push_back
};

/// One place an item loop passed, remembered for the records of its failure:
/// the end texts met at it and at the places after it up to the next one kept.
struct LoopPlace {
  Cursor at;
  std::uint64_t endTexts;
  bool consumed;  // whether an item is read from here on (false where the loop's item failed)
  // False once the memory of the place is given back while the loop runs
  // (see Env::endElement): nothing is recorded there.
  bool live = true;
};

class FailureMemo {
 public:
  /// `errors` tells whether errors are recorded. Only then does a failure
  /// depend on where it was read (its error names the position); otherwise it
  /// depends on the remaining text and the state alone, and the position is no
  /// part of the key: document text read after an expansion is remembered
  /// alike however far the inserted text moved its columns.
  explicit FailureMemo(const ErrorArena& errors) : errors_(errors) {}

  struct Failure {
    ParseError error;
    bool consumed;
  };
  /// The recorded failure of `reader` at `at`, or nullptr. `tag` tells apart
  /// runs of one reader that depend on a text as well (an environment's name).
  const Failure* find(MemoReader reader, const Cursor& at, TextView tag = {}) const {
    // Asked before every item of a loop: mostly decided by the bit of the place.
    if (failures_.empty()) return nullptr;
    const std::size_t bit = placeBit(at);
    if ((places_[bit / 64] & (std::uint64_t{1} << (bit % 64))) == 0) return nullptr;
    return findRecorded(reader, at, tag);
  }
  void record(MemoReader reader, const Cursor& at, const ParseError& error, bool consumed, TextView tag = {});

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
  /// Whether every failure listed from `from` on can be dropped or kept when
  /// the memory after `mark` is given back: none at a place that lives on is
  /// tagged with a text allocated since.
  bool logReleasable(const Arena& arena, const Arena::Mark& mark, const LogMark& from) const;
  /// Forgets the failures listed from `from` on that name an input or a state
  /// allocated after `mark`: once that memory is given back nothing can reach
  /// them again, and their keys could name new text at the same address.
  /// Those that only their segment ties to that memory, at places that
  /// reading from `next` on can come to again, are kept instead on a copy
  /// of the segment (SegmentTable::keep, with `oldest`): text put in front of
  /// the input again, by a reading after this one, finds them. An opener
  /// that a macro or an environment leaves unclosed would otherwise be read
  /// up to the end of the input again at each of its uses.
  void forgetLogged(const Arena& arena, const Arena::Mark& mark, const LogMark& from, const Input& next,
                    SegmentTable& segments, const Arena::Mark& oldest);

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
  /// The record of item reader `reader` (see itemReaderOf) at `at`, or
  /// kNoRecord. A record's number stays until Env::endElement drops records.
  static constexpr std::uint32_t kNoRecord = UINT32_MAX;
  [[gnu::always_inline]] std::uint32_t findLoop(MemoReader reader, const Cursor& at) const {
    if (liveLoops_ == 0) return kNoRecord;
    const std::size_t bit = placeBit(at);
    if ((places_[bit / 64] & (std::uint64_t{1} << (bit % 64))) == 0) return kNoRecord;
    return findLoopRecorded(LoopKey{at.input.segment(), at.input.offset(), reader, at.state.macroState.identity(),
                                    at.state.environmentState.identity()});
  }
  const LoopFailure& loopRecord(std::uint32_t record) const { return loops_[record].failure; }
  /// Notes that the loop `loop` read on from the record's place without meeting its end.
  void addLoopFailed(std::uint32_t record, std::uint64_t loop) {
    if (record != kNoRecord) loops_[record].failure.addFailed(loop);
  }
  /// Records `failure` at `at` unless a record is there already.
  void recordLoop(MemoReader reader, const Cursor& at, const LoopFailure& failure);
  /// Counts the item boundaries the remembered loops pass, at every depth.
  void passBoundary() { ++boundaries_; }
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
  Reply<T> run(MemoReader key, const Cursor& at, F&& reader) {
    if (const Failure* known = find(key, at)) return fail<T>(known->error, known->consumed);
    Reply<T> r = reader();
    if (!r.ok) record(key, at, r.error, r.consumed);
    return r;
  }

 private:
  struct Key {
    const void* segment;
    std::uint32_t offset;
    Point point;
    const void* macros;
    const void* environments;
    MemoReader reader;
    TextView tag;  // arena or static text, alive for the conversion
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  Key keyOf(MemoReader reader, const Cursor& at, TextView tag) const;
  const Failure* findRecorded(MemoReader reader, const Cursor& at, TextView tag) const;
  struct LoopKey {
    const void* segment;
    std::uint32_t offset;
    MemoReader reader;
    const void* macros;
    const void* environments;
    bool operator==(const LoopKey&) const = default;
  };
  static std::size_t hashOf(const LoopKey& k);
  std::uint32_t findLoopRecorded(const LoopKey& key) const;
  // One flat table: the records in the order made, and open-addressed slots
  // holding a record's number plus one (0 for an empty slot).
  struct LoopRecord {
    LoopKey key;
    LoopFailure failure;
    bool live;  // false once forgotten; dropped with the next rebuild
  };
  void dropUnreachableSlowly(const Input& next, ValueStack<std::uint32_t>& passed);
  void insertSlot(std::uint32_t record);
  void rebuildSlots(std::size_t size);
  void markPlace(const Cursor& at) { markPlace(at.input.segment(), at.input.offset()); }
  void markPlace(const void* segment, std::uint32_t offset);
  void setPlace(std::size_t bit) { places_[bit / 64] |= std::uint64_t{1} << (bit % 64); }
  void widenPlaces();
  // A bit per hashed input place where some failure was recorded: most
  // lookups are at places where none was, and end here without hashing a key.
  // The bits start few (most documents record few failures, and the bits are
  // cleared memory of their own) and grow with the places marked, each
  // widening marking the places of the records kept.
  static constexpr unsigned kFirstPlaceBits = 14;
  static constexpr unsigned kMostPlaceBits = 20;
  std::size_t placeBit(const void* segment, std::uint32_t offset) const {
    const auto seg = reinterpret_cast<std::uintptr_t>(segment);
    const std::uint64_t h = (seg * 0x9E3779B97F4A7C15ULL) ^ (offset * 0xC2B2AE3D27D4EB4FULL);
    return static_cast<std::size_t>((h * 0xD6E8FEB86659FD93ULL) >> (64 - placeBits_));
  }
  std::size_t placeBit(const Cursor& at) const { return placeBit(at.input.segment(), at.input.offset()); }
  const ErrorArena& errors_;
  std::vector<std::uint64_t> places_;
  unsigned placeBits_ = kFirstPlaceBits;
  std::size_t marked_ = 0;  // places marked since the bits were last laid out
  std::unordered_map<Key, Failure, KeyHash> failures_;
  std::vector<LoopRecord> loops_;
  std::vector<std::uint32_t> loopSlots_;
  std::size_t liveLoops_ = 0;
  std::size_t movedLoops_ = 0;  // slots taken by records moved to another key since the slots were made
  std::size_t dropAt_ = 4096;  // the number of records at which the next drop is tried
  bool logging_ = false;
  std::vector<const Key*> log_;
  std::vector<std::uint32_t> loopLog_;
  std::uint64_t boundaries_ = 0;
};

/// Readings that succeeded, by the reader, the place where they began and
/// the state: a reader that keeps only readings whose outcome depends on
/// nothing else takes, when it comes to the same place again, what it read
/// there the first time. A place is a text (a segment, say) and an offset in
/// it, with whatever else the reader's outcome depends on: the position where
/// its nodes hold positions, a few bits of its own. What a record holds is
/// the reader's own, in the arena.
class ReadingMemo {
 public:
  struct Place {
    const void* text;
    std::uint32_t offset = 0;
    Point point{};
    std::uint8_t bits = 0;
    bool operator==(const Place&) const = default;
  };
  /// What `reader` read at `at` in `state`, or nullptr.
  const void* find(MemoReader reader, const Place& at, const TexState& state) const {
    if (readings_.empty()) return nullptr;
    const auto it = readings_.find(Key{at, state.macroState.identity(), state.environmentState.identity(), reader});
    return it == readings_.end() ? nullptr : it->second;
  }
  /// Keeps `reading` for `reader` at `at` in `state` (an earlier one stays).
  void record(MemoReader reader, const Place& at, const TexState& state, const void* reading);
  /// How many readings were kept so far.
  std::size_t size() const { return log_.size(); }
  /// Forgets the readings kept after the first `size` (their memory is given back).
  void truncate(std::size_t size) {
    if (log_.size() > size) forgetSince(size);
  }

 private:
  struct Key {
    Place at;
    const void* macros;
    const void* environments;
    MemoReader reader;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  void forgetSince(std::size_t size);
  std::unordered_map<Key, const void*, KeyHash> readings_;
  std::vector<Key> log_;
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
  static std::uint8_t offersOf(const DocumentStream* stream) {
    return stream ? static_cast<std::uint8_t>(stream->open | stream->itemOpen << 1) : 0;
  }
  /// Logs the reply of group reader `reader` read at `at` at nesting depth
  /// `depth`, with the stream's `offers` open before and after it.
  void log(MemoReader reader, const Cursor& at, std::uint8_t offers, const Reply<const Tex*>& reply,
           std::uint32_t depth) {
    log_.push_back(Logged{reader, at, offers, reply, depth});
  }
  /// The reply kept for group reader `reader` at `at` with the stream's
  /// `offers` open, read there at no more than `depth`, or nullptr.
  const Reply<const Tex*>* find(MemoReader reader, const Cursor& at, std::uint8_t offers, std::uint32_t depth) const {
    const auto* kept = static_cast<const Kept*>(readings_.find(reader, placeOf(at, offers), at.state));
    return kept && depth <= kept->depth ? &kept->reply : nullptr;
  }
  /// Forgets the groups logged (their memory is given back).
  void clearLog() {
    if (!log_.empty()) log_.clear();
  }

 private:
  struct Logged {
    MemoReader reader;
    Cursor at;
    std::uint8_t offers;
    Reply<const Tex*> reply;
    std::uint32_t depth;
  };
  struct Kept {
    Reply<const Tex*> reply;
    std::uint32_t depth;
  };
  static ReadingMemo::Place placeOf(const Cursor& at, std::uint8_t offers) {
    return ReadingMemo::Place{at.input.segment(), at.input.offset(), at.point(), offers};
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
    const Segment* segment;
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

/// The states that definitions made, by the state before and the name defined,
/// and one version of the tables for each content. A definition read again
/// from the same place (the text after an unclosed group or environment is
/// read once inside it and once more after it falls back) makes an equal
/// meaning; handing back the state it made the first time keeps the identity
/// of the tables. Tables of equal content made in other ways (the same
/// definitions in another order, a meaning defined away and back) are handed
/// back as the one version of that content: the identity of a version then
/// stands for its content, and failures remembered under it are found again
/// instead of the rest of the input being re-read.
class DefinitionCache {
 public:
  /// The state that defining `name` as `meaning` (equal but for positions) in
  /// `before` made, or nullptr.
  const TexState* find(const TexState& before, TextView name, const Tex& meaning) const;
  void record(const TexState& before, TextView name, const Tex* meaning, const TexState& after);
  /// How many definitions were recorded so far.
  std::size_t recorded() const { return recorded_; }
  /// The one version of `state`'s tables for their content: an earlier
  /// version of equal content, or `state`'s own, which becomes that version.
  TexState canonical(const TexState& state);

 private:
  struct Key {
    const void* macros;
    const void* environments;
    TextView name;  // arena text, alive for the conversion
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  struct Made {
    const Tex* meaning;
    TexState after;
  };
  PersistentMap canonicalTable(const PersistentMap& table);
  std::unordered_map<Key, std::vector<Made>, KeyHash> made_;
  // The versions by content hash, for canonical.
  std::unordered_map<std::uint64_t, std::vector<PersistentMap>> versions_;
  std::size_t recorded_ = 0;
};

/// The texts that readers made to put in front of the input, by what they
/// made them from. Input is remembered by its identity (see SegmentTable), and
/// a noted text by where it lies: a text made again from the same parts must
/// be the same text, not an equal copy, for what was remembered about reading
/// it to be found again. The parts are a part of a text made before (or none)
/// and the characters written before and after it, in a context (the state
/// the maker told its text in). What is made is the maker's own, in the arena.
class MadeTexts {
 public:
  struct Parts {
    const char32_t* inner = nullptr;
    std::size_t innerSize = 0;
    TextView before;
    TextView after;
    const void* context = nullptr;
    bool operator==(const Parts& o) const {
      return inner == o.inner && innerSize == o.innerSize && context == o.context && sameText(before, o.before) &&
             sameText(after, o.after);
    }
  };
  /// What was made of `parts`, or nullptr.
  const void* find(const Parts& parts) const {
    if (made_.empty()) return nullptr;
    const auto it = made_.find(parts);
    return it == made_.end() ? nullptr : it->second;
  }
  /// Keeps `made` for `parts`, whose texts must live as long as it does.
  void add(const Parts& parts, const void* made);
  std::size_t size() const { return log_.size(); }
  /// Forgets what was made after the first `size`.
  void truncate(std::size_t size);

 private:
  struct PartsHash {
    std::size_t operator()(const Parts& p) const;
  };
  std::unordered_map<Parts, const void*, PartsHash> made_;
  std::vector<Parts> log_;
};

/// A grammar without the readers of later modules: every door is a slot.
inline constexpr Grammar kNoGrammar{};

/// The one bound on rewriting: counts the texts put in front of the input, and
/// their characters, since the last character of the document was consumed.
/// Reading that backtracks can go back and forth between a few places of the
/// document (a look-ahead reads on past document characters, fails, and the
/// reading goes on at the earlier place): the rewrites at a place it comes
/// back to are counted on from where they were left, so that an endless loop
/// through such places meets the bound too.
/// Over the whole run it also bounds the work that expansion causes, where
/// every step consumes document characters: the rewrites in all (a chain of
/// macros that each expand to two calls of the next makes millions of tiny
/// rewrites), the characters put in front of the input in all, and the
/// characters of text put back that look-ahead and raw readers scan (a
/// recursive macro whose body holds one scans its growing expansion again on
/// each rewrite). Each total is a base plus a share per document character,
/// so that the output is at most a fixed multiple of the document's length
/// and a runaway expansion stops within about a second.
class RewriteBound {
 public:
  static constexpr std::uint64_t kMaxRewrites = 100000;
  static constexpr std::uint64_t kBaseCharacters = 10000000;  // plus ten times the document's length
  // The run's rewrites: 128 Ki, plus 16 per document character.
  static constexpr std::uint64_t kBaseRewrites = std::uint64_t{128} << 10;
  static constexpr std::uint64_t kRewritesPerDocumentCharacter = 16;
  // The characters put back in the run: 64 Mi, plus 256 per document character.
  static constexpr std::uint64_t kBasePutBack = std::uint64_t{64} << 20;
  static constexpr std::uint64_t kPutBackPerDocumentCharacter = 256;
  // The characters put back that readers scanned: 16 Mi, plus 256 per document character.
  static constexpr std::uint64_t kBaseScanned = std::uint64_t{16} << 20;
  static constexpr std::uint64_t kScannedPerDocumentCharacter = 256;
  // What an item that a conditional's look-ahead reads counts as: reading one
  // costs about as much as scanning this many characters.
  static constexpr std::uint64_t kScannedItemCharacters = 16;

  void setDocumentLength(std::uint64_t length) {
    maxCharacters_ = kBaseCharacters + 10 * length;
    maxTotal_ = kBaseRewrites + kRewritesPerDocumentCharacter * length;
    maxPutBack_ = kBasePutBack + kPutBackPerDocumentCharacter * length;
    maxScanned_ = kBaseScanned + kScannedPerDocumentCharacter * length;
  }
  /// Counts one rewrite of `characters` characters at `anchor`; stops the run past the bound.
  void count(const DocumentAnchor& anchor, std::uint64_t characters);
  /// Counts `characters` of text put back that a look-ahead or raw reader
  /// scanned; stops the run past the bound. An add and a compare: it runs
  /// for every such character.
  void countScanned(std::uint64_t characters) {
    scanned_ += characters;
    if (scanned_ > maxScanned_) [[unlikely]] stop();
  }
  /// The run's totals: the characters put back and those scanned in them.
  std::uint64_t putBack() const { return putBack_; }
  std::uint64_t scanned() const { return scanned_; }
  /// The rewrites counted in all.
  std::uint64_t total() const { return total_; }
  /// The anchor of the last rewrite, when one was counted.
  const Segment* lastSegment() const { return started_ ? last_.segment : nullptr; }
  /// Makes the last anchor one that no input can have again (its segment is
  /// given back): the next rewrite starts a new count, as it would have.
  void forgetLastSegment();
  /// Forgets the counts of the places left in memory allocated after `mark`,
  /// which is given back: their addresses can name new text. `lastMark`: no
  /// older mark is left whose memory could be given back later.
  void forgetPlacesLeftIn(const Arena& arena, const Arena::Mark& mark, bool lastMark);

 private:
  /// The rewrite count of a place left, in a slot chosen by the place.
  struct Left {
    DocumentAnchor anchor;
    std::uint64_t rewrites = 0;
  };
  static constexpr std::size_t kLeftSlots = 64;
  static std::size_t slotOf(const DocumentAnchor& a) {
    const auto seg = reinterpret_cast<std::uintptr_t>(a.segment);
    return static_cast<std::size_t>(((seg >> 4) ^ (a.offset * 0x9E3779B1u)) % kLeftSlots);
  }
  std::array<Left, kLeftSlots> left_{};
  bool leftStored_ = false;  // places were left since all memory given back was checked
  DocumentAnchor last_{};
  bool started_ = false;
  std::uint64_t rewrites_ = 0;
  std::uint64_t total_ = 0;
  std::uint64_t characters_ = 0;
  std::uint64_t maxCharacters_ = kBaseCharacters;
  std::uint64_t putBack_ = 0;
  std::uint64_t scanned_ = 0;
  std::uint64_t maxTotal_ = kBaseRewrites;
  std::uint64_t maxPutBack_ = kBasePutBack;
  std::uint64_t maxScanned_ = kBaseScanned;

  [[noreturn, gnu::cold]] static void stop();
};

/// The last run of blank items read that held comments: from each of its item
/// boundaries the run ends at the same place, so an element that starts inside
/// a block of comment lines does not read the rest of the block again.
struct BlankRunCache {
  struct Entry {
    std::uint32_t textOffset;  // where the run's text from this boundary begins
  };
  struct Key {
    const Segment* segment;
    std::uint32_t offset;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return std::hash<const void*>()(k.segment) ^ (static_cast<std::size_t>(k.offset) * 0x9e3779b97f4a7c15ULL);
    }
  };
  std::unordered_map<Key, Entry, KeyHash> boundaries;
  std::u32string text;
  Input end;
  // The first boundary's segment and the offsets of the boundaries there: a
  // cheap test before the map is asked.
  const Segment* segment = nullptr;
  std::uint32_t first = 0;
  std::uint32_t last = 0;
};

/// The last run of blank items scanned where errors are not recorded: a
/// reader that looks ahead past blanks (an end marker, an argument) and the
/// item reader after it often read the same blanks again at the same place.
struct LastBlankRun {
  Input at;  // where the run starts; nothing remembered while segment() is nullptr
  Input end;
  Text text;
  bool consumed = false;
};

/// The last control sequence read without expansion: readers that try one
/// alternative after another often read the same control sequence again.
struct ControlSequenceCache {
  const Segment* segment = nullptr;
  std::uint32_t offset = 0;
  Reply<const Tex*> reply;
  bool constructed = false;
  // The meaning of that control sequence in one macro table, once looked up.
  const void* macros = nullptr;
  const Tex* meaning = nullptr;
};

/// The nesting bound of a conversion whose stack holds it: far deeper than
/// real documents, and it keeps the stack a conversion needs bounded.
inline constexpr std::uint32_t kMaxNesting = 5000;

struct Env {
  Arena& arena;
  ErrorArena errors;
  const Grammar* grammar = &kNoGrammar;
  FailureMemo memo;
  DefinitionCache definitions;
  ReadingMemo readings;
  ArgumentMemo arguments{readings, arena};
  TextLoopRun parameterRun;  // of definitions' parameter texts
  RewriteBound rewrites;
  SegmentTable segments;  // every segment a rewrite put in front of the input
  MadeTexts made;
  BlankRunCache blankRuns;
  LastBlankRun lastBlankRun;
  ControlSequenceCache lastControlSequence;
  // The record of every command name read, which the command nodes refer
  // to: they live as long as the conversion.
  CommandNames commandNames;
  std::uint32_t depth = 0;  // nesting counter of groups, arguments and environments
  // The nesting bound in force: kMaxNesting, or less where the conversion's
  // stack cannot hold that many levels.
  std::uint32_t nestingBound = kMaxNesting;
  // The places the remembered item loops keep, innermost loop last: one
  // stack for all of them, so that a loop costs no allocation of its own.
  ValueStack<LoopPlace> loopPlaces;
  // The records the item loops read on through, innermost loop last.
  ValueStack<std::uint32_t> loopRecordsPassed;
  LoopFactsCache loopFacts;
  // The places of closing characters in long texts of the input, for the
  // scanners that read up to one.
  TextIndex textIndex;
  // Where the conversion takes the document body's text as it is read, or nullptr.
  DocumentStream* documentStream = nullptr;

  explicit Env(Arena& a) : arena(a), memo(errors), commandNames(a) {}

  /// The meaning of `command` (a TexCommand) in `state`'s macro table. The
  /// meaning of the last control sequence read is remembered: readers that
  /// try one alternative after another ask for it again and again.
  const Tex* meaningOf(const TexState& state, const Tex* command) {
    ControlSequenceCache& c = lastControlSequence;
    const void* macros = state.macroState.identity();
    if (command == c.reply.value && c.segment && macros == c.macros) return c.meaning;
    const Tex* meaning = state.macroState.find(command->as<TexCommand>().commandName.view());
    if (command == c.reply.value && c.segment) {
      c.macros = macros;
      c.meaning = meaning;
    }
    return meaning;
  }

  /// Puts `text` in front of the remaining input, at the same position and with
  /// the same state: the one way macro expansion, user environments and the
  /// conditionals rewrite the input. `fromDocument`: the text is the document's
  /// own (a user environment's body put back). Counts towards the rewrite bound.
  /// A control word at the end of the text ends there: "{}" comes between it
  /// and a letter after it (see joints.hpp).
  Cursor rewrite(const Cursor& at, TextView text, bool fromDocument = false) {
    if (needsJoint(text, at.input)) {
      const InputPiece pieces[] = {InputPiece{text}};
      return rewrite(at, pieces, fromDocument);
    }
    rewrites.count(at.input.documentAnchor(), text.size());
    return Cursor{at.input.pushFront(text, fromDocument, arena, &segments), at.state};
  }
  /// `rewrite` with several pieces, some of which may be traps. A control word
  /// at the end of a piece ends with it: "{}" comes between it and a letter at
  /// the start of the next piece, or of the input after the last. Characters
  /// that a piece puts back again (see InputPiece::repeated) are not counted.
  Cursor rewrite(const Cursor& at, std::span<const InputPiece> pieces, bool fromDocument = false) {
    std::vector<InputPiece> joined;
    pieces = withJoints(pieces, at.input, joined);
    std::uint64_t characters = 0;
    for (const InputPiece& p : pieces) characters += p.text.size() - p.repeated;
    rewrites.count(at.input.documentAnchor(), characters);
    return Cursor{at.input.pushPieces(pieces, fromDocument, arena, &segments), at.state};
  }

  /// textIndex.search, the characters of text put back that it passes over
  /// counted towards the rewrite bound: a look-ahead's search.
  CharSearch searchInput(const Input& from, char32_t c) {
    const CharSearch found = textIndex.search(from, c);
    rewrites.countScanned(found.insertedPassed);
    return found;
  }
  /// searchInput for an end text: a raw reader's search.
  CharSearch searchInput(const Input& from, TextView endText) {
    const CharSearch found = textIndex.search(from, endText);
    rewrites.countScanned(found.insertedPassed);
    return found;
  }
  /// Counts the next character of `at` towards the rewrite bound when it is
  /// text put back: a step of a look-ahead or raw reader.
  void countScannedCharacter(const Cursor& at) {
    if (at.input.nextInserted()) rewrites.countScanned(1);
  }
  /// countScannedCharacter for an item that a look-ahead reads at `at`.
  void countScannedItem(const Cursor& at) {
    if (at.input.nextInserted()) rewrites.countScanned(RewriteBound::kScannedItemCharacters);
  }

  /// Starts reading one top-level element of the document.
  void beginElement() {
    if (errors.on()) return;
    openElements.push_back(ElementScope{arena.mark(), definitions.recorded(), memo.logSize(), segments.size(),
                                        readings.size(), made.size(), loopPlaces.size()});
    memo.setLogging(true);
  }
  /// Ends the element begun last, rendered by now, with `next` where reading
  /// goes on. When nothing that lives on refers to the memory the element used
  /// (the remaining input, the state, the definitions and the failures
  /// remembered, the caches of the last reads), that memory is given back: a
  /// document's peak memory is then about that of its largest element. An
  /// element that leaves text of its own to read (a macro's expansion) stays
  /// open until the elements after it have read that text.
  void endElement(const Cursor& next);

  /// Keeps for good the memory of the elements begun so far: none of it is
  /// given back any more.
  void keepElements() {
    openElements.clear();
    memo.setLogging(false);
  }

  /// The top-level elements whose memory is not given back yet, oldest first.
  struct ElementScope {
    Arena::Mark mark;
    std::size_t definitions;  // definitions recorded before the element
    FailureMemo::LogMark log;  // failures listed before the element
    std::size_t segments;     // segments made before the element
    std::size_t readings;     // readings kept before the element
    std::size_t made;         // texts made before the element
    std::size_t places;       // places of the running loops kept before the element
  };
  std::vector<ElementScope> openElements;

  /// Before the memory of `scope` is given back: the places that the loops
  /// still running (a streamed body's) kept since the scope began, where
  /// they lie in that memory, are moved to copies of their segments, or no
  /// longer recorded when their state goes too or reading from `next` never
  /// comes back to them.
  void keepPlaces(const ElementScope& scope, const Input& next);

  //=== error shorthands ===//
  ParseError noError(const Cursor& at) const { return errors.empty(at.point()); }
  ParseError merge(const ParseError& a, const ParseError& b) { return errors.on() ? errors.merge(a, b) : a; }
};

/// Raises the nesting counter for one reader's run; past the nesting bound the run stops.
class NestingGuard {
 public:
  explicit NestingGuard(Env& env) : env_(env) {
    if (++env_.depth > env_.nestingBound) [[unlikely]] {
      --env_.depth;
      throw Fatal(messages::nestingTooDeep(env_.nestingBound));
    }
  }
  ~NestingGuard() { --env_.depth; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;

 private:
  Env& env_;
};

}  // namespace morvane
