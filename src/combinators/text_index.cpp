#include "combinators/text_index.hpp"

#include <algorithm>
#include <functional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace morvane {
namespace {

/// The column a tab at `column` moves to.
std::uint32_t tabStop(std::uint32_t column) { return column + 8 - ((column - 1) % 8); }

/// `p` moved over `chars` one character after another.
Point advanceOneByOne(TextView chars, Point p) {
  for (char32_t c : chars) {
    if (c == U'\n') {
      ++p.line;
      p.column = 1;
    } else if (c == U'\t') {
      p.column = tabStop(p.column);
    } else {
      ++p.column;
    }
  }
  return p;
}

#if defined(__SSE2__)
/// One bit per character of the sixteen at `p`, in order: whether it is `wanted`'s.
unsigned equalMask(const char32_t* p, __m128i wanted) {
  const auto* v = reinterpret_cast<const __m128i*>(p);
  const auto equal = [&](int k) { return _mm_cmpeq_epi32(_mm_loadu_si128(v + k), wanted); };
  // The comparisons packed to bytes.
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_packs_epi16(_mm_packs_epi32(equal(0), equal(1)), _mm_packs_epi32(equal(2), equal(3)))));
}
#endif

/// The first index of `c` in `text` from `from` on, or the text's length:
/// sixteen characters at a time where it can.
std::size_t firstOf(TextView text, std::size_t from, char32_t c) {
  if (from >= text.size()) return text.size();
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi32(static_cast<int>(c));
  for (; text.size() - i >= 16; i += 16)
    if (const unsigned found = equalMask(text.data() + i, wanted); found != 0)
      return i + static_cast<unsigned>(__builtin_ctz(found));
#endif
  for (; i < text.size(); ++i)
    if (text[i] == c) return i;
  return text.size();
}

/// `p` moved over `chars` as one character after another moves it. Only a
/// line feed and a tab move it otherwise than by a column, and only the
/// characters after the last line feed count for the column: the line feeds
/// are counted sixteen characters at a time where it can (a verbatim text
/// passed is mostly long), and the tabs of the last line alone are looked at.
Point advanceDirectly(TextView chars, Point p) {
  // Most moves are short: a closer near its opener.
  if (chars.size() < 32) return advanceOneByOne(chars, p);
  std::size_t i = 0;
  std::uint32_t lines = 0;
  std::size_t start = 0;  // the first character after the last line feed
#if defined(__SSE2__)
  const __m128i lineFeed = _mm_set1_epi32(static_cast<int>(U'\n'));
  __m128i counts = _mm_setzero_si128();  // minus the line feeds, per lane
  std::size_t lastBlock = chars.size();  // the last block holding a line feed
  for (; chars.size() - i >= 16; i += 16) {
    const auto* v = reinterpret_cast<const __m128i*>(chars.data() + i);
    const __m128i e0 = _mm_cmpeq_epi32(_mm_loadu_si128(v), lineFeed);
    const __m128i e1 = _mm_cmpeq_epi32(_mm_loadu_si128(v + 1), lineFeed);
    const __m128i e2 = _mm_cmpeq_epi32(_mm_loadu_si128(v + 2), lineFeed);
    const __m128i e3 = _mm_cmpeq_epi32(_mm_loadu_si128(v + 3), lineFeed);
    counts = _mm_add_epi32(counts, _mm_add_epi32(_mm_add_epi32(e0, e1), _mm_add_epi32(e2, e3)));
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(e0, e1), _mm_or_si128(e2, e3))) != 0) lastBlock = i;
  }
  counts = _mm_add_epi32(counts, _mm_shuffle_epi32(counts, _MM_SHUFFLE(1, 0, 3, 2)));
  counts = _mm_add_epi32(counts, _mm_shuffle_epi32(counts, _MM_SHUFFLE(2, 3, 0, 1)));
  lines = static_cast<std::uint32_t>(-_mm_cvtsi128_si32(counts));
  if (lastBlock != chars.size())
    start = lastBlock + 32 - static_cast<std::size_t>(__builtin_clz(equalMask(chars.data() + lastBlock, lineFeed)));
