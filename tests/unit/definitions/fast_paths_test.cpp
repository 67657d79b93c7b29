// The quick walk of a definition body against the remembered loop it stands
// for, on generated bodies: read with errors off, definitionBody must give
// what definitionBodyItemByItem gives (nodes with positions, place after,
// state, fatal stop), pass as many item boundaries and leave the same loop
// records; and both what the reader gives with errors recorded. Readings
// follow one another in one run, so that later ones meet the records and
// remembered failures of earlier ones. A failing case names its seed.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "definitions/def_parameters.hpp"
#include "definitions/definition_arguments.hpp"
#include "definitions/definition_body.hpp"
#include "definitions/newcommand_commands.hpp"
#include "macros/control_sequence.hpp"
#include "pipeline/conversion.hpp"
#include "reader_outcome.hpp"

namespace morvane::definitions {
namespace {

using test::GeneratedInput;
using test::LoopReading;
using test::Outcome;
using test::SegmentedHarness;

constexpr std::uint64_t kCases = 3000;   // inputs
constexpr std::size_t kMaxPieces = 24;   // pieces per input
constexpr std::size_t kMaxReadings = 4;  // readings per input: at the start, then after a '{'

// Body items of every kind, the ways they end, and pieces that come close to them.
constexpr std::u32string_view kBodyPieces[] = {U"a",
                                               U"b",
                                               U"1",
                                               U",",
                                               U" ",
                                               U"  ",
                                               U"\n",
                                               U"\n\n",
                                               U"\t",
                                               U"~",
                                               U"%c\n",
                                               U"%",
                                               U"%c\n  ",
                                               U"{",
                                               U"{",
                                               U"}",
                                               U"}",
                                               U" }",
                                               U" {",
                                               U"%c\n{",
                                               U"\n{",
                                               U"{}",
                                               U"{a}",
                                               U"{ a }",
                                               U"\\a",
                                               U"\\foo ",
                                               U"\\foo",
                                               U"\\a1",
                                               U"\\@a@",
                                               U"\\\u00e9t",
                                               U"\\\\",
                                               U"\\{",
                                               U"\\}",
                                               U"\\%",
                                               U"\\ ",
                                               U"\\",
                                               U"#1",
                                               U"#0",
                                               U"#9",
                                               U" #2",
                                               U"##1",
                                               U"#",
                                               U"#x",
                                               U"%c\n#1",
                                               U"\\csname",
                                               U"\\cs",
                                               U"\\csname a\\endcsname",
                                               U"\\csnamex",
                                               U"\u00e9",
                                               U"\u00a0",
                                               U"\u2200",
                                               U"[",
                                               U"]",
                                               U"$",
                                               U"\\def\\x#1{#1}",
                                               U"\\newcommand{\\y}{z}",
                                               U"\\begin{x}",
                                               U"\\end{x}"};

const Grammar& grammar() { return pipeline::morvaneGrammar(); }

/// The readings of `read` at each start, one after another in one run.
template <class Read>
std::vector<LoopReading> readings(const GeneratedInput& in, bool errorsOn, std::uint32_t nestingBound, Read&& read) {
  SegmentedHarness h(in.inserted, in.document, errorsOn);
  h.env.grammar = &grammar();
  h.env.nestingBound = nestingBound;
  const Cursor start = h.start();
  std::vector<LoopReading> out;
  for (const std::size_t offset : test::startsAfterBraces(in, kMaxReadings)) {
    Cursor at = start;
    for (std::size_t i = 0; i < offset; ++i) at.input.advance();
    LoopReading r;
    r.outcome = test::nodeOutcome([&]() -> Reply<const Tex*> {
      const Reply<NodeList> body = read(at, h.env);
      if (!body.ok) return failAs<const Tex*>(body);
      // The items as one node, to be printed with their positions.
      const Tex* list = texBraces(h.arena, at.point(), body.next.point(), Text(), Text(), body.value, Text());
      return succeed(body.next, list, body.consumed, body.error);
    });
    r.boundaries = h.env.memo.boundariesPassed();
    r.loopRecords = h.env.memo.loopRecords();
    out.push_back(r);
  }
  return out;
}

/// A small nesting bound for some inputs, so that groups reach it.
std::uint32_t boundOf(std::uint64_t seed) { return seed % 5 == 0 ? 3 : kMaxNesting; }

TEST(QuickDefinitionBody, ReadsWhatTheRememberedLoopReads) {
  std::size_t bodies = 0;
  std::size_t groups = 0;
  for (std::uint64_t seed = 1; seed <= kCases; ++seed) {
    const GeneratedInput in = test::generatedInput(seed, kBodyPieces, kMaxPieces);
    const std::uint32_t bound = boundOf(seed);
    const std::vector<LoopReading> quick = readings(in, false, bound, definitionBody);
    const std::vector<LoopReading> exact = readings(in, false, bound, definitionBodyItemByItem);
    ASSERT_EQ(quick, exact) << in.shown();
    // With errors recorded, nothing is remembered: unclosed groups are read
    // again at each level, so a small bound is met where it is not otherwise.
    if (bound == kMaxNesting) {
      ASSERT_EQ(test::outcomesOf(quick), test::outcomesOf(readings(in, true, bound, definitionBody))) << in.shown();
    }
    for (const LoopReading& r : quick) {
      if (!r.outcome.ok) continue;
      ++bodies;
      // The items are printed inside a node of the same kind as a group's.
      if (r.outcome.value.find("TexBraces", 1) != std::string::npos) ++groups;
    }
  }
  // The inputs hold bodies to read, with groups in them.
  EXPECT_GT(bodies, kCases / 2);
  EXPECT_GT(groups, kCases / 10);
}

// The items' hash worked out as the quick walk reads a body, against the
// hash of the same items walked after they are read: equal wherever the walk
// notes one (groups, commands, references and comments among the items), and
// none noted where the exact reading reads the body.
TEST(QuickDefinitionBody, HashesItsItemsAsAWalkOfThemDoes) {
  std::size_t hashed = 0;
  std::size_t unhashed = 0;
  for (std::uint64_t seed = 1; seed <= kCases; ++seed) {
    const GeneratedInput in = test::generatedInput(seed, kBodyPieces, kMaxPieces);
    SegmentedHarness h(in.inserted, in.document, false);
    h.env.grammar = &grammar();
    h.env.nestingBound = boundOf(seed);
    const Cursor start = h.start();
    for (const std::size_t offset : test::startsAfterBraces(in, kMaxReadings)) {
      Cursor at = start;
      for (std::size_t i = 0; i < offset; ++i) at.input.advance();
      KnownItems known;
      try {
        const Reply<NodeList> r = definitionBodyHashed(at, h.env, known);
        if (known.size != 0) {
          ASSERT_TRUE(r.ok && known.holds(r.value)) << in.shown();
          ASSERT_EQ(known.hash, itemsHash(r.value)) << in.shown();
        }
      } catch (const Fatal&) {
        ASSERT_EQ(known.size, 0u) << in.shown();
      }
      if (known.size != 0)
        ++hashed;
      else
        ++unhashed;
    }
  }
  EXPECT_GT(hashed, kCases / 2);
  EXPECT_GT(unhashed, kCases / 10);
}

/// The reading of `read` at the start of `in`, and whether the text goes on
/// after the name of the command it gives.
template <class Read>
std::pair<Outcome, bool> nameReading(const GeneratedInput& in, bool errorsOn, Read&& read) {
  SegmentedHarness h(in.inserted, in.document, errorsOn);
  h.env.grammar = &grammar();
  bool goesOn = false;
  const Outcome outcome = test::nodeOutcome([&] {
    const Reply<const Tex*> r = read(h.start(), h.env);
    if (r.ok && r.value->kind == TexKind::Command) goesOn = r.value->as<TexCommand>().textGoesOnAfterName;
    return r;
  });
  return {outcome, goesOn};
}

// The name of a command being defined, read at once where it lies in one
// text, against the control sequence item it stands for.
TEST(QuickDefinedName, ReadsWhatTheControlSequenceItemReads) {
  std::size_t names = 0;
  for (std::uint64_t seed = 1; seed <= kCases; ++seed) {
    const GeneratedInput in = test::generatedInput(seed, kBodyPieces, 3);
    for (const bool errorsOn : {false, true}) {
      const auto quick = nameReading(in, errorsOn, definedControlSequence);
      ASSERT_EQ(quick, nameReading(in, errorsOn, macros::defControlSequenceItem)) << in.shown();
      if (quick.first.ok) ++names;
    }
  }
  EXPECT_GT(names, kCases / 4);
}

// The pieces of a \newcommand after its name: the common form and every way
// of coming close to it.
constexpr std::u32string_view kHeadPieces[] = {
    U"{\\a}", U"{\\foo}", U"{\\@x}", U"{\\{}", U"{\\}", U"{ \\a}", U"{\\a }", U"\\a", U"{",    U"}",
    U"\\b",   U"\\",      U"[1]",    U"[12]",  U"[",    U"]",      U"1",      U"[x]", U"[1 ]", U"[ 1]",
    U"[]",    U"{x}",     U"{#1}",   U"{a b}", U" ",    U"\n",     U"%c\n",   U"#",   U"a",    U"{}"};

/// The definition read at the start of `in` by `read`, one after another in
/// the same run as a document reads them: the second from where the first
/// left the input, so that it meets the state the first made.
template <class Read>
std::vector<Outcome> definitionReadings(const GeneratedInput& in, bool errorsOn, Read&& read) {
  SegmentedHarness h(in.inserted, in.document, errorsOn);
  h.env.grammar = &grammar();
  const CommandContext command{U"newcommand", Text::copy(U"\\newcommand", h.arena), Point{}, Text(), Mode::Tex};
  std::vector<Outcome> out;
  Cursor at = h.start();
  for (int i = 0; i < 2; ++i) {
    Reply<const Tex*> r;
    out.push_back(test::nodeOutcome([&] {
      r = read(at, h.env, command);
      return r;
    }));
    if (!r.ok) break;
    at = r.next;
  }
  return out;
}

// \newcommand's head read at once where it is written the common way,
// against the reading part by part: the same meaning stored, the same place.
TEST(QuickCommandDefinition, ReadsWhatTheReadingByPartsReads) {
  std::size_t stored = 0;
  for (std::uint64_t seed = 1; seed <= kCases; ++seed) {
    const GeneratedInput in = test::generatedInput(seed, kHeadPieces, 8);
    for (const bool errorsOn : {false, true}) {
      const std::vector<Outcome> quick = definitionReadings(in, errorsOn, newcommandCommand);
      ASSERT_EQ(quick, definitionReadings(in, errorsOn, commandDefinitionByParts)) << in.shown();
      for (const Outcome& o : quick) stored += o.ok;
    }
  }
  EXPECT_GT(stored, kCases / 2);
}

// Bodies with about as many items as the walk passes before it gives up, and
// more, made of runs of items of each kind: at the top level and inside a
// group, closed and left open, each read again from its inner '{'s after the
// first reading gave up or not.
TEST(QuickDefinitionBody, LongBodiesReadAsTheRememberedLoopReads) {
  constexpr std::u32string_view kUnits[] = {U"ab", U" a", U"a\\b ", U"{a}", U"%c\n", U"#1"};
  for (const std::u32string_view unit : kUnits) {
    for (const std::size_t count : {1365u, 2047u, 2048u, 2049u, 4100u}) {
      std::u32string run;
      for (std::size_t i = 0; i < count; ++i) run += unit;
      const std::u32string bodies[] = {run + U"}", run, U"{" + run + U"}b}", U"x{" + run, U"{{" + run + U"}}}"};
      for (const std::u32string& body : bodies) {
        const GeneratedInput in{count, U"", body};
        ASSERT_EQ(readings(in, false, kMaxNesting, definitionBody),
                  readings(in, false, kMaxNesting, definitionBodyItemByItem))
            << test::shownText(unit) << " " << count << " times in " << body.size() << " characters";
      }
    }
  }
}

// Parameter texts of every kind of item, the '{' that ends them, and what
// comes close: "#" before a digit, the '{', blanks or any other character,
// "\\par" and names that begin like it, blanks and comments.
constexpr std::u32string_view kParameterPieces[] = {
    U"#1", U"#2", U"#0",   U"#",     U"##",     U"#x",     U"#{",     U"# {",    U"#\n{", U"{",    U"{",    U"}",
    U"x",  U"ab", U"\\a",  U"\\",    U"\\par",  U"\\pa",   U"\\parx", U"\\par1", U" ",    U"  {",  U"\n",   U"\n\n",
    U"\t", U"~",  U"%c\n", U"%c\n{", U"\u00e9", U"\u00a0", U"\u2200", U"[",      U"]",    U"(#1)", U"#1#2", U"\\x#1."};

// A short parameter text read at once, against the loop it stands for: the
// same items with their positions, the same place after the '{', one reading
// after another in the same run (a long text's run kept by the loop is met by
// the readings after it); with errors recorded, what the loop reads.
TEST(QuickParameterText, ReadsWhatTheLoopReads) {
  std::size_t texts = 0;
  std::size_t parameters = 0;
  for (std::uint64_t seed = 1; seed <= kCases; ++seed) {
    const GeneratedInput in = test::generatedInput(seed, kParameterPieces, kMaxPieces);
    const std::vector<LoopReading> quick = readings(in, false, kMaxNesting, defParameterText);
    ASSERT_EQ(quick, readings(in, false, kMaxNesting, defParameterTextItemByItem)) << in.shown();
    ASSERT_EQ(test::outcomesOf(quick), test::outcomesOf(readings(in, true, kMaxNesting, defParameterText)))
        << in.shown();
    for (const LoopReading& r : quick) {
      if (!r.outcome.ok) continue;
      ++texts;
      if (r.outcome.value.find("TexDefArgExp") != std::string::npos) ++parameters;
    }
  }
  // The inputs hold parameter texts to read, with numbered parameters in them.
  EXPECT_GT(texts, kCases / 2);
  EXPECT_GT(parameters, kCases / 4);
}

}  // namespace
}  // namespace morvane::definitions
