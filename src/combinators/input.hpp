// Input: the remaining input of a parse, a persistent stack of text segments.
// An Input is a small value (segment, offset, position): keeping one at an
// alternative and going back to it is free. Text put in front of the input
// (macro expansions, user environments, conditional branches) becomes a new
// segment above the current one; the rest of the document is never copied.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "combinators/record_count.hpp"
#include "model/arena.hpp"
#include "model/tex.hpp"
#include "model/text.hpp"

namespace morvane {

/// The most characters a document may have: offsets in it are 32 bits wide.
inline constexpr std::uint64_t kMaxDocumentCharacters = 0xFFFFFFFF;

/// A number for a text of the input that no other text has had or will have
/// in this run of the program, on any thread (0 names none): what is
/// remembered about a text under its id cannot be taken for a later text
/// that comes to lie where it lay.
std::uint64_t newTextId();

/// What a reader above this layer keeps about a text it put in front of the
/// input, as far as this layer and the layers below the reader know it (the
/// reader that makes such texts keeps more in a note of its own kind that
/// begins with this one; see conditionals/branch_notes.hpp). Every segment
/// over such a text points to its note. The characters lie in a region that
/// lives as long as the note, where they may grow at both ends: views of
/// them in several segments are one text, told apart from others by where
/// they lie. A place in the text is named by the note's id and the offset in
/// the region, which no later text takes, even one written where the region
/// was once its memory is given back.
struct TextNote {
  std::uint64_t id;  // newTextId
  const char32_t* roomBegin;
  const char32_t* roomEnd;
  /// The offset of `c`, a character of the region.
  std::uint32_t offsetOf(const char32_t* c) const { return static_cast<std::uint32_t>(c - roomBegin); }
  /// One flag per character of the region, or nullptr for none set: the text
  /// counts as ending right before a flagged character for a control
  /// sequence whose name ends there, as it would at the end of a piece put
  /// back on its own (see Tex's textGoesOnAfterName). Flags are only ever set.
  mutable std::uint8_t* endsBefore = nullptr;
  /// Whether the text counts as ending before `c`, a character of the region.
  bool endsTextBefore(const char32_t* c) const { return endsBefore != nullptr && endsBefore[c - roomBegin] != 0; }
};

// The pointers first, then the offsets: a segment takes 64 bytes.
struct Segment {
  const char32_t* data;
  const Segment* below;  // what follows this text; nullptr at the end of the input
  const char* trap;      // a fatal message raised when reading reaches this segment, or nullptr
  // The next document character below this segment (for inserted text): where
  // reading of the document's own text resumes once the inserted text is read.
  const Segment* anchor;
  // The note of the text, or nullptr. A segment with a note is told apart
  // from others by where its characters lie, not by what they are.
  const TextNote* note;
  // The segment's own id (newTextId), given when it is made: the caches key
  // by it, not by the segment's address, which later text can take.
  std::uint64_t id = 0;
  std::uint32_t length;
  std::uint32_t belowOffset;   // where reading resumes in `below`
  std::uint32_t anchorOffset;  // where in `anchor`
  bool fromDocument;           // the characters are the document's own (not inserted text)
};

/// A piece of text to put in front of the input: characters, or a trap that
/// stops the run with `trap` when reading reaches it.
struct InputPiece {
  TextView text;
  const char* trap = nullptr;
  /// The note of the text, or nullptr (see Segment::note).
  const TextNote* note = nullptr;
  /// How many of the characters were put in front of the input before (a
  /// noted text put back again, in whole or in part): they are not counted
  /// towards the rewrite bound again.
  std::uint32_t repeated = 0;
};

/// Where the next document character lies: equal anchors mean that no document
/// character was consumed in between.
struct DocumentAnchor {
  const Segment* segment = nullptr;
  std::uint32_t offset = 0;
  friend bool operator==(const DocumentAnchor&, const DocumentAnchor&) = default;
  /// The id of the segment (0 for none).
  std::uint64_t segmentId() const { return segment ? segment->id : 0; }
};

/// The segments put in front of the input so far, by what they hold and what
/// lies below them: putting the same text in front of the same remaining input
/// again gives the same segment, so the identity of a remaining input is the
/// same however often it was made. Readers that remember where they failed key
/// on that identity; without sharing, a text put back on each of many readings
/// would never be recognised.
class SegmentTable {
 public:
  SegmentTable() = default;
  /// `interned` counts the segments made.
  explicit SegmentTable(RecordCount* interned) : interned_(interned) {}
  /// The segment equal to `wanted`, made from it in `arena` when there is none yet.
  const Segment* intern(const Segment& wanted, Arena& arena);
  /// Forgets the segments made after the first `size` (their memory is given back).
  void truncate(std::size_t size);
  std::size_t size() const { return made_.size(); }
  /// size() when the count of records (see the constructor) stood at `count`.
  std::size_t sizeBy(std::uint64_t count) const { return listedBy(made_, count); }

