#include "combinators/failure_memo.hpp"

#include <algorithm>
#include <bit>
#include <functional>
#include <iterator>
#include <string_view>

#include "combinators/hash_mix.hpp"
#include "model/chars.hpp"

namespace morvane {

// View literals: their length is known when compiling, where a char32_t
// literal made a view at run time is measured character by character.
using namespace std::string_view_literals;

namespace {

// A text read character by character, like an Input.
struct TextChars {
  TextView text;
  bool atEnd() const { return text.empty(); }
  char32_t peek() const { return text.front(); }
  void advance() { text.remove_prefix(1); }
};

// Whether a blank item can start with `c` (white space, '~' or '%').
[[gnu::always_inline]] inline bool blankStart(char32_t c) { return isWhite(c) || c == U'~' || c == U'%'; }

// Passes over everything a blank text can hold, and more: white space, '~'
// and '%' comments to their line end. Where the blanks an end test reads stop
// short of the place this stops at, that test meets a blank character and fails.
template <class Chars>
[[gnu::always_inline]] inline void skipBlanks(Chars& in) {
  while (!in.atEnd() && blankStart(in.peek())) {
    if (in.peek() == U'%') {
      while (!in.atEnd() && in.peek() != U'\n' && in.peek() != U'\r') in.advance();
    } else {
      in.advance();
    }
  }
}

// The bit of the end name whose text hashes to `h`.
std::uint64_t endNameOfHash(std::size_t h) {
  const std::uint64_t mixed = h * 0x9E3779B97F4A7C15ULL;
  return std::uint64_t{1} << (8 + (mixed >> 32) % 56);
}

// The bit of an environment name as the end tests compare it: without the
// white space around it; every name bit where it holds a blank otherwise.
// `nameHash`, where given, is the hash of all of `name`.
std::uint64_t trimmedEndName(TextView name, const std::size_t* nameHash = nullptr) {
  std::size_t first = 0, last = name.size();
  while (first < last && isWhite(name[first])) ++first;
  while (last > first && isWhite(name[last - 1])) --last;
  const TextView trimmed = name.substr(first, last - first);
  for (char32_t c : trimmed)
    if (blankStart(c)) return endtexts::kNames;
  if (nameHash && trimmed.size() == name.size()) return endNameOfHash(*nameHash);
  return endtexts::endName(trimmed);
}

// The hash of the empty tag, which most loops have.
const std::size_t kEmptyTagHash = std::hash<TextView>()(TextView());

// The name of "\\end{name}" after "\\end": the text up to "}"; every name
// bit where no "}" comes in time.
template <class Chars>
std::uint64_t endNameAfter(Chars in) {
  skipBlanks(in);
  if (in.atEnd() || in.peek() != U'{') return 0;
  in.advance();
  char32_t name[256];
  std::size_t length = 0;
  for (;; in.advance()) {
    if (in.atEnd() || length == std::size(name)) return endtexts::kNames;
    if (in.peek() == U'}') break;
    name[length++] = in.peek();
  }
  return trimmedEndName(TextView(name, length));
}

template <class Chars>
std::uint64_t endTextsAt(Chars in) {
  if (in.atEnd()) return 0;
  if (blankStart(in.peek())) skipBlanks(in);
  if (in.atEnd()) return 0;
  switch (in.peek()) {
    case U'}': return endtexts::kBrace;
    case U']': return endtexts::kBracket;
    case U'$': return endtexts::kDollar;
    case U'\\': break;
    default: return 0;
  }
  in.advance();
  if (in.atEnd()) return 0;
  if (in.peek() == U']') return endtexts::kDisplayClose;
  if (in.peek() == U')') return endtexts::kInlineClose;
  // A control word: the words that end loops are matched as prefixes, so a
  // longer word that begins with one counts as it; "end" counts only as a
  // whole word. The words differ in their first letter, which most control
  // words do not share with any of them.
  const auto follows = [&in](std::u32string_view rest) {
    for (char32_t c : rest) {
      in.advance();
      if (in.atEnd() || in.peek() != c) return false;
    }
    return true;
  };
  switch (in.peek()) {
    case U'f': return follows(U"i"sv) ? endtexts::kFi : 0;
    case U'o': return follows(U"r"sv) ? endtexts::kOr : 0;
    case U'e': break;
    default: return 0;
  }
  in.advance();
  if (in.atEnd()) return 0;
  if (in.peek() == U'l') return follows(U"se"sv) ? endtexts::kElse : 0;
  if (in.peek() != U'n' || !follows(U"d"sv)) return 0;
  in.advance();
  return in.atEnd() || !isLetter(in.peek()) ? endNameAfter(in) : 0;
}

}  // namespace

MemoReader itemReaderOf(MemoReader loop) {
  switch (loop) {
    case MemoReader::BraceItemsTex:
    case MemoReader::BracketItemsTex:
    case MemoReader::EnvironmentItemsTex:
    case MemoReader::FiBodyItemsTex:
      return MemoReader::ElementsTex;
    case MemoReader::BraceItemsMath:
    case MemoReader::EnvironmentItemsMath:
    case MemoReader::FormulaItems:
    case MemoReader::MathEnvironmentItems:
    case MemoReader::FiBodyItemsMath:
      return MemoReader::ElementsMath;
    case MemoReader::ArgumentItemsTex:
    case MemoReader::OptionalItemsTex:
      return MemoReader::ArgumentsTex;
    case MemoReader::ArgumentItemsMath:
    case MemoReader::OptionalItemsMath:
      return MemoReader::ArgumentsMath;
    case MemoReader::ArgumentItemsDef:
    case MemoReader::OptionalItemsDef:
      return MemoReader::ArgumentsDef;
    default:
      return loop;
  }
}

std::uint64_t endtexts::endName(TextView name) { return endNameOfHash(std::hash<TextView>()(name)); }

std::uint64_t endtexts::atSlowly(const Input& in) {
  if (in.atEnd()) return 0;
  const TextView rest = in.segmentRest();
  // One space before a character that begins no end text and no blank, within one text.
  if (rest[0] == U' ' && rest.size() > 1 && beginsNoEndText(rest[1])) return 0;
  // One space before any other character that begins no blank is passed
  // over as the blanks would be.
  const std::size_t i = rest[0] == U' ' && rest.size() > 1 && !blankStart(rest[1]) ? 1 : 0;
  switch (rest[i]) {
    // The end texts of one character, and "$$", which begins with "$".
    case U'}': return kBrace;
    case U']': return kBracket;
    case U'$': return kDollar;
    case U'\\':
      // The closers, and a control sequence that begins none of the words:
      // told by the character after the backslash, within the same text.
      if (rest.size() > i + 1) {
        switch (rest[i + 1]) {
          case U']': return kDisplayClose;
          case U')': return kInlineClose;
          case U'f': case U'o': case U'e': break;
          default: return 0;
        }
      }
      break;
    default:
      if (!blankStart(rest[i])) return 0;
      break;
  }
  // Where nothing lies below the current text, its characters are all there
  // is to read: looked at in place, without moving an input's position.
  if (in.restInOneText()) return endTextsAt(TextChars{in.segmentRest()});
  return endTextsAt(in);
}

std::uint64_t endtexts::of(TextView text) { return endTextsAt(TextChars{text}); }

std::uint64_t loopEndTexts(MemoReader loop, TextView tag) {
  switch (loop) {
    case MemoReader::BraceItemsTex:
    case MemoReader::BraceItemsMath:
    case MemoReader::ArgumentItemsTex:
    case MemoReader::ArgumentItemsMath:
    case MemoReader::ArgumentItemsDef:
    case MemoReader::ContentsItemsTex:
    case MemoReader::ContentsItemsMath:
    case MemoReader::ContentsItemsDef:
    case MemoReader::DefinitionBodyItems:
      return endtexts::kBrace;
    case MemoReader::BracketItemsTex:
    case MemoReader::OptionalItemsTex:
    case MemoReader::OptionalItemsMath:
    case MemoReader::OptionalItemsDef:
      return endtexts::kBracket;
    case MemoReader::EnvironmentItemsTex:
    case MemoReader::EnvironmentItemsMath:
    case MemoReader::MathEnvironmentItems:
      return trimmedEndName(tag);
    case MemoReader::FormulaItems:
      return endtexts::of(tag);
    case MemoReader::FiBodyItemsTex:
    case MemoReader::FiBodyItemsMath:
      return endtexts::kFi;
    default:
      return 0;
  }
}

LoopFacts loopFactsOf(MemoReader loop, TextView tag) {
  const std::size_t tagHash = tag.empty() ? kEmptyTagHash : std::hash<TextView>()(tag);
  std::uint64_t ownEnd = 0;
  switch (loop) {
    case MemoReader::EnvironmentItemsTex:
    case MemoReader::EnvironmentItemsMath:
    case MemoReader::MathEnvironmentItems:
      ownEnd = trimmedEndName(tag, &tagHash);
      break;
    default:
      ownEnd = loopEndTexts(loop, tag);
      break;
  }
  return LoopFacts{itemReaderOf(loop), ownEnd, (static_cast<std::uint64_t>(loop) + 1) * 0x9E3779B97F4A7C15ULL ^ tagHash};
}

std::size_t FailureMemo::KeyHash::operator()(const Key& k) const {
  std::size_t h = std::hash<std::uint64_t>()(k.segment);
  auto mix = [&h](std::size_t v) { mixHash(h, v); };
  mix(k.offset);
  mix(k.point.line);
  mix(k.point.column);
  mix(std::hash<std::uint64_t>()(k.macros));
  mix(std::hash<std::uint64_t>()(k.environments));
  mix(static_cast<std::size_t>(k.reader));
  mix(std::hash<TextView>()(k.tag));
  return h;
}

FailureMemo::Key FailureMemo::keyOf(MemoReader reader, const Cursor& at, TextView tag) const {
  // Line 0 names no position, so the keys of the two modes never meet.
  const Point point = errors_.on() ? at.point() : Point{0, 0};
  return Key{at.input.segmentId(), at.input.offset(), point, at.state.macroState.version(),
             at.state.environmentState.version(), reader, tag};
}

const FailureMemo::Failure* FailureMemo::findRecorded(MemoReader reader, const Cursor& at, TextView tag) const {
  auto it = failures_.find(keyOf(reader, at, tag));
  return it == failures_.end() ? nullptr : &it->second;
}

void FailureMemo::markPlace(std::uint64_t segment, std::uint32_t offset) {
  if (places_.empty()) places_.assign((std::size_t{1} << placeBits_) / 64, 0);
  // At most one place marked per eight bits, so that few lookups at places
  // without a record get past the bit.
  if (++marked_ * 8 > (std::size_t{1} << placeBits_) && placeBits_ < kMostPlaceBits) widenPlaces();
  setPlace(placeBit(segment, offset));
}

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
  mixHash(h, static_cast<std::size_t>(k.reader));
  mixHash(h, std::hash<std::uint64_t>()(k.macros));
  mixHash(h, std::hash<std::uint64_t>()(k.environments));
  return h * 0x9E3779B97F4A7C15ULL;
}