#endif
  for (; i < chars.size(); ++i)
    if (chars[i] == U'\n') {
      ++lines;
      start = i + 1;
    }
  if (lines != 0) {
    p.line += lines;
    p.column = 1;
  }
  const std::size_t tab = firstOf(chars, start, U'\t');
  p.column += static_cast<std::uint32_t>(tab - start);
  return advanceOneByOne(chars.substr(tab), p);
}

/// The first index of `offsets` holding an offset at or after `from`.
std::size_t firstFrom(const std::vector<std::uint32_t>& offsets, std::size_t from) {
  return static_cast<std::size_t>(std::lower_bound(offsets.begin(), offsets.end(), from) - offsets.begin());
}

/// The offsets of `c` in `text`, ascending, appended to `offsets`: sixteen
/// characters at a time where it can, as a text searched for a closer is
/// mostly long and holds few.
void appendOffsetsOf(TextView text, char32_t c, std::vector<std::uint32_t>& offsets) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi32(static_cast<int>(c));
  for (; text.size() - i >= 16; i += 16)
    for (unsigned found = equalMask(text.data() + i, wanted); found != 0; found &= found - 1)
      offsets.push_back(static_cast<std::uint32_t>(i + static_cast<unsigned>(__builtin_ctz(found))));
#endif
  for (; i < text.size(); ++i)
    if (text[i] == c) offsets.push_back(static_cast<std::uint32_t>(i));
}

}  // namespace

std::size_t TextIndex::KeyHash::operator()(const Key& k) const {
  return static_cast<std::size_t>(k.segment * 0x9E3779B97F4A7C15ULL) ^ (static_cast<std::size_t>(k.c) << 40);
}

const TextIndex::Places& TextIndex::placesOf(const Segment* segment, char32_t c) {
  auto [it, made] = places_.try_emplace(Key{segment->id, c});
  Places& places = it->second;
  if (!made) return places;
  places.segment = segment;
  appendOffsetsOf(TextView(segment->data, segment->length), c, places.offsets);
  if (c == U'\t') {
    // A tab `gap` characters after the one before it moves the column on by
    // the tab stops the characters between pass, whatever column the tab
    // before moved to (tab stops lie eight columns apart).
    places.tabColumns.reserve(places.offsets.size());
    std::uint32_t column = 0;
    for (std::size_t i = 0; i < places.offsets.size(); ++i) {
      if (i > 0) column += 8 * ((places.offsets[i] - places.offsets[i - 1] - 1) / 8) + 8;
      places.tabColumns.push_back(column);
    }
  }
  return places;
}

std::size_t TextIndex::find(const Segment* segment, std::size_t from, char32_t c) {
  const TextView text(segment->data, segment->length);
  const std::size_t near = std::min(text.size(), from + kDirect);
  if (const std::size_t i = firstOf(text.substr(0, near), from, c); i < near || near == text.size()) return i;
  const Places& places = placesOf(segment, c);
  const std::size_t i = firstFrom(places.offsets, near);
  return i < places.offsets.size() ? places.offsets[i] : text.size();
}

Point TextIndex::advance(const Segment* segment, std::size_t from, std::size_t to, Point p) {
  if (to - from <= kDirect) return advanceDirectly(TextView(segment->data + from, to - from), p);
  // After the last line feed passed, the column starts again at 1.
  const Places& lines = placesOf(segment, U'\n');
  const std::size_t firstLine = firstFrom(lines.offsets, from);
  const std::size_t lastLine = firstFrom(lines.offsets, to);
  std::size_t start = from;
  if (lastLine > firstLine) {
    p.line += static_cast<std::uint32_t>(lastLine - firstLine);
    p.column = 1;
    start = lines.offsets[lastLine - 1] + 1;
  }
  // From `start` on no line feed comes before `to`: the tabs of one line.
  const Places& tabs = placesOf(segment, U'\t');
  const std::size_t firstTab = firstFrom(tabs.offsets, start);
  const std::size_t endTab = firstFrom(tabs.offsets, to);
  if (firstTab == endTab) {
    p.column += static_cast<std::uint32_t>(to - start);
    return p;
  }
  const std::uint32_t afterFirst = tabStop(p.column + (tabs.offsets[firstTab] - static_cast<std::uint32_t>(start)));
  const std::uint32_t afterLast = afterFirst + (tabs.tabColumns[endTab - 1] - tabs.tabColumns[firstTab]);
  p.column = afterLast + static_cast<std::uint32_t>(to - tabs.offsets[endTab - 1] - 1);
  return p;
}

