#include "combinators/input.hpp"

#include <algorithm>
#include <atomic>
#include <string>

#include "model/fatal_messages.hpp"
#include "morvane/morvane.hpp"

namespace morvane {

namespace {
/// The last text id given; conversions on several threads share it.
std::atomic<std::uint64_t> lastTextId{0};
}  // namespace

std::uint64_t newTextId() { return lastTextId.fetch_add(1, std::memory_order_relaxed) + 1; }

Input Input::document(TextView text, Arena& arena) {
  if (text.empty()) return Input(nullptr, 0, Point{1, 1});
  if (text.size() > kMaxDocumentCharacters) throw Fatal(messages::documentTooLarge(kMaxDocumentCharacters));
  auto* seg = arena.make<Segment>(Segment{.data = text.data(),
                                          .below = nullptr,
                                          .trap = nullptr,
                                          .anchor = nullptr,
                                          .note = nullptr,
                                          .id = newTextId(),
                                          .length = static_cast<std::uint32_t>(text.size()),
                                          .belowOffset = 0,
                                          .anchorOffset = 0,
                                          .fromDocument = true});
  return Input(seg, 0, Point{1, 1});
}

void Input::advanceOver(TextView chars) {
  std::size_t i = 0;
  while (i < chars.size()) {
    std::size_t run = i;
    while (run < chars.size() && chars[run] != U'\n' && chars[run] != U'\t') ++run;
    if (run > i) {
      advanceInLine(static_cast<std::uint32_t>(run - i));
      i = run;
    }
    if (i < chars.size()) {
      advance();
      ++i;
    }
  }
}

void Input::popSegments() {
  while (seg_ && off_ >= seg_->length) {
    if (seg_->trap) throw Fatal(std::string(seg_->trap));
    off_ = seg_->belowOffset;
    seg_ = seg_->below;
  }
}

namespace {

const Segment* stack(TextView text, const char* trap, const Segment* below, std::uint32_t belowOffset,
                     bool fromDocument, Arena& arena, SegmentTable* table = nullptr, const TextNote* note = nullptr) {
  DocumentAnchor anchor;
  if (below)
    anchor =
        below->fromDocument ? DocumentAnchor{below, belowOffset} : DocumentAnchor{below->anchor, below->anchorOffset};
  Segment wanted{.data = text.data(),
                 .below = below,
                 .trap = trap,
                 .anchor = anchor.segment,
                 .note = note,
                 .id = 0,  // given once the segment is made
                 .length = static_cast<std::uint32_t>(text.size()),
                 .belowOffset = belowOffset,
                 .anchorOffset = anchor.offset,
                 .fromDocument = fromDocument};
  if (table) return table->intern(wanted, arena);
  wanted.id = newTextId();
  return arena.make<Segment>(wanted);
}

}  // namespace

std::size_t SegmentTable::hashOf(const Segment& s) {
  // Two characters a step, then what lies below. A noted text is known by
  // where it lies: its characters are not read again.
  constexpr std::uint64_t kStep = 0x9E3779B97F4A7C15ull;
  std::uint64_t h = 1469598103934665603ull ^ s.length;
  if (s.note) {
    h = (h ^ reinterpret_cast<std::uintptr_t>(s.data)) * kStep;
  } else {
    const char32_t* c = s.data;
    std::uint32_t n = s.length;
    for (; n >= 2; n -= 2, c += 2) h = (h ^ (std::uint64_t{c[0]} | std::uint64_t{c[1]} << 32)) * kStep;
    if (n != 0) h = (h ^ c[0]) * kStep;
  }
  h ^= reinterpret_cast<std::uintptr_t>(s.below) * 0x9E3779B97F4A7C15ull;
  h ^= (std::uint64_t{s.belowOffset} << 1 | s.fromDocument) * 0xC2B2AE3D27D4EB4Full;
  h ^= reinterpret_cast<std::uintptr_t>(s.trap);
  h ^= h >> 32;
  h *= 0xC2B2AE3D27D4EB4Full;
  return static_cast<std::size_t>(h ^ (h >> 29));
}

bool SegmentTable::equal(const Entry& x, const Entry& y) {
  if (x.hash != y.hash) return false;
  const Segment* a = x.segment;
  const Segment* b = y.segment;
  // A segment sought by itself (to be erased, or found again as the one
  // interned) is not read again.
  if (a == b) return true;
  if (a->below != b->below || a->belowOffset != b->belowOffset || a->fromDocument != b->fromDocument ||
      a->trap != b->trap || a->note != b->note)
    return false;
  if (a->note) return a->data == b->data && a->length == b->length;
  return sameText(TextView(a->data, a->length), TextView(b->data, b->length));
}

std::size_t SegmentTable::slotOf(const Entry& e) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = e.hash & mask;
  while (slots_[i].segment != nullptr && !equal(slots_[i], e)) i = (i + 1) & mask;
  return i;
}

const Segment* SegmentTable::find(const Entry& e) const { return slots_.empty() ? nullptr : slots_[slotOf(e)].segment; }

