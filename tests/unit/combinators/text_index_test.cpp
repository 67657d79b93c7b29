#include "combinators/text_index.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "morvane/morvane.hpp"

namespace morvane {
namespace {

/// What reading `from` one character after another meets first: `c`, the
/// end, or a trap's stop; the input there and the characters before.
struct Reading {
  CharSearch::End end;
  Input at;
  std::u32string before;
};
Reading readUpTo(Input in, char32_t c) {
  std::u32string before;
  try {
    while (!in.atEnd()) {
      if (in.peek() == c) return {CharSearch::End::Found, in, before};
      before.push_back(in.peek());
      in.advance();
    }
  } catch (const Fatal&) {
    return {CharSearch::End::Trapped, in, before};
  }
  return {CharSearch::End::Absent, in, before};
}

/// A text of `length` characters, mostly letters and spaces, with line feeds,
/// tabs and the closing characters among them.
std::u32string randomText(std::mt19937& random, std::size_t length, int closers) {
  static constexpr char32_t kOthers[] = {U'\n', U'\t', U'\t', U' ', U'{', U'x'};
  std::u32string text;
  std::uniform_int_distribution<int> pick(0, 999);
  for (std::size_t i = 0; i < length; ++i) {
    const int p = pick(random);
    if (p < closers)
      text.push_back(U']');
    else if (p < 300)
      text.push_back(kOthers[static_cast<std::size_t>(p) % std::size(kOthers)]);
    else
      text.push_back(static_cast<char32_t>(U'a' + p % 26));
  }
  return text;
}

class TextIndexSearch : public testing::TestWithParam<unsigned> {};

TEST_P(TextIndexSearch, MeetsWhatReadingMeets) {
  std::mt19937 random(GetParam());
  int met[3] = {};  // the searches that ended each way
  for (int round = 0; round < 40; ++round) {
    Arena arena;
    TextIndex index;
    std::uniform_int_distribution<std::size_t> size(0, 3000);
    // Few closers or none: most searches go far, many past the end.
    const int closers = round % 3 == 0 ? 0 : round % 3 == 1 ? 1 : 20;
    const std::u32string doc = randomText(random, size(random), closers);
    Input in = Input::document(doc, arena);
    // Some positions come from inserted text read before: not the document's own.
    for (int step = static_cast<int>(random() % 700); step > 0 && !in.atEnd(); --step) in.advance();
    // Inserted texts (some long, some with a trap below) above the document.
    for (int piece = static_cast<int>(random() % 4); piece > 0; --piece) {
      const TextView text = Text::copy(randomText(random, random() % 2 ? 600 : 5, closers), arena).view();
      const InputPiece pieces[] = {{text}, {{}, random() % 4 == 0 ? "trap" : nullptr}};
      in = in.pushPieces(pieces, false, arena);
      if (random() % 2 && !in.atEnd()) in.advance();
    }
    for (int query = 0; query < 8; ++query) {
      const Reading expected = readUpTo(in, U']');
      const CharSearch found = index.search(in, U']');
      ASSERT_EQ(found.end, expected.end) << "round " << round << " query " << query;
      ++met[static_cast<int>(found.end)];
      if (found.end == CharSearch::End::Found) {
        EXPECT_EQ(found.at.segment(), expected.at.segment());
        EXPECT_EQ(found.at.offset(), expected.at.offset());
        EXPECT_EQ(found.at.point(), expected.at.point());
        std::u32string between;
        appendTextBetween(in, found.at, between);
        EXPECT_EQ(between, expected.before);
      }
      // The next query from further on, unless reading on reaches a trap.
      bool trapped = false;
      for (int step = static_cast<int>(random() % 300); step > 0 && !in.atEnd(); --step) {
        Input next = in;
        try {
          next.advance();
        } catch (const Fatal&) {
          trapped = true;
          break;
        }
        in = next;
      }
      if (trapped) break;
    }
  }
  for (int n : met) EXPECT_GT(n, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, TextIndexSearch, testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

TEST(TextIndex, MovesOverLinesAndTabsAsReadingDoes) {
  // Tabs on the line where the move starts, far from its column 1, and on later lines.
  std::u32string text = U"ab\tc";
  for (int i = 0; i < 100; ++i) text += U"x\t\tyyyyyyyyy\t ";
  text += U"\n\t\tz";
  for (int i = 0; i < 300; ++i) text += U"w";
  text += U"\t!";
  TextIndex index;
  for (std::size_t from : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{517}}) {
    const Point start{7, 13};  // a column that inserted text read before left
    Point expected = start;
    for (std::size_t to = from; to <= text.size(); ++to) {
      EXPECT_EQ(index.advance(text, from, to, start), expected) << from << ".." << to;
      if (to == text.size()) break;
      const char32_t c = text[to];
      expected = c == U'\n'   ? Point{expected.line + 1, 1}
                 : c == U'\t' ? Point{expected.line, expected.column + 8 - (expected.column - 1) % 8}
                              : Point{expected.line, expected.column + 1};
    }
  }
}

TEST(TextIndex, ForgetsTheTextsOfMemoryGivenBack) {
  Arena arena;
  TextIndex index;
  const std::u32string doc(1000, U'a');
  EXPECT_EQ(index.find(doc, 0, U']'), doc.size());
  const Arena::Mark mark = arena.mark();
  const TextView inserted = Text::copy(std::u32string(1000, U'b') + U"]", arena).view();
  EXPECT_EQ(index.find(inserted, 0, U']'), 1000u);
  EXPECT_EQ(index.indexed(), 2u);
  index.forget(arena, mark);
  EXPECT_EQ(index.indexed(), 1u);  // the document's text lives on
}

}  // namespace
}  // namespace morvane
