/*
 * Remembers failures of readers and of item loops by place in the input, so that an attempt known
 * to fail need not be run again. Both kinds of record are keyed by segment, offset, reader and the
 * versions of the macro and environment states, failures also by tag; bits for the places keep
 * most useless lookups from the tables. While logging is on, new records are also listed. Before
 * an element's memory is given back, logReleasable must agree; then the records listed since the
 * element began are kept, moved to copied segments or forgotten. Loop records behind the reading
 * place are dropped separately.
 */
#include "combinators/failure_memo.hpp"

#include <algorithm>
#include <bit>
#include <functional>

#include "combinators/hash_mix.hpp"

namespace morvane {

namespace {

// The hash of the empty tag, which most loops have.
const std::size_t kEmptyTagHash = std::hash<TextView>()(TextView());

}  // namespace

namespace {

// The caller chooses how the tag is hashed, but must hash equal tags alike, since the hash goes
// into the loop's identity. An Unknown end leaves ownEnd at 0, so no bit stands for it.
LoopFacts loopFactsWithHash(const LoopKind& loop, TextView tag, std::size_t tagHash, const EndTexts& ends) {
  std::uint64_t ownEnd = 0;
  switch (loop.end) {
    case LoopEnd::Unknown:
      break;
    case LoopEnd::Text:
      ownEnd = ends.of(loop.endText);
      break;
    case LoopEnd::Tag:
      ownEnd = ends.of(tag);
      break;
    case LoopEnd::NameTag:
      ownEnd = ends.name(tag, &tagHash);
      break;
  }
  // The product is taken before the XOR. Adding 1 keeps a kind with id 0 from contributing
  // nothing, which would leave the tag's hash alone.
  return LoopFacts{loop.itemReader, ownEnd,
                   (static_cast<std::uint64_t>(loop.kind.id) + 1) * 0x9E3779B97F4A7C15ULL ^ tagHash};
}

// 2^61 leaves remainder 1 modulo this prime, so tagStep can reduce by adding the high bits to the
// low 61 instead of dividing.
constexpr std::uint64_t kTagPrime = (std::uint64_t{1} << 61) - 1;
constexpr std::uint64_t kTagBase = 0x1F3D5B79A2C4E687ULL % kTagPrime;

__extension__ typedef unsigned __int128 Wide;

/// h * kTagBase + c modulo kTagPrime, for h below it.
std::uint64_t tagStep(std::uint64_t h, char32_t c) {
  // Both factors are below 2^61, so the product stays below 2^122 and needs the wide type.
  const Wide p = static_cast<Wide>(h) * kTagBase + c;
  // Each part is below 2^61 and their sum is below twice the prime, so one subtraction at most
  // brings the result into range.
  std::uint64_t r = static_cast<std::uint64_t>(p & kTagPrime) + static_cast<std::uint64_t>(p >> 61);
  if (r >= kTagPrime) r -= kTagPrime;
  return r;
}

}  // namespace

// Reads from the last character to the first, so every intermediate value is the hash of a suffix:
// for "abc" these are the hashes of "c", "bc" and "abc". longTagFacts relies on this and must use
// the same steps.
std::uint64_t longTagHash(TextView tag) {
  std::uint64_t h = 0;
  for (std::size_t i = tag.size(); i > 0; --i) h = tagStep(h, tag[i - 1]);
  return h;
}

LoopFacts loopFactsOf(const LoopKind& loop, TextView tag, const EndTexts& ends) {
  if (tag.size() >= kLongTag) return loopFactsWithHash(loop, tag, longTagHash(tag), ends);
  return loopFactsWithHash(loop, tag, tag.empty() ? kEmptyTagHash : std::hash<TextView>()(tag), ends);
}

// Shares work between long tags that end at the same address. After a tag of 300 characters, one
// of 400 with the same end costs 100 more steps, and a shorter one none.
LoopFacts LoopFactsCache::longTagFacts(const LoopKind& loop, TextView tag, const EndTexts& ends,
                                       const ElementMemory& elements) {
  const char32_t* end = tag.data() + tag.size();
  // The address alone is not enough: once the element's memory is given back, other text may lie
  // there.
  if (end != suffixEnd_ || !elements.lives(suffixElement_)) {
    suffixEnd_ = end;
    suffixElement_ = elements.innermost();
    // Entry k is the hash of the last k characters, so entry 0 is that of the empty suffix.
    suffixHashes_.assign(1, 0);
  }
  for (std::size_t k = suffixHashes_.size(); k <= tag.size(); ++k)
    suffixHashes_.push_back(tagStep(suffixHashes_.back(), end[-static_cast<std::ptrdiff_t>(k)]));
  return loopFactsWithHash(loop, tag, suffixHashes_[tag.size()], ends);
}

std::size_t FailureMemo::KeyHash::operator()(const Key& k) const {
  std::size_t h = std::hash<std::uint64_t>()(k.segment);
  auto mix = [&h](std::size_t v) { mixHash(h, v); };
  mix(k.offset);
  mix(k.point.line);
  mix(k.point.column);
  mix(std::hash<std::uint64_t>()(k.macros));
  mix(std::hash<std::uint64_t>()(k.environments));
  mix(k.reader.id);
  mix(std::hash<TextView>()(k.tag));
  return h;
}

// The key refers to the tag's characters without copying them, which is why logReleasable has to
// look at where they lie.
FailureMemo::Key FailureMemo::keyOf(MemoKind reader, const Cursor& at, TextView tag) const {
  // Line 0 names no position, so the keys of the two modes never meet.
  const Point point = errors_.on() ? at.point() : Point{0, 0};
  return Key{at.input.segmentId(),
             at.input.offset(),
             point,
             at.state.macroState.version(),
             at.state.environmentState.version(),
             reader,
             tag};
}

const FailureMemo::Failure* FailureMemo::findRecorded(MemoKind reader, const Cursor& at, TextView tag) const {
  auto it = failures_.find(keyOf(reader, at, tag));
  return it == failures_.end() ? nullptr : &it->second;
}

// Callers mark a place whenever they add or move a record. The bits are only a filter: one left by
// a forgotten record costs a lookup, but a missing one would hide a record.
void FailureMemo::markPlace(std::uint64_t segment, std::uint32_t offset) {
  if (places_.empty()) places_.assign((std::size_t{1} << placeBits_) / 64, 0);
  // At most one place marked per eight bits, so that few lookups at places
  // without a record get past the bit.
  if (++marked_ * 8 > (std::size_t{1} << placeBits_) && placeBits_ < kMostPlaceBits) widenPlaces();
  // Needed after widening too: the record being added may not be in the tables yet, so widenPlaces
  // would not have marked it.
  setPlace(placeBit(segment, offset));
}

// Makes the table four times as large, up to the bound, and marks the live records afresh. Bits of
// forgotten records vanish here.
void FailureMemo::widenPlaces() {
  placeBits_ = std::min(placeBits_ + 2, kMostPlaceBits);
  places_.assign((std::size_t{1} << placeBits_) / 64, 0);
  marked_ = 0;
  for (const auto& [key, failure] : failures_) {
    setPlace(placeBit(key.segment, key.offset));
    ++marked_;
  }
  for (const LoopRecord& r : loops_) {
    if (!r.live) continue;
    setPlace(placeBit(r.key.segment, r.key.offset));
    ++marked_;
  }
}

std::size_t FailureMemo::hashOf(const LoopKey& k) {
  std::size_t h = std::hash<std::uint64_t>()(k.segment);
  mixHash(h, k.offset);
  mixHash(h, k.reader.id);
  mixHash(h, std::hash<std::uint64_t>()(k.macros));
  mixHash(h, std::hash<std::uint64_t>()(k.environments));
  return h * 0x9E3779B97F4A7C15ULL;
}

// Probes slot after slot from the hash. A slot holds a record's number plus 1, and 0 ends the
// search, so the table must be non-empty, a power of two in size, and never full.
std::uint32_t FailureMemo::findLoopRecorded(const LoopKey& key) const {
  const std::size_t mask = loopSlots_.size() - 1;
  for (std::size_t i = hashOf(key) & mask;; i = (i + 1) & mask) {
    const std::uint32_t slot = loopSlots_[i];
    if (slot == 0) return kNoRecord;
    const LoopRecord& r = loops_[slot - 1];
    // A forgotten record is passed over rather than ending the search, since records inserted
    // later may lie beyond its slot.
    if (r.live && r.key == key) return slot - 1;
  }
}

void FailureMemo::insertSlot(std::uint32_t record) {
  const std::size_t mask = loopSlots_.size() - 1;
  std::size_t i = hashOf(loops_[record].key) & mask;
  while (loopSlots_[i] != 0) i = (i + 1) & mask;
  loopSlots_[i] = record + 1;
}

// Record numbers stay as they are; only the slots of forgotten records and the old slots of moved
// ones disappear.
void FailureMemo::rebuildSlots(std::size_t size) {
  loopSlots_.assign(size, 0);
  movedLoops_ = 0;
  for (std::uint32_t r = 0; r < loops_.size(); ++r)
    if (loops_[r].live) insertSlot(r);
}

void FailureMemo::recordLoop(MemoKind reader, const Segment* segment, std::uint32_t offset, const TexState& state,
                             const LoopFailure& failure) {
  const LoopKey key{segment != nullptr ? segment->id : 0, offset, reader, state.macroState.version(),
                    state.environmentState.version()};
  // The first record for a key stays; a later failure there is ignored.
  if (!loopSlots_.empty() && findLoopRecorded(key) != kNoRecord) return;
  markPlace(key.segment, offset);
  loops_.push_back(LoopRecord{key, failure, true, segment});
  // The first record makes 1024 slots and the 513th makes 2048. Rebuilding inserts the new record
  // as well, so insertSlot is called only otherwise.
  ++liveLoops_;
  // At most half the slots are taken, forgotten and moved records included.
  if ((loops_.size() + movedLoops_) * 2 > loopSlots_.size())
    rebuildSlots(std::max<std::size_t>(1024, loopSlots_.size() * 2));
  else
    insertSlot(static_cast<std::uint32_t>(loops_.size() - 1));
  if (logging_)
    loopLog_.push_back(
        LoggedLoop{static_cast<std::uint32_t>(loops_.size() - 1), Memory::of(segment, state), countRecord(listed_)});
}

// Inserted text counts as lying where it is anchored in the document. Only offsets in the same
// segment are compared, and an equal offset is not behind; in doubt the answer is false and the
// record is kept.
bool liesBehind(const void* segment, std::uint32_t offset, const DocumentAnchor& reading) {
  const auto* s = static_cast<const Segment*>(segment);
  if (s == nullptr) return false;
  const DocumentAnchor anchor =
      s->fromDocument ? DocumentAnchor{s, offset} : DocumentAnchor{s->anchor, s->anchorOffset};
  return anchor.segment == reading.segment && anchor.offset < reading.offset;
}

// Moves the kept records together, which changes their numbers. `passed` is renumbered, dropped
// records becoming kNoRecord, but loopLog_ is not: Env calls for this only when no element is
// open.
void FailureMemo::dropUnreachableSlowly(const Input& next, ValueStack<std::uint32_t>& passed) {
  const DocumentAnchor reading = next.documentAnchor();
  std::vector<std::uint32_t> renumbered(loops_.size(), kNoRecord);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < loops_.size(); ++i) {
    const LoopRecord& r = loops_[i];
    if (!r.live || liesBehind(r.segment, r.key.offset, reading)) continue;
    renumbered[i] = static_cast<std::uint32_t>(kept);
    loops_[kept++] = r;
  }
  for (std::size_t i = 0; i < passed.size(); ++i)
    if (passed[i] != kNoRecord) passed[i] = renumbered[passed[i]];
  loops_.resize(kept);
  liveLoops_ = kept;
  // Keeps the size a power of two with at most half the slots taken: 600 records give 2048.
  rebuildSlots(std::max<std::size_t>(1024, std::bit_ceil(kept * 2 + 1)));
  dropAt_ = std::max<std::size_t>(4096, kept * 2);
}