  /// A copy for good of `segment`, which lies in the memory of `arena` after
  /// `released` that is about to be given back, and of the segments below it
  /// that lie there too, characters included: what is known of a remaining
  /// input stays true of the copy. Once the originals are forgotten
  /// (truncate), `adoptCopies` puts the copies of interned segments in their
  /// place, so that the same text put in front of the same input again is
  /// given the copy. nullptr when a segment below lies in memory after
  /// `oldest` (at or before `released`) that stays for now but may be given
  /// back later, and nullptr for a noted text: the texts of nested
  /// conditionals are views of one growing text, and copying each view at
  /// each element's end would cost the square of their length.
  const Segment* keep(const Segment* segment, const Arena& arena, const Arena::Mark& released,
                      const Arena::Mark& oldest);
  /// Puts the copies that `keep` made since the last call in the table; the
  /// originals must be forgotten by then.
  void adoptCopies();

 private:
  // A segment with its hash, made once: the same hash finds, inserts and
  // erases it.
  struct Entry {
    const Segment* segment;
    std::size_t hash;
  };
  static std::size_t hashOf(const Segment& s);
  static Entry entryOf(const Segment* s) { return {s, hashOf(*s)}; }
  static bool equal(const Entry& a, const Entry& b);
  /// The slot of the segment equal to `e`, or of the empty slot where it would go.
  std::size_t slotOf(const Entry& e) const;
  /// The segment equal to `e`, or nullptr.
  const Segment* find(const Entry& e) const;
  /// Grows the slots where one more segment would fill more than half of them.
  void makeRoom();
  /// Puts `e` in the set unless a segment equal to it is there.
  void insert(const Entry& e);
  /// Takes the segment equal to `e` out of the set, if there is one.
  void erase(const Entry& e);
  // The interned segments, open addressed with linear probing (a null
  // segment marks an empty slot; at most half the slots are used): no
  // allocation per segment, as a macro's every call interns its pieces
  // and the element's end forgets them again.
  std::vector<Entry> slots_;
  std::size_t used_ = 0;
  struct Made {
    Entry entry;
    std::uint64_t listed;  // its number (countRecord)
  };
  std::vector<Made> made_;
  RecordCount* interned_ = nullptr;
  // The copies `keep` made, in memory that is never given back: those of the
  // release under way by their original, and those to be put in the table.
  Arena kept_;
  std::unordered_map<const Segment*, const Segment*> copies_;
  std::vector<const Segment*> toAdopt_;
};

class Input {
 public:
  Input() = default;
  /// The whole of `text` as the document, from line 1, column 1; stops the
  /// run with "Document too large: " past kMaxDocumentCharacters.
  static Input document(TextView text, Arena& arena);

  bool atEnd() const { return seg_ == nullptr; }
  /// The next character; only when !atEnd().
  char32_t peek() const { return seg_->data[off_]; }
  /// The position of the next character.
  Point point() const { return pos_; }

