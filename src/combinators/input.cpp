#include "combinators/input.hpp"

#include <algorithm>
#include <string>

#include "morvane/morvane.hpp"

namespace morvane {

Input Input::document(TextView text, Arena& arena) {
  if (text.empty()) return Input(nullptr, 0, Point{1, 1});
  auto* seg = arena.make<Segment>(
      Segment{text.data(), static_cast<std::uint32_t>(text.size()), nullptr, 0, true, nullptr, nullptr, 0});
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
                     bool fromDocument, Arena& arena, SegmentTable* table = nullptr) {
  DocumentAnchor anchor;
  if (below) anchor = below->fromDocument ? DocumentAnchor{below, belowOffset}
                                          : DocumentAnchor{below->anchor, below->anchorOffset};
  const Segment wanted{text.data(), static_cast<std::uint32_t>(text.size()), below, belowOffset,
                       fromDocument, trap, anchor.segment, anchor.offset};
  if (table) return table->intern(wanted, arena);
  return arena.make<Segment>(wanted);
}

}  // namespace

std::size_t SegmentTable::Hash::operator()(const Segment* s) const {
  // FNV-1a over the characters, then what lies below.
  std::uint64_t h = 1469598103934665603ull;
  for (std::uint32_t i = 0; i < s->length; ++i) h = (h ^ s->data[i]) * 1099511628211ull;
  h ^= reinterpret_cast<std::uintptr_t>(s->below) * 0x9E3779B97F4A7C15ull;
  h ^= (std::uint64_t{s->belowOffset} << 1 | s->fromDocument) * 0xC2B2AE3D27D4EB4Full;
  h ^= reinterpret_cast<std::uintptr_t>(s->trap);
  return static_cast<std::size_t>(h ^ (h >> 29));
}

bool SegmentTable::Equal::operator()(const Segment* a, const Segment* b) const {
  return a->below == b->below && a->belowOffset == b->belowOffset && a->fromDocument == b->fromDocument &&
         a->trap == b->trap && TextView(a->data, a->length) == TextView(b->data, b->length);
}

const Segment* SegmentTable::intern(const Segment& wanted, Arena& arena) {
  if (auto it = segments_.find(&wanted); it != segments_.end()) return *it;
  const Segment* made = arena.make<Segment>(wanted);
  segments_.insert(made);
  made_.push_back(made);
  return made;
}

void SegmentTable::truncate(std::size_t size) {
  while (made_.size() > size) {
    segments_.erase(made_.back());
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
    if (const auto found = segments_.find(original); found != segments_.end() && *found == original)
      toAdopt_.push_back(made);
  }
  return copyOf(segment);
}

void SegmentTable::adoptCopies() {
  // Asked at every release: mostly nothing was copied.
  if (copies_.empty()) return;
  for (const Segment* copy : toAdopt_) segments_.insert(copy);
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
    top = stack(it->trap ? TextView() : it->text, it->trap, top, offset, fromDocument, arena, table);
    offset = 0;
  }
  return Input(top, offset, pos_);
}

std::size_t TextSearch::find(const Segment& segment, std::uint32_t from, TextView needle) {
  ++uses_;
  // The entry of this text in this segment is replaced by the new search;
  // without one, the entry used least lately.
  Entry* replaced = &entries_[0];
  for (Entry& e : entries_) {
    if (e.segment == &segment && e.needleText() == needle) {
      e.lastUse = uses_;
      if (e.from <= from && (e.found == TextView::npos || from <= e.found)) return e.found;
      replaced = &e;
      break;
    }
    if (e.lastUse < replaced->lastUse) replaced = &e;
  }
  const std::size_t found = TextView(segment.data, segment.length).find(needle, from);
  if (needle.size() <= kLongestNeedle) {
    unchecked_ = true;
    replaced->segment = &segment;
    replaced->from = from;
    replaced->size = static_cast<std::uint32_t>(needle.size());
    replaced->found = found;
    replaced->lastUse = uses_;
    std::copy(needle.begin(), needle.end(), replaced->needle);
  }
  return found;
}

void TextSearch::forgetIn(const Arena& arena, const Arena::Mark& mark, bool lastMark) {
  if (!unchecked_) return;
  if (lastMark) unchecked_ = false;
  for (Entry& e : entries_)
    if (e.segment != nullptr && arena.allocatedSince(mark, e.segment)) e.segment = nullptr;
}

bool TextSearch::addPartBelow(bool& trap) {
  // The text that reading reaches after the last part, as Input pops its
  // segments: none at the end of the input, or at a trap.
  const Segment& s = *parts_.back().segment;
  const Segment* below = s.below;
  std::uint32_t offset = s.belowOffset;
  while (below != nullptr && offset >= below->length && below->trap == nullptr) {
    offset = below->belowOffset;
    below = below->below;
  }
  if (below == nullptr) return false;
  if (below->trap != nullptr) {
    trap = true;
    return false;
  }
  parts_.push_back(Part{below, offset});
  return true;
}

bool TextSearch::matchesAt(std::size_t part, std::uint32_t at, TextView needle, bool& trap) {
  // Read on into the parts after `part`, made as needed.
  for (char32_t c : needle) {
    while (at == parts_[part].size()) {
      if (part + 1 == parts_.size() && !addPartBelow(trap)) return false;
      ++part;
      at = 0;
    }
    if (parts_[part][at] != c) return false;
    ++at;
  }
  return true;
}

RestSearch TextSearch::search(const Input& in, TextView needle) {
  // Most texts looked for lie close by (an environment's name ends a few
  // characters on): the next characters of the current text are looked at
  // first, without the searches remembered.
  const TextView near = in.segmentRest().substr(0, kNear);
  if (const std::size_t found = near.find(needle); found != TextView::npos)
    return RestSearch{RestSearch::Outcome::Found, found};
  parts_.clear();
  if (!in.atEnd()) parts_.push_back(Part{in.segment(), in.offset()});
  std::uint64_t before = 0;
  bool trap = false;
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    const Part part = parts_[i];
    // A match that lies in this text alone comes before one that begins in
    // it and ends in a text below.
    const std::size_t found = find(*part.segment, part.from, needle);
    if (found != TextView::npos) return RestSearch{RestSearch::Outcome::Found, before + (found - part.from)};
    const std::uint32_t size = part.size();
    const std::uint32_t first = size >= needle.size() ? size - static_cast<std::uint32_t>(needle.size()) + 1 : 0;
    for (std::uint32_t at = first; at < size; ++at) {
      if (matchesAt(i, at, needle, trap)) return RestSearch{RestSearch::Outcome::Found, before + at};
      if (trap) return RestSearch{RestSearch::Outcome::Trap, 0};
    }
    before += size;
    if (i + 1 == parts_.size() && !addPartBelow(trap)) break;
  }
  return RestSearch{trap ? RestSearch::Outcome::Trap : RestSearch::Outcome::Absent, 0};
}

}  // namespace morvane