void FailureMemo::record(MemoKind reader, const Cursor& at, const ParseError& error, bool consumed, TextView tag) {
  markPlace(at);
  const auto [it, added] = failures_.emplace(keyOf(reader, at, tag), Failure{error, consumed});
  // Only a newly added failure is listed. The pointer to its key stays valid because the map's
  // nodes do not move.
  if (added && logging_) log_.push_back(LoggedFailure{&it->first, Memory::of(at), countRecord(listed_)});
}

namespace {
template <class Memory>
bool unreachableAfterRelease(const Arena& arena, const Arena::Mark& mark, const Memory& m) {
  // One part lying in the released memory is enough: no later lookup can name that segment or
  // state again.
  return arena.allocatedSince(mark, m.segment) || arena.allocatedSince(mark, m.macros) ||
         arena.allocatedSince(mark, m.environments);
}
}  // namespace

bool FailureMemo::logReleasable(const Arena& arena, const Arena::Mark& mark, const LogMark& from) const {
  // A failure at a place that lives on, tagged with a text that does not,
  // would keep a dangling tag. The loop records hold no text.
  for (std::size_t i = from.failures; i < log_.size(); ++i) {
    const Key* k = log_[i].key;
    if (!k->tag.empty() && arena.allocatedSince(mark, k->tag.data()) &&
        !unreachableAfterRelease(arena, mark, log_[i].memory))
      return false;
  }
  return true;
}