std::uint32_t FailureMemo::findLoopRecorded(const LoopKey& key) const {
  const std::size_t mask = loopSlots_.size() - 1;
  for (std::size_t i = hashOf(key) & mask;; i = (i + 1) & mask) {
    const std::uint32_t slot = loopSlots_[i];
    if (slot == 0) return kNoRecord;
    const LoopRecord& r = loops_[slot - 1];
    if (r.live && r.key == key) return slot - 1;
  }
}

void FailureMemo::insertSlot(std::uint32_t record) {
  const std::size_t mask = loopSlots_.size() - 1;
  std::size_t i = hashOf(loops_[record].key) & mask;
  while (loopSlots_[i] != 0) i = (i + 1) & mask;
  loopSlots_[i] = record + 1;
}

void FailureMemo::rebuildSlots(std::size_t size) {
  loopSlots_.assign(size, 0);
  movedLoops_ = 0;
  for (std::uint32_t r = 0; r < loops_.size(); ++r)
    if (loops_[r].live) insertSlot(r);
}

void FailureMemo::recordLoop(MemoReader reader, const Cursor& at, const LoopFailure& failure) {
  const LoopKey key{at.input.segmentId(), at.input.offset(), reader, at.state.macroState.version(),
                    at.state.environmentState.version()};
  if (!loopSlots_.empty() && findLoopRecorded(key) != kNoRecord) return;
  markPlace(at);
  loops_.push_back(LoopRecord{key, failure, true, at.input.segment()});
  ++liveLoops_;
  // At most half the slots are taken, forgotten and moved records included.
  if ((loops_.size() + movedLoops_) * 2 > loopSlots_.size()) rebuildSlots(std::max<std::size_t>(1024, loopSlots_.size() * 2));
  else insertSlot(static_cast<std::uint32_t>(loops_.size() - 1));
  if (logging_) loopLog_.push_back(LoggedLoop{static_cast<std::uint32_t>(loops_.size() - 1), Memory::of(at)});
}

