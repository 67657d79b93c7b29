// The conversion's rendered text is kept in pieces that go to a text of one
// byte per character, the wider ones noted apart: what it holds must be what
// the renderer makes writing to one string, through long runs, characters
// beyond ISO 8859-1 and texts taken back to a mark.
#include "pipeline/rendered_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generated_text.hpp"
#include "pipeline/compact_text.hpp"
#include "pipeline/conversion.hpp"

namespace morvane::pipeline {
namespace {

constexpr std::uint64_t kCases = 300;

// Characters a text is made of: the ends of the byte range, and some beyond it.
constexpr char32_t kCharacters[] = {U'a', U' ', U'\n', U'\0', U'\xFF', U'\xE9', U'\u2013', U'\U0001F600'};

std::u32string drawnText(test::TextGenerator& draw, std::size_t maxLength, bool beyondLatin1) {
  std::u32string text(draw.below(maxLength + 1), U'a');
  for (char32_t& c : text)
    if (draw.below(4) == 0) c = kCharacters[draw.below(beyondLatin1 ? std::size(kCharacters) : 6)];
  return text;
}

TEST(CompactText, HoldsWhatWasAppendedAndKept) {
  for (std::uint64_t seed = 1; seed <= kCases; ++seed) {
    test::TextGenerator draw(seed);
    // Room for less than is appended, and sometimes none.
    CompactText text(draw.below(3) * 1000);
    std::u32string expected;
    // The first character beyond ISO 8859-1 comes late, early or never.
    const std::size_t wideFrom = draw.below(12);
    for (std::size_t step = 0; step < 12; ++step) {
      if (draw.below(4) == 0) {
        const std::size_t size = draw.below(expected.size() + 1);
        text.truncate(size);
        expected.resize(size);
      } else {
        const std::u32string piece = drawnText(draw, draw.below(2) == 0 ? 20 : 3000, step >= wideFrom);
        text.append(piece);
        expected += piece;
      }
      ASSERT_EQ(text.size(), expected.size()) << "seed " << seed << " step " << step;
    }
    ASSERT_EQ(text.str(), expected) << "seed " << seed;
    // A byte for each character, and the wider ones apart, in order.
    std::size_t noted = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const char32_t c = expected[i];
      ASSERT_EQ(static_cast<unsigned char>(text.bytes()[i]), c <= 0xFF ? c : 0) << "seed " << seed << " at " << i;
      if (c <= 0xFF) continue;
      ASSERT_LT(noted, text.beyond().size()) << "seed " << seed;
      EXPECT_EQ(text.beyond()[noted].at, i) << "seed " << seed;
      ++noted;
    }
    EXPECT_EQ(noted, text.beyond().size()) << "seed " << seed;
  }
}

// Nodes that make the renderer look at what comes next (an accent without
// its letter, a letter symbol whose word goes on), print a character beyond
// ISO 8859-1, or print a text of their own.
constexpr std::u32string_view kElements[] = {U"\\'", U"\\ss", U"\\textendash", U"\\textbf{bold}", U"$x$", U"\\o"};

// Plain runs: letters, digits, symbols, each after at most one space; the
// braces and "&" print nothing.
constexpr std::u32string_view kPlain[] = {U"a", U"e", U" e", U"1", U",", U"{", U"}", U"&", U" \xE9", U"\xFF"};

TEST(RenderedText, HoldsWhatTheRendererWritesToOneText) {
  Arena arena;
  Env env(arena);
  env.grammar = &morvaneGrammar();
  env.nestingBound = 100;
  std::vector<const Tex*> elements;
  for (const std::u32string_view source : kElements)
    elements.push_back(readExpr("t", source, env)->as<TexRoot>().contents[0]);

  for (std::uint64_t seed = 1; seed <= kCases; ++seed) {
    test::TextGenerator draw(seed);
    CompactText text(draw.below(2) * 5000);
    std::vector<std::u32string> runs;  // the plain texts given, kept alive
    {
      // Pieces of the longest length, and of short ones that runs and items cross often.
      RenderedText sink(text, draw.below(2) == 0 ? RenderedText::kLongestPiece : 2 + draw.below(300));
      render::TextOut expected;
      render::ElementSequence sequence;
      std::vector<std::pair<BodySink::Mark, BodySink::Mark>> marks;  // the sink's, and one of its own
      for (std::size_t step = 0; step < 40; ++step) {
        switch (draw.below(6)) {
          case 0:
          case 1: {
            const Tex* element = draw.pick(std::span<const Tex* const>(elements));
            sink.item(element);
            sequence.renderCleaned(*element, expected);
            break;
          }
          case 2:
          case 3: {
            // Runs shorter and longer than the pieces the sink keeps.
            std::u32string run = draw.pieces(kPlain, draw.below(3) == 0 ? 6000 : 8);
            if (!run.empty() && run[0] == U' ') run.erase(0, 1);
            runs.push_back(std::move(run));
            sink.plainText(runs.back());
            sequence.renderPlainText(runs.back(), expected);
            break;
          }
          case 4:
            marks.push_back({sink.mark(), BodySink::Mark{expected.size(), sequence.state(), 0}});
            break;
          default:
            if (marks.empty()) break;
            const auto [mark, own] = marks[draw.below(marks.size())];
            sink.takeBack(mark);
            expected.resize(own.size);
            sequence = render::ElementSequence::resumed(own.state);
            std::erase_if(marks, [&](const auto& m) { return m.first.size > mark.size; });
            break;
        }
        ASSERT_EQ(sink.mark().size, expected.size()) << "seed " << seed << " step " << step;
        ASSERT_EQ(sink.mark().state, sequence.state()) << "seed " << seed << " step " << step;
      }
      sink.settle();
      ASSERT_EQ(text.str(), expected.str()) << "seed " << seed;
    }
  }
}

}  // namespace
}  // namespace morvane::pipeline