void FailureMemo::forgetLoggedSlowly(const Arena& arena, const Arena::Mark& mark, const LogMark& from,
                                     const Input& next, SegmentTable& segments, const Arena::Mark& oldest) {
  const DocumentAnchor reading = next.documentAnchor();
  // Where a record at `segment` and `offset` lives on: the same segment, a
  // copy of it, or nowhere (nullptr).
  const auto livesOn = [&](const Memory& m, std::uint32_t offset, TextView tag) -> const Segment* {
    // A record without a segment gets nullptr as well, and so is forgotten.
    if (!unreachableAfterRelease(arena, mark, m)) return m.segment;
    // Only a segment can be replaced by a copy; a record whose state goes too is lost.
    if (!arena.allocatedSince(mark, m.segment) || arena.allocatedSince(mark, m.macros) ||
        arena.allocatedSince(mark, m.environments))
      return nullptr;
    // A tag that a later release could give back would hold that release up.
    if (!tag.empty() && arena.allocatedSince(oldest, tag.data())) return nullptr;
    if (liesBehind(m.segment, offset, reading)) return nullptr;
    return segments.keep(m.segment, arena, mark, oldest);
  };
  std::size_t keptLoops = from.loops;
  for (std::size_t i = from.loops; i < loopLog_.size(); ++i) {
    LoggedLoop& logged = loopLog_[i];
    LoopRecord& r = loops_[logged.record];
    const Segment* segment = livesOn(logged.memory, r.key.offset, TextView());
    if (segment == nullptr) {
      // Forgotten: its slot stays taken until the slots are made again.
      if (r.live) --liveLoops_;
      r.live = false;
      continue;
    }
    // The new segment id changes the hash, so the record needs a new slot and a new place bit.
    if (segment != logged.memory.segment && r.live) {
      // Its old slot stays taken too, and matches no key any more.
      r.key.segment = segment->id;
      r.segment = segment;
      logged.memory.segment = segment;
      markPlace(segment->id, r.key.offset);
      ++movedLoops_;
      if ((loops_.size() + movedLoops_) * 2 > loopSlots_.size())
        rebuildSlots(loopSlots_.size() * 2);
      else
        insertSlot(logged.record);
    }
    loopLog_[keptLoops++] = logged;  // still listed for the elements still open
  }
  loopLog_.resize(keptLoops);
  std::size_t kept = from.failures;
  for (std::size_t i = from.failures; i < log_.size(); ++i) {
    LoggedFailure& logged = log_[i];
    const Key* k = logged.key;
    const Segment* segment = livesOn(logged.memory, k->offset, k->tag);
    if (segment == nullptr) {
      // Copied first, because the listed key lies inside the node that erase destroys.
      const Key key = *k;
      failures_.erase(key);
      continue;
    }
    if (segment != logged.memory.segment) {
      // The node keeps its place in memory, so the listed key stays valid.
      auto node = failures_.extract(*k);
      // The key may be changed only while the node is out of the map, or it would stay filed under
      // its old hash.
      node.key().segment = segment->id;
      logged.memory.segment = segment;
      markPlace(segment->id, k->offset);
      // If the new key is already present, the extracted node is destroyed here, so its entry must
      // leave the log with it.
      if (!failures_.insert(std::move(node)).inserted) continue;
    }
    log_[kept++] = logged;  // still listed for the elements still open
  }
  log_.resize(kept);
}

}  // namespace morvane
