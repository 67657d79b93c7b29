// The quick readings of the macro readers against the exact readers they
// stand for, on generated inputs. A macro group's body: read with errors
// off, groupItems must give what groupItemsByLoop gives (items with
// positions, closing blanks, place after, state, fatal stop), pass as many
// item boundaries and leave the same loop records; and what it gives with
// errors recorded. Readings follow one another in one run, so that later
// ones meet the records of earlier ones (an unclosed brace leaves some). A
// macro call: where quickMacroCall reads one, expandMacro read as the
// dispatch reads it gives the same. A failing case names its seed.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "macro_fixture.hpp"
#include "macros/argument_item.hpp"
#include "macros/expand_macro.hpp"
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

//=== macro calls ===//

// Arguments the quick reading takes (groups of plain characters, single
// characters) and every kind it leaves: blanks, groups with blanks, groups
// within groups, control sequences, the lone "$" forms, the group's end.
constexpr std::u32string_view kCallPieces[] = {
    U"{a}",  U"{word}", U"{}",   U"{x_1}", U"{a}",   U"{bc}",  U"y",      U"{de}", U"{$}",    U"{$$}",     U"{$a}",
    U"{a$}", U"{a b}",  U"{ a}", U"{a }",  U"{{a}}", U"{\\x}", U"{%c\n}", U"{~}",  U"x",      U"1",        U"$",
    U"#",    U"}",      U" ",    U"\n",    U"%c\n",  U"~",     U"{",      U"\\x",  U"\u00e9", U"{a\u00e9}"};
// Bodies with references inside and outside groups, past the count, and none.
constexpr const char* kCallBodies[] = {"#1", "<#1|#2>", "{#1}#2x", "\\x{#1} #3", "", "a#4", "##1", "#2#1#2"};

/// What one call's reading left: the outcome, its expansion's pieces and
/// what the failure memo tells later readings.
struct CallReading {
  test::Outcome outcome;
  std::string pieces;
  std::uint64_t boundaries = 0;
  std::size_t loopRecords = 0;
  bool operator==(const CallReading&) const = default;
};
void PrintTo(const CallReading& r, std::ostream* os) {
  test::PrintTo(r.outcome, os);
  *os << " pieces " << r.pieces << " boundaries " << r.boundaries << " records " << r.loopRecords;
}

std::string piecesOf(const Expansion& e) {
  std::string out;
  for (const InputPiece& p : e.pieces) out += p.trap ? std::string("<stop>") : "[" + latin1(p.text) + "]";
  return out;
}

/// Two readings, one after the other, of a call of a \newcommand macro of
/// `count` arguments and `body`, stored in the state, at the start of `in`
/// (the second takes the body's template): by quickMacroCall where `quick`
/// (none where it declines), else by expandMacro as the dispatch reads it.
std::vector<CallReading> callReadings(const GeneratedInput& in, std::int64_t count, const char* body, bool quick) {
  SegmentedHarness h(in.inserted, in.document, false);
  const Tex* meaning = test::newCommandMeaning(h.env, "\\m", count, nullptr, body);
  Cursor at = h.start();
  at.state = test::withMeaning(h.env, at.state, meaning);
  std::vector<CallReading> out;
  for (int i = 0; i < 2; ++i) {
    std::string pieces;
    bool declined = false;
    CallReading r;
    r.outcome = test::nodeOutcome([&]() -> Reply<const Tex*> {
      std::optional<Reply<Expansion>> call;
      if (quick) {
        call = quickMacroCall(at, h.env, meaning);
      } else {
        ArgumentMemo::Reading reading(h.env.arguments, true);
        call = expandMacro(at, h.env, Mode::Def, meaning);
        if (call->ok) reading.succeeded();
      }
      if (!call) {
        declined = true;
        return fail<const Tex*>({}, false);
      }
      if (!call->ok) return failAs<const Tex*>(*call);
      pieces = piecesOf(call->value);
      return succeed(call->next, emptyNode(), call->consumed, call->error);
    });
    if (declined) return {};
    r.pieces = pieces;
    r.boundaries = h.env.memo.boundariesPassed();
    r.loopRecords = h.env.memo.loopRecords();
    out.push_back(r);
  }
  return out;
}

TEST(QuickMacroCall, ReadsWhatTheArgumentReadersRead) {
  std::size_t taken = 0;
  for (std::uint64_t seed = 1; seed <= kCases; ++seed) {
    const GeneratedInput in = test::generatedInput(seed, kCallPieces, 6);
    const auto count = static_cast<std::int64_t>(1 + seed % 4);
    const char* body = kCallBodies[(seed / 4) % std::size(kCallBodies)];
    const std::vector<CallReading> quick = callReadings(in, count, body, true);
    if (quick.empty()) continue;
    ++taken;
    ASSERT_EQ(quick, callReadings(in, count, body, false)) << in.shown() << " count " << count << " body " << body;
  }
  // Calls read the quick way, and calls left to the exact readers.
  EXPECT_GT(taken, kCases / 10);
  EXPECT_LT(taken, kCases - kCases / 10);
}

// A group that a failed reading of a command kept in the argument memo is
// handed to the next reading there: the quick reading leaves that to it.
TEST(QuickMacroCall, LeavesAGroupKeptInTheArgumentMemo) {
  SegmentedHarness h(U"", U"{a}{b}x", false);
  const Tex* meaning = test::newCommandMeaning(h.env, "\\m", 2, nullptr, "#2#1");
  Cursor at = h.start();
  at.state = test::withMeaning(h.env, at.state, meaning);
  ASSERT_TRUE(quickMacroCall(at, h.env, meaning).has_value());
  {
    ArgumentMemo::Reading reading(h.env.arguments, true);
    Cursor second = at;
    for (int i = 0; i < 3; ++i) second.input.advance();
    ASSERT_TRUE(groupItem(second, h.env, Mode::Def).ok);
    reading.failed();
  }
  EXPECT_FALSE(quickMacroCall(at, h.env, meaning).has_value());
}

}  // namespace
}  // namespace morvane::macros
