#include "combinators/text_index.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "morvane/morvane.hpp"

namespace morvane {
namespace {

/// What reading `from` one character after another, trying `needle` after
/// each, meets first: the needle, the end, or a trap's stop; the input there
/// and the characters before.
struct Reading {
  CharSearch::End end;
  Input at;
  std::u32string before;
};
Reading readUpTo(Input in, TextView needle) {
  std::u32string before;
  try {
    while (!in.atEnd()) {
      Input tried = in;
      std::size_t matched = 0;
      while (matched < needle.size() && !tried.atEnd() && tried.peek() == needle[matched]) {
        ++matched;
        if (matched < needle.size()) tried.advance();
      }
      if (matched == needle.size()) return {CharSearch::End::Found, in, before};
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

/// The position after `c`, read at `p`.
Point passed(Point p, char32_t c) {
  return c == U'\n'   ? Point{p.line + 1, 1}
         : c == U'\t' ? Point{p.line, p.column + 8 - (p.column - 1) % 8}
                      : Point{p.line, p.column + 1};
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
      // One character, and a needle of two whose first character is often
      // not followed by the second.
      for (const TextView needle : {TextView(U"]"), TextView(U"]x")}) {
        const Reading expected = readUpTo(in, needle);
        const CharSearch found = needle.size() == 1 ? index.search(in, needle[0]) : index.search(in, needle);
        ASSERT_EQ(found.end, expected.end)
            << "round " << round << " query " << query << " needle size " << needle.size();
        if (needle.size() == 1) ++met[static_cast<int>(found.end)];
        if (found.end == CharSearch::End::Found) {
          EXPECT_EQ(found.at.segment(), expected.at.segment());
          EXPECT_EQ(found.at.offset(), expected.at.offset());
          EXPECT_EQ(found.at.point(), expected.at.point());
          std::u32string between;
          appendTextBetween(in, found.at, between);
          EXPECT_EQ(between, expected.before);
        }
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
  Arena arena;
  const Segment* segment = Input::document(text, arena).segment();
  for (std::size_t from : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{517}}) {
    const Point start{7, 13};  // a column that inserted text read before left
    Point expected = start;
    for (std::size_t to = from; to <= text.size(); ++to) {
      EXPECT_EQ(index.advance(segment, from, to, start), expected) << from << ".." << to;
      if (to == text.size()) break;
      expected = passed(expected, text[to]);
    }
  }
}

TEST(TextIndex, MovesOverAnyMixOfLinesAndTabsAsReadingDoes) {
  // Line feeds and tabs per thousand characters: none, sparse, dense, and
  // mostly both, so that blocks of characters end and begin with either.
  struct Mix {
    int lineFeeds;
    int tabs;
  };
  const Mix mixes[] = {{0, 0}, {0, 30}, {3, 0}, {20, 20}, {100, 300}, {450, 450}};
  std::mt19937 random(7);
  std::uniform_int_distribution<int> pick(0, 999);
  for (const Mix mix : mixes) {
    std::u32string text;
    for (int i = 0; i < 1200; ++i) {
      const int p = pick(random);
      text.push_back(p < mix.lineFeeds ? U'\n' : p < mix.lineFeeds + mix.tabs ? U'\t' : U'a' + p % 26);
    }
    text += U"]x";
    Arena arena;
    const Input doc = Input::document(text, arena);
    for (std::size_t from : {0, 1, 15, 16, 17, 40, 333}) {
      TextIndex index;
      // Moves over up to a few hundred characters, from a column that
      // inserted text read before left.
      const Point start{4, 10};
      Point expected = start;
      for (std::size_t to = from; to <= from + 300; ++to) {
        ASSERT_EQ(index.advance(doc.segment(), from, to, start), expected)
            << mix.lineFeeds << "/" << mix.tabs << " " << from << ".." << to;
        expected = passed(expected, text[to]);
      }
      // A needle far off is reached with the position reading gives.
      Input in = doc;
      for (std::size_t i = 0; i < from; ++i) in.advance();
      Input reading = in;
      while (reading.peek() != U']') reading.advance();
      const CharSearch found = index.search(in, U"]x");
      ASSERT_EQ(found.end, CharSearch::End::Found);
      EXPECT_EQ(found.at.point(), reading.point()) << mix.lineFeeds << "/" << mix.tabs << " from " << from;
    }
  }
}

TEST(TextIndex, ForgetsTheTextsOfMemoryGivenBack) {
  Arena arena;
  TextIndex index;
  const std::u32string doc(1000, U'a');
  EXPECT_EQ(index.find(Input::document(doc, arena).segment(), 0, U']'), doc.size());
  const Arena::Mark mark = arena.mark();
  const TextView inserted = Text::copy(std::u32string(1000, U'b') + U"]", arena).view();
  EXPECT_EQ(index.find(Input::document(inserted, arena).segment(), 0, U']'), 1000u);
  EXPECT_EQ(index.indexed(), 2u);
  index.forget(arena, mark);
  EXPECT_EQ(index.indexed(), 1u);  // the document's text lives on
}

TEST(TextIndex, FindsANeedleAcrossTheTextsOfTheInput) {
  struct Case {
    const char* name;
    std::vector<std::u32string> texts;  // top first; the last is the document
    std::u32string needle;
    CharSearch::End end;
    std::u32string before;  // with Found
  };
  using E = CharSearch::End;
  const Case cases[] = {
      {"in_the_first_text", {U"a\\end|b", U"c"}, U"\\end", E::Found, U"a"},
      {"in_a_text_below", {U"ab", U"cd\\end"}, U"\\end", E::Found, U"abcd"},
      {"across_texts", {U"a\\en", U"d{x}"}, U"\\end{x}", E::Found, U"a"},
      {"across_three_texts", {U"a\\e", U"n", U"d}"}, U"\\end}", E::Found, U"a"},
      {"the_earlier_of_two", {U"x\\e", U"nd \\end"}, U"\\end", E::Found, U"x"},
      {"a_part_then_a_whole_one", {U"x\\en", U"x\\end"}, U"\\end", E::Found, U"x\\enx"},
      {"absent", {U"ab\\", U"c\\d"}, U"\\end", E::Absent, U""},
      {"cut_by_the_end", {U"a\\en"}, U"\\end", E::Absent, U""},
  };
  for (const Case& c : cases) {
    Arena arena;
    TextIndex index;
    Input in = Input::document(c.texts.back(), arena);
    for (auto it = c.texts.rbegin() + 1; it != c.texts.rend(); ++it) in = in.pushFront(*it, false, arena);
    // Asked twice from the start (the second answer is the one remembered),
    // then from the next character.
    for (int ask = 0; ask < 3; ++ask) {
      const Input from = ask < 2 ? in : in.next();
      const CharSearch found = index.search(from, c.needle);
      ASSERT_EQ(found.end, c.end) << c.name << " ask " << ask;
      if (c.end != E::Found) continue;
      std::u32string between;
      appendTextBetween(from, found.at, between);
      EXPECT_EQ(between, ask < 2 ? c.before : c.before.substr(1)) << c.name << " ask " << ask;
    }
  }
}

TEST(TextIndex, ANeedleTriedAcrossATrapLeavesTheReadingToTheReader) {
  Arena arena;
  TextIndex index;
  const std::u32string doc = U"nd\\end";
  const Input in = Input::document(doc, arena);
  // Trying "\\end" at the "\\e" before the trap reads past it.
  const InputPiece partFirst[] = {{U"a\\e"}, {{}, "stop"}};
  EXPECT_EQ(index.search(in.pushPieces(partFirst, false, arena), U"\\end").end, CharSearch::End::Trapped);
  // A whole needle before the trap is found.
  const InputPiece needleFirst[] = {{U"\\end"}, {{}, "stop"}};
  EXPECT_EQ(index.search(in.pushPieces(needleFirst, false, arena), U"\\end").end, CharSearch::End::Found);
}

TEST(TextIndex, RemembersNeedleSearchesOnlyWhileTheirTextsLive) {
  Arena arena;
  TextIndex index;
  // Searches are remembered in long texts only.
  const std::u32string padding(300, U' ');
  const std::u32string doc = U"a\\b\\end c" + padding;
  const Input in = Input::document(doc, arena);
  EXPECT_EQ(index.search(in, U"\\end").at.offset(), 3u);
  // From a place after the one found, the needle is searched for again.
  Input past = in;
  for (int i = 0; i < 4; ++i) past.advance();
  EXPECT_EQ(index.search(past, U"\\end").end, CharSearch::End::Absent);
  EXPECT_EQ(index.search(in.next(), U"\\end").at.offset(), 3u);
  const Arena::Mark mark = arena.mark();
  const Input inserted = in.pushFront(Text::copy(U"x\\end" + padding, arena).view(), false, arena);
  EXPECT_EQ(index.search(inserted, U"\\end").at.segment(), inserted.segment());
  EXPECT_EQ(index.needlesRemembered(), 2u);
  index.forget(arena, mark);
  EXPECT_EQ(index.needlesRemembered(), 1u);  // the document's search lives on
}

}  // namespace
}  // namespace morvane
