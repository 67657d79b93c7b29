#include "combinators/env.hpp"

#include <functional>

#include "model/compare.hpp"

namespace morvane {
namespace {

void mixHash(std::size_t& h, std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); }

}  // namespace

std::size_t FailureMemo::KeyHash::operator()(const Key& k) const {
  std::size_t h = std::hash<const void*>()(k.segment);
  auto mix = [&h](std::size_t v) { mixHash(h, v); };
  mix(k.offset);
  mix(k.point.line);
  mix(k.point.column);
  mix(std::hash<const void*>()(k.macros));
  mix(std::hash<const void*>()(k.environments));
  mix(static_cast<std::size_t>(k.reader));
  mix(std::hash<TextView>()(k.tag));
  return h;
}

FailureMemo::Key FailureMemo::keyOf(MemoReader reader, const Cursor& at, TextView tag) const {
  // Line 0 names no position, so the keys of the two modes never meet.
  const Point point = errors_.on() ? at.point() : Point{0, 0};
  return Key{at.input.segment(), at.input.offset(), point, at.state.macroState.identity(),
             at.state.environmentState.identity(), reader, tag};
}

const FailureMemo::Failure* FailureMemo::findRecorded(MemoReader reader, const Cursor& at, TextView tag) const {
  auto it = failures_.find(keyOf(reader, at, tag));
  return it == failures_.end() ? nullptr : &it->second;
}

void FailureMemo::record(MemoReader reader, const Cursor& at, const ParseError& error, bool consumed,
                         TextView tag) {
  if (places_.empty()) places_.assign((std::size_t{1} << kPlaceBits) / 64, 0);
  const std::size_t bit = placeBit(at);
  places_[bit / 64] |= std::uint64_t{1} << (bit % 64);
  const auto [it, added] = failures_.emplace(keyOf(reader, at, tag), Failure{error, consumed});
  if (added && logging_) log_.push_back(&it->first);
}

namespace {
bool unreachableAfterRelease(const Arena& arena, const Arena::Mark& mark, const void* segment, const void* macros,
                             const void* environments) {
  return arena.allocatedSince(mark, segment) || arena.allocatedSince(mark, macros) ||
         arena.allocatedSince(mark, environments);
}
}  // namespace

bool FailureMemo::logReleasable(const Arena& arena, const Arena::Mark& mark, std::size_t from) const {
  // A failure at a place that lives on, tagged with a text that does not,
  // would keep a dangling tag.
  for (std::size_t i = from; i < log_.size(); ++i) {
    const Key* k = log_[i];
    if (!k->tag.empty() && arena.allocatedSince(mark, k->tag.data()) &&
        !unreachableAfterRelease(arena, mark, k->segment, k->macros, k->environments))
      return false;
  }
  return true;
}

void FailureMemo::forgetLogged(const Arena& arena, const Arena::Mark& mark, std::size_t from) {
  std::size_t kept = from;
  for (std::size_t i = from; i < log_.size(); ++i) {
    const Key* k = log_[i];
    if (unreachableAfterRelease(arena, mark, k->segment, k->macros, k->environments)) {
      const Key key = *k;
      failures_.erase(key);
    } else {
      log_[kept++] = k;  // still listed for the elements still open
    }
  }
  log_.resize(kept);
}

std::size_t DefinitionCache::KeyHash::operator()(const Key& k) const {
  std::size_t h = std::hash<const void*>()(k.macros);
  mixHash(h, std::hash<const void*>()(k.environments));
  mixHash(h, std::hash<TextView>()(k.name));
  return h;
}

const TexState* DefinitionCache::find(const TexState& before, TextView name, const Tex& meaning) const {
  auto it = made_.find(Key{before.macroState.identity(), before.environmentState.identity(), name});
  if (it == made_.end()) return nullptr;
  for (const Made& m : it->second)
    if (*m.meaning == meaning) return &m.after;
  return nullptr;
}

void DefinitionCache::record(const TexState& before, TextView name, const Tex* meaning, const TexState& after) {
  made_[Key{before.macroState.identity(), before.environmentState.identity(), name}].push_back(Made{meaning, after});
  ++recorded_;
}

void RewriteBound::count(const DocumentAnchor& anchor, std::uint64_t characters) {
  if (!started_ || !(anchor == last_)) {
    // A document character was consumed since the last rewrite (or this is
    // the first), or the reading came back to a place it had left.
    if (started_) {
      left_[slotOf(last_)] = Left{last_, rewrites_};
      leftStored_ = true;
    }
    const Left& back = left_[slotOf(anchor)];
    started_ = true;
    last_ = anchor;
    rewrites_ = back.anchor == anchor ? back.rewrites : 0;
    characters_ = 0;
  }
  ++rewrites_;
  characters_ += characters;
  if (rewrites_ > kMaxRewrites || characters_ > maxCharacters_) throw Fatal(std::string(messages::kTooManyExpansions));
}

void RewriteBound::forgetPlacesLeftIn(const Arena& arena, const Arena::Mark& mark, bool lastMark) {
  if (!leftStored_) return;
  if (lastMark) leftStored_ = false;
  for (Left& left : left_)
    if (left.anchor.segment && arena.allocatedSince(mark, left.anchor.segment)) left = Left{};
}

void RewriteBound::forgetLastSegment() {
  // An address no segment can have: the next anchor differs from it.
  static const Segment kGone{};
  last_.segment = &kGone;
}

void Env::endElement(const Cursor& next) {
  if (openElements.empty()) return;
  // Memory that lives on for good: nothing of the elements still open can be
  // given back any more.
  const auto abandon = [this] {
    openElements.clear();
    memo.setLogging(false);
  };
  if (errors.on()) return abandon();
  while (!openElements.empty()) {
    const ElementScope& scope = openElements.back();
    const Arena::Mark& m = scope.mark;
    // Text of the element that is still to be read: kept until it is.
    if (arena.allocatedSince(m, next.input.segment())) return;
    // The state, and the states recorded for definitions read again, live on.
    if (arena.allocatedSince(m, next.state.macroState.identity()) ||
        arena.allocatedSince(m, next.state.environmentState.identity()) ||
        definitions.recorded() != scope.definitions || !memo.logReleasable(arena, m, scope.log))
      return abandon();
    memo.forgetLogged(arena, m, scope.log);
    // The caches of the last control sequence and blank run read: the first
    // is never used without its segment.
    lastControlSequence.segment = nullptr;
    if (arena.allocatedSince(m, blankRuns.segment) || arena.allocatedSince(m, blankRuns.end.segment()))
      blankRuns = BlankRunCache{};
    if (arena.allocatedSince(m, rewrites.lastSegment())) rewrites.forgetLastSegment();
    rewrites.forgetPlacesLeftIn(arena, m, openElements.size() == 1);
    segments.truncate(scope.segments);
    arena.release(m);
    openElements.pop_back();
  }
  memo.setLogging(false);
}

}  // namespace morvane