void SegmentTable::makeRoom() {
  if (2 * (used_ + 1) <= slots_.size()) return;
  std::vector<Entry> old(std::max<std::size_t>(64, 2 * slots_.size()), Entry{nullptr, 0});
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (const Entry& o : old) {
    if (o.segment == nullptr) continue;
    std::size_t i = o.hash & mask;
    while (slots_[i].segment != nullptr) i = (i + 1) & mask;
    slots_[i] = o;
  }
}

void SegmentTable::insert(const Entry& e) {
  makeRoom();
  Entry& slot = slots_[slotOf(e)];
  if (slot.segment != nullptr) return;
  slot = e;
  ++used_;
}

void SegmentTable::erase(const Entry& e) {
  if (slots_.empty()) return;
  const std::size_t mask = slots_.size() - 1;
  std::size_t hole = slotOf(e);
  if (slots_[hole].segment == nullptr) return;
  --used_;
  // The entries after the hole in its run move back into it where their
  // probe starts at or before the hole, so that every entry stays reachable
  // from its start without passing an empty slot.
  for (std::size_t j = (hole + 1) & mask; slots_[j].segment != nullptr; j = (j + 1) & mask) {
    const std::size_t start = slots_[j].hash & mask;
    const bool startsAfterHole = hole <= j ? (hole < start && start <= j) : (hole < start || start <= j);
    if (startsAfterHole) continue;
    slots_[hole] = slots_[j];
    hole = j;
  }
  slots_[hole] = Entry{nullptr, 0};
}

const Segment* SegmentTable::intern(const Segment& wanted, Arena& arena) {
  const Entry sought = entryOf(&wanted);
  // Room first, so that one probe finds the segment or the slot of a new one.
  makeRoom();
  Entry& slot = slots_[slotOf(sought)];
  if (slot.segment != nullptr) return slot.segment;
  Segment* made = arena.make<Segment>(wanted);
  made->id = newTextId();
  slot = Entry{made, sought.hash};
  ++used_;
  made_.push_back(Made{slot, countRecord(interned_)});
  return made;
}

void SegmentTable::truncate(std::size_t size) {
  while (made_.size() > size) {
    erase(made_.back().entry);
    made_.pop_back();
  }
}

const Segment* SegmentTable::keep(const Segment* segment, const Arena& arena, const Arena::Mark& released,
                                  const Arena::Mark& oldest) {
  const auto copyOf = [this](const Segment* s) {
    const auto it = copies_.find(s);
    return it == copies_.end() ? nullptr : it->second;
  };
  // The segments to copy, from `segment` down to the first that is copied
  // already or that the release leaves.
  std::vector<const Segment*> chain;
  const Segment* s = segment;
  while (s != nullptr && arena.allocatedSince(released, s) && copyOf(s) == nullptr) {
    if (s->note != nullptr) return nullptr;
    chain.push_back(s);
    s = s->below;
  }
  if (s != nullptr && copyOf(s) == nullptr && arena.allocatedSince(oldest, s)) return nullptr;
  // Made from the bottom up: a copy's below and anchor are copies already
  // where the originals go (the anchor is the segment below or one under it).
  const auto mapped = [&](const Segment* p) {
    const Segment* copy = p == nullptr ? nullptr : copyOf(p);
    return copy != nullptr ? copy : p;
  };
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Segment* original = *it;
    Segment copy = *original;
    // A copy is a text of its own: what is known of the original moves to
    // it under its id only where it is moved on purpose.
    copy.id = newTextId();
    copy.below = mapped(original->below);
    copy.anchor = mapped(original->anchor);
    if (copy.length > 0 && arena.allocatedSince(oldest, copy.data)) {
      char32_t* chars = kept_.array<char32_t>(copy.length);
      std::copy(copy.data, copy.data + copy.length, chars);
      copy.data = chars;
    }
    const Segment* made = kept_.make<Segment>(copy);
    copies_.emplace(original, made);
    // Only interned segments are found again by their text.
    if (find(entryOf(original)) == original) toAdopt_.push_back(made);
  }
  return copyOf(segment);
}

void SegmentTable::adoptCopies() {
  // Asked at every release: mostly nothing was copied.
  if (copies_.empty()) return;
  for (const Segment* copy : toAdopt_) insert(entryOf(copy));
  toAdopt_.clear();
  copies_.clear();
}

Input Input::pushFront(TextView text, bool fromDocument, Arena& arena, SegmentTable* table) const {
  if (text.empty()) return *this;
  return Input(stack(text, nullptr, seg_, off_, fromDocument, arena, table), 0, pos_);
}

Input Input::replaceRest(TextView text, bool fromDocument, Arena& arena) const {
  if (text.empty()) return Input(nullptr, 0, pos_);
  return Input(stack(text, nullptr, nullptr, 0, fromDocument, arena), 0, pos_);
}

Input Input::pushPieces(std::span<const InputPiece> pieces, bool fromDocument, Arena& arena,
                        SegmentTable* table) const {
  const Segment* top = seg_;
  std::uint32_t offset = off_;
  for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
    if (!it->trap && it->text.empty()) continue;
    top = stack(it->trap ? TextView() : it->text, it->trap, top, offset, fromDocument, arena, table, it->note);
    offset = 0;
  }
  return Input(top, offset, pos_);
}

}  // namespace morvane
