#include "combinators/input.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "generated_text.hpp"
#include "morvane/morvane.hpp"

namespace morvane {
namespace {

std::string drain(Input in) {
  std::string out;
  while (!in.atEnd()) {
    out.push_back(static_cast<char>(in.peek()));
    in.advance();
  }
  return out;
}

TEST(Input, PositionsAdvanceByTheSystemsRule) {
  struct Case {
    std::u32string text;
    Point after;
  };
  const Case cases[] = {
      {U"\t", {1, 9}},   {U"abcd\t", {1, 9}}, {U"abcdefgh\t", {1, 17}},
      {U"a\nb", {2, 2}}, {U"\r", {1, 2}},     {U"\n\r", {2, 2}},
  };
  for (const Case& c : cases) {
    Arena arena;
    Input in = Input::document(c.text, arena);
    while (!in.atEnd()) in.advance();
    EXPECT_EQ(in.point(), c.after) << latin1(c.text);
  }
}

TEST(Input, PushFrontKeepsThePositionAndSharesTheRest) {
  Arena arena;
  std::u32string doc = U"abc";
  Input in = Input::document(doc, arena).next();
  std::u32string inserted = U"XY";
  Input pushed = in.pushFront(inserted, false, arena);
  EXPECT_EQ(pushed.point(), (Point{1, 2}));
  EXPECT_FALSE(pushed.nextFromDocument());
  EXPECT_EQ(drain(pushed), "XYbc");
  EXPECT_EQ(drain(in), "bc");  // the old input is unchanged
  Input twice = pushed.next().pushFront(inserted, false, arena);
  EXPECT_EQ(drain(twice), "XYYbc");
  Input p = pushed;
  p.advance();
  p.advance();
  EXPECT_TRUE(p.nextFromDocument());
  EXPECT_EQ(p.point(), (Point{1, 4}));
}

TEST(Input, EmptyDocumentIsAtEnd) {
  Arena arena;
  Input in = Input::document(U"", arena);
  EXPECT_TRUE(in.atEnd());
  EXPECT_EQ(in.point(), (Point{1, 1}));
  EXPECT_TRUE(in.pushFront(U"", false, arena).atEnd());
}

}  // namespace
}  // namespace morvane

