// The quick reading of a macro group's body against the item loop it stands
// for, on generated inputs: read with errors off, groupItems must give what
// groupItemsByLoop gives (items with positions, closing blanks, place after,
// state, fatal stop), pass as many item boundaries and leave the same loop
// records; and what it gives with errors recorded. Readings follow one
// another in one run, so that later ones meet the records of earlier ones
// (an unclosed brace leaves some). A failing case names its seed.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "macros/argument_item.hpp"
#include "reader_outcome.hpp"

namespace morvane::macros {
namespace {

using test::GeneratedInput;
using test::LoopReading;
using test::SegmentedHarness;

constexpr std::uint64_t kCases = 3000;   // inputs
constexpr std::size_t kMaxPieces = 16;   // pieces per input
constexpr std::size_t kMaxReadings = 4;  // readings per input: at the start, then after a '{'

// Plain characters, which the quick reading takes, and every character that
// stops it: blanks, comments, ties, groups, control sequences.
constexpr std::u32string_view kPieces[] = {
    U"a",    U"b", U"word",  U"1",   U",",   U"$",  U"#",      U"#1",     U"^",     U"_",    U"&",   U"[",     U"]",
    U"}",    U"}", U"}",     U" }",  U"\n}", U"{",  U"{",      U"{}",     U"{a}",   U" ",    U"\n",  U"\t",    U"~",
    U"%c\n", U"%", U"\\foo", U"\\{", U"\\}", U"\\", U"\u00e9", U"\u00a0", U"\\par", U"\n\n", U"{$}", U"{ $$ }"};

Mode modeOf(std::uint64_t seed) {
  constexpr Mode kModes[] = {Mode::Tex, Mode::Math, Mode::Def};
  return kModes[seed % 3];
}

/// The readings of `read` at each start, one after another in one run.
template <class Read>
std::vector<LoopReading> readings(const GeneratedInput& in, bool errorsOn, Mode mode, Read&& read) {
  SegmentedHarness h(in.inserted, in.document, errorsOn);
  const Cursor start = h.start();
  std::vector<LoopReading> out;
  for (const std::size_t offset : test::startsAfterBraces(in, kMaxReadings)) {
    Cursor at = start;
    for (std::size_t i = 0; i < offset; ++i) at.input.advance();
    LoopReading r;
    r.outcome = test::nodeOutcome([&]() -> Reply<const Tex*> {
      const Reply<GroupBody> body = read(at, h.env, mode);
      if (!body.ok) return failAs<const Tex*>(body);
      // The items and the closing blanks as one node, printed with their positions.
      const Tex* list = texBraces(h.arena, at.point(), body.next.point(), Text(), body.value.closingBlanks,
                                  NodeList::copy(body.value.items, h.arena), Text());
      return succeed(body.next, list, body.consumed, body.error);
    });
    r.boundaries = h.env.memo.boundariesPassed();
    r.loopRecords = h.env.memo.loopRecords();
    out.push_back(r);
  }
  return out;
}

TEST(GroupItems, ReadWhatTheItemLoopReads) {
  std::size_t plain = 0;
  std::size_t afterRecords = 0;
  for (std::uint64_t seed = 1; seed <= kCases; ++seed) {
    const GeneratedInput in = test::generatedInput(seed, kPieces, kMaxPieces);
    const Mode mode = modeOf(seed);
    const std::vector<LoopReading> quick = readings(in, false, mode, groupItems);
    ASSERT_EQ(quick, readings(in, false, mode, groupItemsByLoop)) << in.shown();
    ASSERT_EQ(test::outcomesOf(quick), test::outcomesOf(readings(in, true, mode, groupItems))) << in.shown();
    for (std::size_t i = 1; i < quick.size(); ++i)
      if (quick[i - 1].loopRecords > 0) ++afterRecords;
    // Bodies of plain characters alone, which the quick reading takes.
    const std::u32string text = in.inserted + in.document;
    for (const std::size_t start : test::startsAfterBraces(in, kMaxReadings)) {
      const std::size_t close = text.find(U'}', start);
      const bool inOneText = close < in.inserted.size() || start >= in.inserted.size();
      if (close != std::u32string::npos && inOneText && text.find_first_of(U" \n\t%~{\\", start) >= close) ++plain;
    }
  }
  EXPECT_GT(plain, kCases / 10);
  // Readings that meet the records an unclosed brace before them left.
  EXPECT_GT(afterRecords, kCases / 20);
}

}  // namespace
}  // namespace morvane::macros
