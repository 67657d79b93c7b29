/*
 * Stores earlier readings and finds them again. record() keeps a reading under its place, reader
 * and table versions, keepLogged() passes the groups of a failed reading on to record(), and
 * TextLoopRun hands out the rest of a long run from one of its item starts. Memo entries are tied
 * to an innermost element and count only while that element lives.
 */
#include "combinators/reading_memo.hpp"

#include <functional>

#include "combinators/hash_mix.hpp"

namespace morvane {

std::size_t ReadingMemo::KeyHash::operator()(const Key& k) const {
  std::size_t h = std::hash<std::uint64_t>()(k.at.text);
  auto mix = [&h](std::size_t v) { mixHash(h, v); };
  mix(k.at.offset);
  mix(k.at.point.line);
  mix(k.at.point.column);
  mix(k.macros);
  mix(k.environments);
  // bits is eight bits wide, so the shifted id does not overlap it.
  mix(static_cast<std::size_t>(k.reader.id) << 8 | k.at.bits);
  return h;
}

void ReadingMemo::record(MemoKind reader, const Place& at, const TexState& state, const void* reading) {
  const Key key{at, state.macroState.version(), state.environmentState.version(), reader};
  const Kept kept{reading, elements_.innermost()};
  const auto [it, added] = readings_.try_emplace(key, kept);
  // Only a new key is logged, so a key is in log_ once; an entry whose element is gone is replaced
  // in place and keeps its log position.
  if (added)
    log_.push_back(Listed{key, countRecord(kept_)});
  else if (!elements_.lives(it->second.element))
    it->second = kept;
}

void ReadingMemo::forgetSince(std::size_t size) {
  while (log_.size() > size) {
    readings_.erase(log_.back().key);
    log_.pop_back();
  }
}

void ArgumentMemo::keepLogged(std::size_t mark) {
  for (std::size_t i = mark; i < log_.size(); ++i) {
    const Logged& g = log_[i];
    // Its place, state and reply may lie in memory given back.
    if (!readings_.elements().lives(g.element)) continue;
    const ReadingMemo::Place place = placeOf(g.at, g.offers);
    // A group kept already stays as it was kept.
    if (readings_.find(g.reader, place, g.at.state)) continue;
    readings_.record(g.reader, place, g.at.state, arena_.make<Kept>(Kept{g.reply, g.depth}));
  }
  dropSince(mark);
}

std::size_t TextLoopRun::PlaceHash::operator()(const Place& p) const {
  std::size_t h = std::hash<std::uint64_t>()(p.segment);
  mixHash(h, p.offset);
  return h;
}

void TextLoopRun::keep(NodeList items, const Input& end, std::vector<bool> verdicts) {
  // Starts, items and verdicts share one index, so their counts must agree; otherwise the run kept
  // earlier stays.
  if (items.size() < kLongRun || starts_.size() != items.size() || verdicts.size() != items.size()) return;
  verdicts_ = std::move(verdicts);
  places_.clear();
  points_.clear();
  for (std::uint32_t i = 0; i < starts_.size(); ++i) {
    places_.try_emplace(Place{starts_[i].segmentId(), starts_[i].offset()}, i);
    points_.push_back(starts_[i].point());
  }
  items_ = items;
  end_ = end;
}

bool TextLoopRun::restSlowly(const Input& at, Rest& out) const {
  const auto it = places_.find(Place{at.segmentId(), at.offset()});
  // The same characters from a place reached at another position make items
  // with other positions.
  if (it == places_.end() || points_[it->second] != at.point()) return false;
  // With 40 items kept and index 30, this is the last 10; it ends where items_ ends, which
  // verdict() checks.
  out.items = NodeList(items_.begin() + it->second, static_cast<std::uint32_t>(items_.size() - it->second));
  out.end = end_;
  return true;
}

}  // namespace morvane
