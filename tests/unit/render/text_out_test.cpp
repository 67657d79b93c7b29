/*
 * Drives TextOut and a std::u32string through the same random steps and treats the string as the
 * model. Sizes and capacity are checked after each step, the text itself once per seed.
 */
#include "render/text_out.hpp"

#include <gtest/gtest.h>

#include <string>

#include "generated_text.hpp"

namespace morvane::render {
namespace {

// Appends of every length, across the room's growth, and resizing both ways
// give the text that a std::u32string given the same calls holds.
TEST(TextOut, HoldsWhatAStringGivenTheSameAppendsHolds) {
  for (std::uint64_t seed = 1; seed <= 500; ++seed) {
    test::TextGenerator draw(seed);
    // The argument only sets room aside and adds no characters, as the model starts empty.
    TextOut out(draw.below(3) * 10);
    std::u32string expected;
    for (int step = 0; step < 60; ++step) {
      switch (draw.below(4)) {
        case 0: {
          const auto c = static_cast<char32_t>(U'a' + draw.below(26));
          out.push_back(c);
          expected.push_back(c);
          break;
        }
        case 1: {
          std::u32string text(draw.below(draw.below(4) == 0 ? 300 : 12), U'x');
          for (char32_t& c : text) c = static_cast<char32_t>(U'A' + draw.below(0x300));
          out.append(text);
          expected += text;
          break;
        }
        case 2: {
          // The new size may be smaller or up to 19 larger, and characters gained must be zero, as
          // in the string.
          const std::size_t size = draw.below(expected.size() + 20);
          out.resize(size);
          expected.resize(size);
          break;
        }
        default: {
          const std::size_t n = draw.below(40);
          char32_t* room = out.roomFor(n);
          // Fewer characters than requested may be written; only the count passed to added becomes
          // part of the text.
          const std::size_t written = draw.below(n + 1);
          for (std::size_t i = 0; i < written; ++i) room[i] = static_cast<char32_t>(U'0' + i % 10);
          out.added(written);
          for (std::size_t i = 0; i < written; ++i) expected.push_back(static_cast<char32_t>(U'0' + i % 10));
          break;
        }
      }
      ASSERT_EQ(out.size(), expected.size()) << "seed " << seed << " step " << step;
      ASSERT_GE(out.capacity(), out.size());
    }
    EXPECT_EQ(out.str(), expected) << "seed " << seed;
  }
}

}  // namespace
}  // namespace morvane::render
