// The command dispatch's quick ways against the exact reader, on generated
// commands: a name drawn from every table the dispatch asks (and names no
// table lists, starred names, the document's own macros), in running text
// or a formula, before a text of pieces drawn at random. The exact reader
// is the dispatch with errors recorded, which walks every level of the
// chain; without errors the chain visits only the levels whose tests can
// pass, and a formula's command that only the plain command can take is
// read straight. Each must decide the command as the exact reader does.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dispatch/command_dispatch.hpp"
#include "dispatch/fallbacks.hpp"
#include "dispatch/keyword_chain.hpp"
#include "layout/line_break.hpp"
#include "listed_names.hpp"
#include "macros/control_sequence.hpp"
#include "model/chars.hpp"
#include "parser/element.hpp"
#include "pipeline/conversion.hpp"
#include "reader_outcome.hpp"
#include "scan/char_readers.hpp"

namespace morvane::dispatch {
namespace {

using test::Outcome;

constexpr std::uint64_t kCases = 2000;  // commands per property
constexpr std::size_t kMaxPieces = 5;   // pieces after the command

// The document's own macros, defined before the command: \a is one, so that
// \a* is a starred call, and \r a register.
constexpr std::u32string_view kDefinitions = U"\\newcount\\r{}\\def\\a{A}\\newcommand{\\m}[1]{<#1>}";

constexpr std::u32string_view kAfter[] = {
    U"{x}",   U"[o]", U" ",    U"3pt",    U"=2",     U" 1pt plus 1fil", U"{",       U"}",
    U"x",     U"*",   U"\\a",  U"$",      U"(1,2)",  U"(0 ,0)(5 ,10)",  U" to 3cm", U"{1pt}",
    U"{2cm}", U"\n",  U"%c\n", U"\\fi",   U"\\else", U"\\or",           U"[2pt]",   U"{\\section}",
    U"`\\@",  U"65",  U"\\b",  U"\\m{y}", U"\\\\"};

/// Every name the dispatch's tables list, and a few that none does.
std::vector<std::u32string> commandNames() {
  std::vector<std::u32string> names = {U"foo", U"zz",   U"a",       U"a*",    U"m",       U"m*",
                                       U"r",   U"foo*", U"Section", U"hspac", U"parbox*", U"x*"};
  for (std::u32string& name : listedCommandNames()) names.push_back(std::move(name));
  return names;
}

/// A generated command: its name, the mode it is read in and what follows it.
struct Command {
  std::uint64_t seed;
  Mode mode;
  std::u32string text;  // the definitions, the command and what follows it
  std::string shown() const {
    return "seed " + std::to_string(seed) + (mode == Mode::Math ? " in a formula: " : ": ") + test::shownText(text);
  }
};

Command generatedCommand(std::uint64_t seed, const std::vector<std::u32string>& names) {
  test::TextGenerator draw(seed);
  Command c{seed, draw.below(2) == 0 ? Mode::Math : Mode::Tex, {}};
  const std::u32string& name = draw.pick(std::span<const std::u32string>(names));
  c.text = std::u32string(kDefinitions) + (draw.below(3) == 0 ? U" \\" : U"\\") + name;
  // A name of letters ends where a letter would go on: a space comes first.
  if (!name.empty() && isLetter(name.back())) c.text += U' ';
  c.text += draw.pieces(kAfter, kMaxPieces);
  return c;
}

/// A harness on the command's text with the whole grammar, read up to the
/// command: its definitions are read, the command's name too.
struct AtCommand : test::SegmentedHarness {
  AtCommand(const Command& c, bool errorsOn) : SegmentedHarness(U"", c.text, errorsOn) {
    env.grammar = &pipeline::morvaneGrammar();
    Cursor at = start();
    const Point defined{1, static_cast<std::uint32_t>(kDefinitions.size() + 1)};
    while (at.point().column < defined.column) at = parser::parseExpr(at, env, Mode::Tex).next;
    EXPECT_EQ(at.point(), defined) << c.shown();
    elementStart = at;
    const auto command = macros::defControlSequenceItem(at, env);
    EXPECT_TRUE(command.ok) << c.shown();
    afterName = command.next;
    node = command.value;
    const auto& read = command.value->as<TexCommand>();
    context.emplace(CommandContext{c.mode, at.point(), read.commandName, read.commandName.view().substr(1),
                                   read.blankBefore, &kDispatchServices});
  }
  Cursor elementStart;
  Cursor afterName;
  const Tex* node = nullptr;
  std::optional<CommandContext> context;
};

/// The outcome of `read(command)` on the command, with errors recorded or not.
template <class F>
Outcome outcomeAt(const Command& c, bool errorsOn, F&& read) {
  AtCommand h(c, errorsOn);
  return test::nodeOutcome([&] { return read(h); });
}

Outcome exactChain(const Command& c) {
  return outcomeAt(c, true, [](AtCommand& h) {
    return commandAlternatives(h.afterName, h.env, *h.context, scan::emptyFailure(h.afterName, h.env).error);
  });
}

TEST(ChainWithoutErrors, DecidesACommandAsEveryLevelDoes) {
  const std::vector<std::u32string> names = commandNames();
  for (std::uint64_t seed = 1; seed <= kCases; ++seed) {
    const Command c = generatedCommand(seed, names);
    const Outcome quick =
        outcomeAt(c, false, [](AtCommand& h) { return commandAlternatives(h.afterName, h.env, *h.context, {}); });
    ASSERT_EQ(quick, exactChain(c)) << c.shown();
  }
}

TEST(OnlyPlainCommand, HoldsWhereTheChainTakesThePlainCommand) {
  const std::vector<std::u32string> names = commandNames();
  std::size_t plain = 0;
  for (std::uint64_t seed = 1; seed <= kCases; ++seed) {
    const Command c = generatedCommand(seed, names);
    AtCommand h(c, false);
    if (!onlyPlainCommand(c.mode, factsOf(*h.context), h.context->name)) continue;
    ++plain;
    const Outcome quick =
        outcomeAt(c, false, [](AtCommand& a) { return plainCommand(a.afterName, a.env, *a.context); });
    ASSERT_EQ(quick, exactChain(c)) << c.shown();
  }
  EXPECT_GT(plain, kCases / 10);
}

// What may follow a command that no table knows, for its value guess: values
// and the texts that only begin like one (a lone point, a sign before a word,
// a "b" that begins no "by", braces around a word or a command), and the
// document's own macros and register, which the guess expands or reads.
constexpr std::u32string_view kValuePieces[] = {
    U"3",       U"pt",      U" ",        U"-",   U"+",       U".",    U",",    U"b",    U"by",
    U"y",       U"=",       U"{",        U"}",   U"x",       U"\\a",  U"\\b",  U"\\r",  U"\\m{1}",
    U"\\count", U"\\dimen", U"\\csname", U"\\n", U"\\relax", U"\n",   U"\n\n", U"%c\n", U"plus",
    U"true",    U"(1,2)",   U"[o]",      U"<o>", U">",       U"word", U"\\\\"};

/// A command that no table knows in running text, before a text of value pieces.
Command guessedValueCommand(std::uint64_t seed) {
  static constexpr std::u32string_view kNames[] = {U"foo", U"zz", U"hspac"};
  test::TextGenerator draw(seed);
  Command c{seed, Mode::Tex, std::u32string(kDefinitions) + U"\\"};
  c.text += draw.pick(std::span<const std::u32string_view>(kNames));
  // Mostly a space ends the name; else the pieces follow right after it
  // (where a letter comes first, the name goes on with it).
  if (draw.below(4) != 0) c.text += U' ';
  c.text += draw.pieces(kValuePieces, kMaxPieces);
  return c;
}

/// The outcome of a reader and the rewrites it made.
struct CountedOutcome {
  Outcome outcome;
  std::uint64_t rewrites = 0;
  bool operator==(const CountedOutcome&) const = default;
};
template <class F>
CountedOutcome countedOutcomeAt(const Command& c, bool errorsOn, F&& read) {
  AtCommand h(c, errorsOn);
  const std::uint64_t before = h.env.rewrites.total();
  CountedOutcome out{test::nodeOutcome([&] { return read(h); })};
  out.rewrites = h.env.rewrites.total() - before;
  return out;
}
void PrintTo(const CountedOutcome& o, std::ostream* os) {
  PrintTo(o.outcome, os);
  *os << " after " << o.rewrites << " rewrites";
}

// Without errors the value guess and the table command tell from the next
// few characters that no value or argument follows. They must fail, or take
// nothing, where the exact readers do, and leave no macro unexpanded that
// the exact readers expand.
TEST(FallbacksWithoutErrors, ReadAsTheExactReadersDo) {
  const auto value = [](AtCommand& h) { return valueCommandFallback(h.afterName, h.env, *h.context); };
  const auto table = [](AtCommand& h) { return tableCommand(h.afterName, h.env, *h.context); };
  std::size_t failed = 0;
  for (std::uint64_t seed = 1; seed <= kCases; ++seed) {
    const Command c = guessedValueCommand(seed);
    const CountedOutcome exact = countedOutcomeAt(c, true, value);
    ASSERT_EQ(countedOutcomeAt(c, false, value), exact) << c.shown();
    failed += !exact.outcome.ok;
    ASSERT_EQ(countedOutcomeAt(c, false, table), countedOutcomeAt(c, true, table)) << c.shown();
  }
  EXPECT_GT(failed, kCases / 4);
}

// Without errors the chain does not run the value guess where it is sure to
// fail, and makes the table command's node itself where no argument can
// follow. Where each says so, the exact reader must do just that: the guess
// fail without consuming input or expanding a macro, the table command yield
// that node without consuming input.
TEST(FallbacksWithoutErrors, AreSkippedOnlyWhereTheExactReadersTakeNothing) {
  const std::vector<std::u32string> names = commandNames();
  std::size_t skipped = 0, made = 0;
  for (std::uint64_t seed = 1; seed <= kCases; ++seed) {
    for (const Command& c : {guessedValueCommand(seed), generatedCommand(seed, names)}) {
      if (c.mode == Mode::Math) continue;
      AtCommand h(c, false);
      if (valueGuessSurelyFails(h.afterName, h.env, *h.context)) {
        ++skipped;
        const CountedOutcome exact = countedOutcomeAt(
            c, true, [](AtCommand& a) { return valueCommandFallback(a.afterName, a.env, *a.context); });
        ASSERT_FALSE(exact.outcome.ok) << c.shown();
        ASSERT_FALSE(exact.outcome.consumed) << c.shown();
        ASSERT_EQ(exact.rewrites, 0u) << c.shown();
      }
      if (const Tex* node = tableCommandWithoutArguments(h.afterName, h.env, *h.context)) {
        ++made;
        const Outcome exact =
            outcomeAt(c, true, [](AtCommand& a) { return tableCommand(a.afterName, a.env, *a.context); });
        ASSERT_TRUE(exact.ok) << c.shown();
        ASSERT_FALSE(exact.consumed) << c.shown();
        ASSERT_EQ(test::shownNode(node), exact.value) << c.shown();
        ASSERT_EQ(exact.rest, test::restOf(h.afterName.input)) << c.shown();
      }
    }
  }
  EXPECT_GT(skipped, kCases / 4);
  EXPECT_GT(made, kCases / 4);
}

// What may follow the line break: its star and length, with blanks before
// them or between, texts that only begin like one, and other items.
constexpr std::u32string_view kLineBreakPieces[] = {U" ",       U"\n",  U"\n\n", U"%c\n", U"*",   U" *",     U"[2pt]",
                                                    U"[ 1pt ]", U"[x]", U"[",    U"]",    U"x",   U"\\\\",   U"{a}",
                                                    U"~",       U"$",   U"&",    U"\\a",  U"\\r", U"\\relax"};

/// The line break, after one space or none, before a text of line break pieces.
Command generatedLineBreak(std::uint64_t seed) {
  test::TextGenerator draw(seed);
  Command c{seed, draw.below(2) == 0 ? Mode::Math : Mode::Tex, std::u32string(kDefinitions)};
  c.text += draw.below(3) == 0 ? U" \\\\" : U"\\\\";
  c.text += draw.pieces(kLineBreakPieces, 4);
  return c;
}

// Without errors the chain makes the line break's node itself where no
// length can follow it. It must decide the line break as every level does,
// and where it makes the node the exact reader must yield just that node
// without consuming input.
TEST(ChainWithoutErrors, DecidesTheLineBreakAsEveryLevelDoes) {
  std::size_t made = 0;
  for (std::uint64_t seed = 1; seed <= kCases; ++seed) {
    const Command c = generatedLineBreak(seed);
    const Outcome exact = exactChain(c);
    ASSERT_EQ(outcomeAt(c, false, [](AtCommand& h) { return commandAlternatives(h.afterName, h.env, *h.context, {}); }),
              exact)
        << c.shown();
    AtCommand h(c, false);
    if (const Tex* node = layout::lineBreakWithoutLength(h.afterName, h.env, h.context->start, h.context->blank)) {
      ++made;
      ASSERT_TRUE(exact.ok) << c.shown();
      ASSERT_FALSE(exact.consumed) << c.shown();
      ASSERT_EQ(test::shownNode(node), exact.value) << c.shown();
      ASSERT_EQ(exact.rest, test::restOf(h.afterName.input)) << c.shown();
    }
  }
  EXPECT_GT(made, kCases / 4);
}

// The whole dispatch, with its register and macro branches, in both modes.
TEST(DispatchWithoutErrors, DecidesACommandAsTheExactReaderDoes) {
  const std::vector<std::u32string> names = commandNames();
  for (std::uint64_t seed = 1; seed <= kCases; ++seed) {
    const Command c = generatedCommand(seed, names);
    const auto dispatch = [&](AtCommand& h) {
      return commandDispatch(h.afterName, h.env, c.mode, h.elementStart.point(), h.node);
    };
    ASSERT_EQ(outcomeAt(c, false, dispatch), outcomeAt(c, true, dispatch)) << c.shown();
  }
}

// A formula's command told without the dispatch running it: given as read
// only where the dispatch with errors recorded makes the plain command of
// the name and reads nothing after it, for a fair share of the formulas'
// commands; asked again, the record's answer is the same.
TEST(MathCommandAsRead, OnlyWhereTheExactDispatchGivesThePlainCommand) {
  const std::vector<std::u32string> names = commandNames();
  std::size_t given = 0;
  for (std::uint64_t seed = 1; seed <= kCases; ++seed) {
    const Command c = generatedCommand(seed, names);
    if (c.mode != Mode::Math) continue;
    AtCommand h(c, false);
    const CommandName* record = h.node->as<TexCommand>().nameRecord;
    ASSERT_NE(record, nullptr) << c.shown();
    const bool asRead = givesMathCommandAsRead(*record, h.afterName.state, h.env);
    ASSERT_EQ(givesMathCommandAsRead(*record, h.afterName.state, h.env), asRead) << c.shown();
    if (!asRead) continue;
    ++given;
    const Outcome exact = outcomeAt(c, true, [&](AtCommand& a) {
      return commandDispatch(a.afterName, a.env, Mode::Math, a.elementStart.point(), a.node);
    });
    const Outcome plain =
        outcomeAt(c, false, [](AtCommand& a) { return plainCommand(a.afterName, a.env, *a.context); });
    ASSERT_EQ(exact, plain) << c.shown();
    ASSERT_FALSE(exact.consumed) << c.shown();
  }
  EXPECT_GT(given, kCases / 10);
}

// A name's record keeps what the tables say of it, not its meaning: a name
// given a meaning after it was asked about is no longer given as read.
TEST(MathCommandAsRead, FollowsTheNamesMeaning) {
  test::SegmentedHarness h(U"", U"\\foo\\def\\foo{F}\\foo", false);
  h.env.grammar = &pipeline::morvaneGrammar();
  const auto first = macros::defControlSequenceItem(h.start(), h.env);
  ASSERT_TRUE(first.ok);
  const CommandName* record = first.value->as<TexCommand>().nameRecord;
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(givesMathCommandAsRead(*record, first.next.state, h.env));
  const auto defined = parser::parseExpr(first.next, h.env, Mode::Tex);
  ASSERT_TRUE(defined.ok);
  const auto second = macros::defControlSequenceItem(defined.next, h.env);
  ASSERT_TRUE(second.ok);
  ASSERT_EQ(second.value->as<TexCommand>().nameRecord, record);
  EXPECT_FALSE(givesMathCommandAsRead(*record, second.next.state, h.env));
}

}  // namespace
}  // namespace morvane::dispatch