void TextIndex::forget(const Arena& arena, const Arena::Mark& mark, std::uint64_t storedBefore) {
  if (!places_.empty())
    std::erase_if(places_, [&](const auto& entry) { return arena.allocatedSince(mark, entry.second.segment); });
  // A segment made after the mark was searched after it.
  if (needleStores_ == storedBefore) return;
  // A search whose segment goes is never asked for again: dropped, so that
  // no pointer into the memory given back is kept.
  for (NeedleSearch& s : needleSearches_)
    if (s.id != 0 && arena.allocatedSince(mark, s.segment)) {
      s.id = 0;
      s.segment = nullptr;
    }
}

std::size_t TextIndex::needlesRemembered() const {
  return static_cast<std::size_t>(
      std::count_if(needleSearches_.begin(), needleSearches_.end(), [](const NeedleSearch& s) { return s.id != 0; }));
}

CharSearch TextIndex::search(const Input& from, char32_t c) {
  const Segment* seg = from.seg_;
  std::size_t off = from.off_;
  Point pos = from.pos_;
  std::uint64_t inserted = 0;
  while (seg) {
    const TextView text(seg->data, seg->length);
    const std::size_t found = find(seg, off, c);
    if (!seg->fromDocument) inserted += found - off;
    if (found < text.size())
      return {CharSearch::End::Found, Input(seg, static_cast<std::uint32_t>(found), advance(seg, off, found, pos)),
              inserted};
    // Reading on past the end of this text is where a trap raises its stop.
    if (seg->trap) return {CharSearch::End::Trapped, from, inserted};
    pos = advance(seg, off, text.size(), pos);
    off = seg->belowOffset;
    seg = seg->below;
  }
  return {CharSearch::End::Absent, from, inserted};
}

namespace {

enum class Match : std::uint8_t { Whole, Differs, Trapped };

/// Whether `needle` stands at `off` of `seg` (a character of it), as reading
/// the characters one by one would compare them: Trapped where that would
/// read past a trap first.
Match matchAt(const Segment* seg, std::uint32_t off, TextView needle) {
  // Mostly the needle would end within this text.
  if (seg->length - off >= needle.size()) {
    for (std::size_t i = 0; i < needle.size(); ++i)
      if (seg->data[off + i] != needle[i]) return Match::Differs;
    return Match::Whole;
  }
  for (char32_t c : needle) {
    while (seg != nullptr && off >= seg->length) {
      if (seg->trap) return Match::Trapped;
      off = seg->belowOffset;
      seg = seg->below;
    }
    if (seg == nullptr || seg->data[off] != c) return Match::Differs;
    ++off;
  }
  return Match::Whole;
}

}  // namespace

const TextIndex::NeedleSearch* TextIndex::remembered(const Segment* segment, std::uint32_t from, TextView needle) {
  for (NeedleSearch& s : needleSearches_) {
    if (s.id != segment->id || !s.holds(needle)) continue;
    s.lastUse = ++needleUses_;
    // Every search from further on up to the place found meets the same.
    const bool foundBefore = s.end == CharSearch::End::Found && s.foundSegment == segment && s.found < from;
    return s.from <= from && !foundBefore ? &s : nullptr;
  }
  return nullptr;
}