  /// Moves past the next character (which must exist), updating the position.
  /// Inlined at every call: it is the step of nearly every reader.
  [[gnu::always_inline]] void advance() {
    const char32_t c = seg_->data[off_];
    if (c == U'\n') {
      ++pos_.line;
      pos_.column = 1;
    } else if (c == U'\t') {
      pos_.column += 8 - ((pos_.column - 1) % 8);
    } else {
      ++pos_.column;
    }
    if (++off_ == seg_->length) popSegments();
  }
  /// Moves past the next `n` characters of the current segment (there must be
  /// that many), none of them a line feed or a tab: the column moves by `n`.
  void advanceInLine(std::uint32_t n) {
    off_ += n;
    pos_.column += n;
    if (off_ == seg_->length) popSegments();
  }
  /// Moves past the next `n` characters of the current segment (there must be
  /// that many), known to lead to `position`.
  void skip(std::uint32_t n, Point position) {
    off_ += n;
    pos_ = position;
    if (off_ == seg_->length) popSegments();
  }
  /// Moves past `chars`, which must be the next characters of the current
  /// segment: as many advance() steps, with runs free of line feeds and tabs
  /// passed at once.
  void advanceOver(TextView chars);
  Input next() const {
    Input r = *this;
    r.advance();
    return r;
  }

  /// Puts `text` in front of this input, at the same position. Costs O(1).
  /// The characters must live as long as the input (arena or static storage).
  Input pushFront(TextView text, bool fromDocument, Arena& arena, SegmentTable* table = nullptr) const;
  /// Puts the pieces, in order, in front of this input; a trap piece raises its
  /// stop only when reading reaches it.
  Input pushPieces(std::span<const InputPiece> pieces, bool fromDocument, Arena& arena,
                   SegmentTable* table = nullptr) const;
  /// An input at the same position whose remaining text is `text` alone: the
  /// rest of this input is dropped.
  Input replaceRest(TextView text, bool fromDocument, Arena& arena) const;
  /// The next document character (see DocumentAnchor).
  DocumentAnchor documentAnchor() const {
    if (!seg_) return {};
    if (seg_->fromDocument) return {seg_, off_};
    return {seg_->anchor, seg_->anchorOffset};
  }

  /// The same place in `copy`, a copy of its segment (SegmentTable::keep).
  Input inCopy(const Segment* copy) const {
    Input r = *this;
    r.seg_ = copy;
    return r;
  }

  /// The note of the text that the next character belongs to, or nullptr.
  const TextNote* note() const { return seg_ ? seg_->note : nullptr; }
  /// Whether the next character comes from the document itself.
  bool nextFromDocument() const { return seg_ != nullptr && seg_->fromDocument; }
  /// Whether the next character is text put in front of the input, not the document's own.
  bool nextInserted() const { return seg_ != nullptr && !seg_->fromDocument; }
  /// Identity of the remaining input: equal identities mean the same remaining characters.
  const Segment* segment() const { return seg_; }
  /// The id of the current segment (0 at the end of the input): equal ids
  /// and offsets mean the same remaining characters, for as long as the run
  /// lasts. What is remembered of a place keys by it.
  std::uint64_t segmentId() const { return seg_ ? seg_->id : 0; }
  std::uint32_t offset() const { return off_; }
  /// Same remaining text and position.
  bool sameAs(const Input& o) const { return seg_ == o.seg_ && off_ == o.off_ && pos_ == o.pos_; }

  /// The remaining characters up to the end of the current segment (for fast scans).
  TextView segmentRest() const { return atEnd() ? TextView() : TextView(seg_->data + off_, seg_->length - off_); }
  /// Whether `segmentRest()` is all of the remaining input (nothing lies below
  /// the current text), so that a scan of it sees everything still to be read.
  bool restInOneText() const { return seg_ != nullptr && seg_->below == nullptr; }

 private:
  friend class TextIndex;  // makes the input at a place it found without reading up to it
  Input(const Segment* seg, std::uint32_t off, Point pos) : seg_(seg), off_(off), pos_(pos) { normalise(); }
  void normalise() {
    if (seg_ && off_ >= seg_->length) popSegments();
  }
  void popSegments();  // leaves seg_ at a segment with characters left, or nullptr

  const Segment* seg_ = nullptr;
  std::uint32_t off_ = 0;
  Point pos_{1, 1};
};

}  // namespace morvane