namespace morvane {
namespace {

TEST(Input, PiecesAndTrapsStandInOrder) {
  Arena arena;
  std::u32string doc = U"z";
  Input in = Input::document(doc, arena);
  const InputPiece pieces[] = {{U"ab"}, {U"", "stop here"}, {U"c"}};
  Input pushed = in.pushPieces(pieces, false, arena);
  EXPECT_EQ(pushed.peek(), U'a');
  pushed.advance();
  EXPECT_THROW(pushed.advance(), Fatal);  // reading reaches the trap after "ab"
  const InputPiece noTrap[] = {{U"x"}, {U""}, {U"y"}};
  EXPECT_EQ(drain(in.pushPieces(noTrap, false, arena)), "xyz");
  // Nothing to put in front: the input stays where it was, inside its segment too.
  std::u32string abc = U"abc";
  Input mid = Input::document(abc, arena).next().next();
  const InputPiece nothing[] = {{U""}, {U""}};
  EXPECT_EQ(drain(mid.pushPieces(nothing, false, arena)), "c");
}

TEST(Input, DocumentAnchorMovesOnlyWithDocumentCharacters) {
  Arena arena;
  std::u32string doc = U"ab";
  Input in = Input::document(doc, arena);
  Input pushed = in.pushFront(U"XYZ", false, arena);
  EXPECT_EQ(pushed.documentAnchor(), in.documentAnchor());
  EXPECT_EQ(pushed.next().documentAnchor(), in.documentAnchor());
  EXPECT_FALSE(in.next().documentAnchor() == in.documentAnchor());
}

TEST(SegmentTable, TheSameTextInFrontOfTheSameInputIsOneSegment) {
  Arena arena;
  SegmentTable table;
  const std::u32string doc = U"abc";
  const Input in = Input::document(doc, arena);
  const Input later = in.next();
  const TextView x = Text::copy(U"xy", arena).view();
  const TextView sameText = Text::copy(U"xy", arena).view();  // equal characters, another copy

  const Input first = in.pushFront(x, false, arena, &table);
  EXPECT_EQ(in.pushFront(sameText, false, arena, &table).segment(), first.segment());
  // Anything that differs makes another segment: the text, what lies below, its kind.
  EXPECT_NE(in.pushFront(Text::copy(U"xz", arena).view(), false, arena, &table).segment(), first.segment());
  EXPECT_NE(later.pushFront(x, false, arena, &table).segment(), first.segment());
  EXPECT_NE(in.pushFront(x, true, arena, &table).segment(), first.segment());
  // Pieces share their segments piece by piece, traps included.
  const InputPiece pieces[] = {{x}, {{}, "stop"}, {sameText}};
  const Input a = in.pushPieces(pieces, false, arena, &table);
  const Input b = in.pushPieces(pieces, false, arena, &table);
  EXPECT_EQ(a.segment(), b.segment());
  EXPECT_EQ(drain(first), "xyabc");
  EXPECT_THROW(drain(a), Fatal);
}

TEST(SegmentTable, NotedTextIsKnownByWhereItLies) {
  // The input layer never reads a note: any address stands for one here.
  Arena arena;
  SegmentTable table;
  const std::u32string doc = U"abc";
  const Input in = Input::document(doc, arena);
  const std::u32string region = U"xyxy";
  const int marker = 0;
  const auto* note = reinterpret_cast<const TextNote*>(&marker);
  const auto noted = [&](TextView text) {
    const InputPiece piece{text, nullptr, note, 0};
    return in.pushPieces(std::span(&piece, 1), false, arena, &table);
  };
  const TextView first(region.data(), 2);
  const TextView second(region.data() + 2, 2);  // the same characters, elsewhere
  EXPECT_EQ(noted(first).segment(), noted(first).segment());
  EXPECT_EQ(noted(first).note(), note);
  EXPECT_NE(noted(first).segment(), noted(second).segment());
  EXPECT_NE(noted(first).segment(), in.pushFront(first, false, arena, &table).segment());
  EXPECT_EQ(drain(noted(second)), "xyabc");
}

TEST(Input, SkipMovesToAKnownPosition) {
  Arena arena;
  const std::u32string doc = U"ab\ncd";
  Input in = Input::document(doc, arena);
  in.skip(3, Point{2, 1});
  EXPECT_EQ(in.peek(), U'c');
  EXPECT_EQ(in.point(), (Point{2, 1}));
  in.skip(2, Point{2, 3});
  EXPECT_TRUE(in.atEnd());
}

TEST(SegmentTable, ForgetsTheSegmentsMadeAfterAPoint) {
  Arena arena;
  SegmentTable table;
  const std::u32string doc = U"abc";
  const Input in = Input::document(doc, arena);
  const Input kept = in.pushFront(U"k", false, arena, &table);
  const std::size_t size = table.size();
  in.pushFront(U"gone", false, arena, &table);
  table.truncate(size);
  EXPECT_EQ(table.size(), size);
  EXPECT_EQ(in.pushFront(U"k", false, arena, &table).segment(), kept.segment());
  EXPECT_EQ(table.size(), size);
}

/// A table of segments put in front of a document "abc".
struct Segments {
  Arena arena;
  SegmentTable table;
  std::u32string doc = U"abc";
  Input in = Input::document(doc, arena);
  Input push(const Input& at, const char32_t* text) {
    return at.pushFront(Text::copy(text, arena).view(), false, arena, &table);
  }
};

// Texts put in front of a few places, the table cut back now and then, over
// hundreds of segments (so that the table grows, probes run long and cuts
// take many entries out of them): every text put in front of the same place
// again gives the segment made for it as long as the table keeps it, and a
// new segment once it was forgotten.
TEST(SegmentTable, KnowsExactlyTheSegmentsItKeeps) {
  constexpr std::u32string_view kLetters[] = {U"a", U"b"};
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    test::TextGenerator draw(seed);
    Segments s;
    const Input places[] = {s.in, s.in.next(), s.in.next().next()};
    struct Made {
      std::u32string text;
      std::size_t place;
      bool fromDocument;
      const Segment* segment;
    };
    std::vector<Made> kept;  // in the order they were made, as the table keeps them
    for (int step = 0; step < 3000; ++step) {
      if (draw.below(40) == 0) {
        const std::size_t size = draw.below(kept.size() + 1);
        s.table.truncate(size);
        kept.resize(size);
        ASSERT_EQ(s.table.size(), size) << "seed " << seed << " step " << step;
        continue;
      }
      const std::u32string text = U"x" + draw.pieces(kLetters, 7);
      const std::size_t place = draw.below(std::size(places));
      const bool fromDocument = draw.below(4) == 0;
      const Segment* made =
          places[place].pushFront(Text::copy(text, s.arena).view(), fromDocument, s.arena, &s.table).segment();
      const auto same = std::find_if(kept.begin(), kept.end(), [&](const Made& m) {
        return m.text == text && m.place == place && m.fromDocument == fromDocument;
      });
      if (same != kept.end()) {
        ASSERT_EQ(made, same->segment) << "seed " << seed << " step " << step;
      } else {
        for (const Made& m : kept) ASSERT_NE(made, m.segment) << "seed " << seed << " step " << step;
        kept.push_back(Made{text, place, fromDocument, made});
      }
      ASSERT_EQ(s.table.size(), kept.size()) << "seed " << seed << " step " << step;
    }
  }
}

TEST(SegmentTable, AKeptCopyStandsForTheSegmentsItsMemoryGaveBack) {
  Segments s;
  const Arena::Mark mark = s.arena.mark();
  const std::size_t size = s.table.size();
  const Input made = s.push(s.push(s.in, U"z"), U"xy");
  const Segment* copy = s.table.keep(made.segment(), s.arena, mark, mark);
  ASSERT_NE(copy, nullptr);
  // The copy and the one below it hold their own characters.
  EXPECT_FALSE(s.arena.allocatedSince(mark, copy->data));
  EXPECT_FALSE(s.arena.allocatedSince(mark, copy->below));
  EXPECT_EQ(copy->below->below, s.in.segment());
  s.table.truncate(size);
  s.table.adoptCopies();
  s.arena.release(mark);
  // The same texts in front of the same input, made again, are the copies.
  const Input again = s.push(s.push(s.in, U"z"), U"xy");
  EXPECT_EQ(again.segment(), copy);
  EXPECT_EQ(drain(again), "xyzabc");
}

TEST(SegmentTable, NoCopyLeadsToASegmentThatALaterReleaseGivesBack) {
  Segments s;
  const Arena::Mark oldest = s.arena.mark();
  const Input below = s.push(s.in, U"below");
  const Arena::Mark released = s.arena.mark();
  const Input above = s.push(below, U"above");
  EXPECT_EQ(s.table.keep(above.segment(), s.arena, released, oldest), nullptr);
  EXPECT_NE(s.table.keep(above.segment(), s.arena, released, released), nullptr);
}

TEST(SegmentTable, ANotedTextIsNotCopied) {
  // Noted texts (the branches of nested conditionals) are views of one
  // growing text: what is recorded at them is forgotten with their memory
  // instead of being copied at the end of every element.
  Segments s;
  const Arena::Mark mark = s.arena.mark();
  // The note is only compared by address here.
  const auto* note = reinterpret_cast<const TextNote*>(&s);
  const Text branch = Text::copy(U"branch", s.arena);
  const InputPiece piece{branch.view(), nullptr, note};
  const Input noted = s.in.pushPieces(std::span<const InputPiece>(&piece, 1), false, s.arena, &s.table);
  ASSERT_EQ(noted.note(), note);
  EXPECT_EQ(s.table.keep(noted.segment(), s.arena, mark, mark), nullptr);
  EXPECT_EQ(s.table.keep(s.push(noted, U"above").segment(), s.arena, mark, mark), nullptr);
}

}  // namespace
}  // namespace morvane