void TextIndex::remember(const Segment* segment, std::uint32_t from, TextView needle, CharSearch::End end,
                         const Segment* foundSegment, std::uint32_t found) {
  // The search of this needle in this segment is replaced by the new one;
  // without one, the search used least lately.
  NeedleSearch* replaced = &needleSearches_[0];
  for (NeedleSearch& s : needleSearches_) {
    if (s.id == segment->id && s.holds(needle)) {
      replaced = &s;
      break;
    }
    if (s.lastUse < replaced->lastUse) replaced = &s;
  }
  replaced->id = segment->id;
  replaced->segment = segment;
  replaced->from = from;
  replaced->end = end;
  replaced->foundSegment = foundSegment;
  replaced->found = found;
  replaced->lastUse = ++needleUses_;
  ++needleStores_;
  replaced->size = static_cast<std::uint32_t>(needle.size());
  std::copy(needle.begin(), needle.end(), replaced->needle);
}

CharSearch TextIndex::search(const Input& from, TextView needle) {
  if (needle.size() == 1) return search(from, needle[0]);
  // Text by text: the matches that begin in a text (they may end in texts
  // below it), then the rest below. What a search from a long text met is
  // remembered for that text: a reader left open again and again (a verbatim
  // environment a macro opens) searches the same text from further on, under
  // a short text new each time.
  const bool remembers = needle.size() <= kLongestNeedle;
  pendingSearches_.clear();
  const Segment* seg = from.seg_;
  std::uint32_t off = from.off_;
  CharSearch::End end = CharSearch::End::Absent;
  const Segment* foundSegment = nullptr;
  std::uint32_t found = 0;
  bool answered = false;       // by a search remembered
  std::uint64_t inserted = 0;  // characters of text put back looked through
  while (seg != nullptr) {
    const TextView text(seg->data, seg->length);
    const bool longRest = remembers && off < text.size() && text.size() - off > kDirect;
    if (longRest) {
      if (const NeedleSearch* s = remembered(seg, off, needle)) {
        answered = true;
        end = s->end;
        foundSegment = s->foundSegment;
        found = s->found;
        break;
      }
      pendingSearches_.push_back({seg, off});
    }
    // The characters are looked at directly, not indexed: a search that is
    // not answered by one remembered reads up to its end once (a far end
    // text is mostly searched for again from further on, and then remembered).
    std::size_t at = firstOf(text, off, needle[0]);
    Match match = Match::Differs;
    while (at < text.size()) {
      match = matchAt(seg, static_cast<std::uint32_t>(at), needle);
      if (match != Match::Differs) break;
      at = firstOf(text, at + 1, needle[0]);
    }
    if (!seg->fromDocument) inserted += (match == Match::Whole ? at : text.size()) - off;
    if (match == Match::Whole) {
      end = CharSearch::End::Found;
      foundSegment = seg;
      found = static_cast<std::uint32_t>(at);
      break;
    }
    // Reading on past the end of this text is where a trap raises its stop.
    if (match == Match::Trapped || seg->trap) {
      end = CharSearch::End::Trapped;
      break;
    }
    off = seg->belowOffset;
    seg = seg->below;
  }
  for (const auto& [segment, start] : pendingSearches_) remember(segment, start, needle, end, foundSegment, found);
  if (end != CharSearch::End::Found) return {end, from, inserted};
  // Where the texts up to the place found were read just now, the position
  // follows from their characters; a remembered search may answer from far
  // before it, and the indexed line feeds and tabs give it.
  return {CharSearch::End::Found, reach(from, foundSegment, found, !answered), inserted};
}

Input TextIndex::reach(const Input& from, const Segment* segment, std::uint32_t offset, bool direct) {
  const Segment* seg = from.seg_;
  std::size_t off = from.off_;
  Point pos = from.pos_;
  const auto moved = [&](std::size_t to) {
    const TextView text(seg->data, seg->length);
    return direct ? advanceDirectly(text.substr(off, to - off), pos) : advance(seg, off, to, pos);
  };
  while (seg != segment) {
    pos = moved(seg->length);
    off = seg->belowOffset;
    seg = seg->below;
  }
  return Input(seg, offset, moved(offset));
}

void appendTextBetween(const Input& from, const Input& to, std::u32string& out) {
  const Segment* seg = from.segment();
  std::size_t off = from.offset();
  while (seg != to.segment()) {
    out.append(seg->data + off, seg->data + seg->length);
    off = seg->belowOffset;
    seg = seg->below;
  }
  out.append(seg->data + off, seg->data + to.offset());
}

}  // namespace morvane