bool liesBehind(const void* segment, std::uint32_t offset, const DocumentAnchor& reading) {
  const auto* s = static_cast<const Segment*>(segment);
  if (s == nullptr) return false;
  const DocumentAnchor anchor = s->fromDocument ? DocumentAnchor{s, offset} : DocumentAnchor{s->anchor, s->anchorOffset};
  return anchor.segment == reading.segment && anchor.offset < reading.offset;
}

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
  rebuildSlots(std::max<std::size_t>(1024, std::bit_ceil(kept * 2 + 1)));
  dropAt_ = std::max<std::size_t>(4096, kept * 2);
}

void FailureMemo::record(MemoReader reader, const Cursor& at, const ParseError& error, bool consumed,
                         TextView tag) {
  markPlace(at);
  const auto [it, added] = failures_.emplace(keyOf(reader, at, tag), Failure{error, consumed});
  if (added && logging_) log_.push_back(LoggedFailure{&it->first, Memory::of(at)});
}

namespace {
template <class Memory>
bool unreachableAfterRelease(const Arena& arena, const Arena::Mark& mark, const Memory& m) {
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

void FailureMemo::forgetLogged(const Arena& arena, const Arena::Mark& mark, const LogMark& from, const Input& next,
                               SegmentTable& segments, const Arena::Mark& oldest) {
  // Most elements list nothing.
  if (from.loops == loopLog_.size() && from.failures == log_.size()) return;
  const DocumentAnchor reading = next.documentAnchor();
  // Where a record at `segment` and `offset` lives on: the same segment, a
  // copy of it, or nowhere (nullptr).
  const auto livesOn = [&](const Memory& m, std::uint32_t offset, TextView tag) -> const Segment* {
    if (!unreachableAfterRelease(arena, mark, m)) return m.segment;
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
    if (segment != logged.memory.segment && r.live) {
      // Its old slot stays taken too, and matches no key any more.
      r.key.segment = segment->id;
      r.segment = segment;
      logged.memory.segment = segment;
      markPlace(segment->id, r.key.offset);
      ++movedLoops_;
      if ((loops_.size() + movedLoops_) * 2 > loopSlots_.size()) rebuildSlots(loopSlots_.size() * 2);
      else insertSlot(logged.record);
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
      const Key key = *k;
      failures_.erase(key);
      continue;
    }
    if (segment != logged.memory.segment) {
      // The node keeps its place in memory, so the listed key stays valid.
      auto node = failures_.extract(*k);
      node.key().segment = segment->id;
      logged.memory.segment = segment;
      markPlace(segment->id, k->offset);
      if (!failures_.insert(std::move(node)).inserted) continue;
    }
    log_[kept++] = logged;  // still listed for the elements still open
  }
  log_.resize(kept);
}

}  // namespace morvane
