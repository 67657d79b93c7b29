// The element parser's quick ways, each against the exact reader it stands
// for, on generated inputs: what a quick way reads, the exact reader (the
// element parser with errors recorded, one element at a time) must read the
// same way, node for node, to the same place and with the same state. An
// input is a text of pieces drawn from a table, sometimes split in two with
// the first part put in front of the rest as an expansion is; a failing case
// names its seed.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "parser/arguments.hpp"
#include "parser/element.hpp"
#include "parser/groups.hpp"
#include "pipeline/conversion.hpp"
#include "reader_outcome.hpp"
#include "render/show_morvane.hpp"

namespace morvane::parser {
namespace {

using test::GeneratedInput;
using test::Outcome;
using test::SegmentedHarness;

constexpr std::uint64_t kCases = 1500;  // inputs per property
constexpr std::size_t kMaxPieces = 24;  // pieces per input

// Plain elements and what ends a run of them.
constexpr std::u32string_view kPlainPieces[] = {
    U"a",      U"b", U"Z", U"q",  U"1",  U"9",      U",",      U".",      U"(",      U")",      U"[",
    U"]",      U"*", U"+", U"=",  U"!",  U"?",      U"'",      U"`",      U"\"",     U"@",      U"|",
    U"/",      U"-", U" ", U" ",  U"  ", U"\u00e9", U"\u00d7", U"\u00df", U"\u00a0", U"\u0100", U"\u2200",
    U"\u03b1", U"{", U"}", U"\\", U"$",  U"%",      U"~",      U"\t",     U"\n",     U"\r",     U"<",
    U">",      U"&", U"#", U"^",  U"_",  U"<{\\x}", U">{$}",   U"{\\y}",  U"{$}"};

// Words and a space, and what breaks runs of them: each kind of character
// that ends a run or must be looked at closely.
constexpr std::u32string_view kProseWords[] = {U"word",   U"Text", U"of", U"a1.", U"x,y", U"(z)", U"\u00e9t\u00e9",
                                               U"\u00fe", U" ",    U" ",  U" ",   U" ",   U" "};
constexpr std::u32string_view kRunBreaks[] = {U"\u00ff", U"\u2200", U"\u03b1b", U"  ", U"\\", U"{",  U"}",
                                              U"]",      U"[",      U"$",       U"%",  U"~",  U"\n", U"\t",
                                              U"\r",     U"\u00a0", U"<",       U">",  U"\f", U"\v"};

/// An input of the pieces of kPlainPieces.
GeneratedInput plainPiecesInput(std::uint64_t seed) { return test::generatedInput(seed, kPlainPieces, kMaxPieces); }

/// Long runs of prose: words, and a break one piece in twelve, so that runs
/// are read sixteen characters at a time and broken at every place of such a
/// block; split in two as generatedInput does.
GeneratedInput proseInput(std::uint64_t seed) {
  test::TextGenerator draw(seed);
  std::u32string text;
  const std::size_t count = draw.below(90);
  for (std::size_t i = 0; i < count; ++i)
    text +=
        draw.below(12) == 0 ? draw.pick<std::u32string_view>(kRunBreaks) : draw.pick<std::u32string_view>(kProseWords);
  const std::size_t split = draw.below(2) == 0 ? 0 : draw.below(text.size() + 1);
  return {seed, text.substr(0, split), text.substr(split)};
}

/// The inputs of the run readers' properties: short ones of every piece that
/// ends a run, and long runs of prose.
constexpr GeneratedInput (*kRunInputs[])(std::uint64_t) = {plainPiecesInput, proseInput};

// Element starts of every alternative, and pieces that come close to them.
constexpr std::u32string_view kElementPieces[] = {U"a",
                                                  U"b",
                                                  U"x",
                                                  U"1",
                                                  U",",
                                                  U" ",
                                                  U"  ",
                                                  U"\u00e9",
                                                  U"\u2200",
                                                  U"\\begin{itemize}",
                                                  U"\\end{itemize}",
                                                  U"\\item ",
                                                  U"\\begin{equation}",
                                                  U"\\end{equation}",
                                                  U"\\begin{verbatim}",
                                                  U"\\end{verbatim}",
                                                  U"\\begin{x}",
                                                  U"\\end{x}",
                                                  U"\\begin",
                                                  U"\\end",
                                                  U"\\verb|a b|",
                                                  U"\\verb",
                                                  U"\\verbatim",
                                                  U"\\par",
                                                  U"\\par ",
                                                  U"\\parbox{2cm}{a}",
                                                  U"\\paragraph{t}",
                                                  U"\\emph{",
                                                  U"\\textbf{a}",
                                                  U"\\section*{T}",
                                                  U"\\[",
                                                  U"\\]",
                                                  U"\\(",
                                                  U"\\)",
                                                  U"$",
                                                  U"$$",
                                                  U"\\ensuremath{x}",
                                                  U"\\ensure",
                                                  U"\\vspace{1pt}",
                                                  U"\\vskip 2pt",
                                                  U"\\bf ",
                                                  U"\\\\",
                                                  U"\\ ",
                                                  U"\\,",
                                                  U"\\%",
                                                  U"\\{",
                                                  U"\\}",
                                                  U"\\def\\a#1{<#1>}",
                                                  U"\\a",
                                                  U"\\a*",
                                                  U"\\newcommand{\\b}[1]{#1!}",
                                                  U"\\b",
                                                  U"\\newenvironment{x}{[}{]}",
                                                  U"\\let\\c\\a",
                                                  U"\\c",
                                                  U"\\ifnum1<2 y\\else n\\fi",
                                                  U"\\iftrue",
                                                  U"\\fi",
                                                  U"\\else",
                                                  U"\\char65",
                                                  U"\\ss",
                                                  U"\\foo",
                                                  U"\\foo*",
                                                  U"\\label{k}",
                                                  U"\\cite{k}",
                                                  U"\\rule{1pt}{2pt}",
                                                  U"\\hbox{h}",
                                                  U"\\fbox{f}",
                                                  U"\\frac{1}{2}",
                                                  U"\\alpha",
                                                  U"\\b@x",
                                                  U"{",
                                                  U"}",
                                                  U"[",
                                                  U"]",
                                                  U"%c\n",
                                                  U"%",
                                                  U"\n",
                                                  U"\n\n",
                                                  U"\r\n",
                                                  U"~",
                                                  U"\t",
                                                  U"<",
                                                  U">",
                                                  U"&",
                                                  U"#",
                                                  U"^",
                                                  U"_",
                                                  U"<{\\x}",
                                                  U">{$}",
                                                  U"{$}"};

const Grammar& grammar() { return pipeline::morvaneGrammar(); }

/// A harness on the generated input, with the whole grammar.
struct Reading : SegmentedHarness {
  Reading(const GeneratedInput& in, bool errorsOn) : SegmentedHarness(in.inserted, in.document, errorsOn) {
    env.grammar = &grammar();
  }
};

Mode modeOf(std::uint64_t seed) { return seed % 3 == 0 ? Mode::Math : Mode::Tex; }

/// An element the exact reader read, with the text of a plain one: its
/// blank and its character.
struct ExactElement {
  Outcome outcome;
  std::u32string plainText;
  bool operator==(const ExactElement&) const = default;
};

/// The exact reader's first `count` elements (fewer where it stops).
std::vector<ExactElement> exactElements(const GeneratedInput& in, Mode mode, std::size_t count) {
  Reading h(in, true);
  Cursor at = h.start();
  std::vector<ExactElement> out;
  while (out.size() < count) {
    const Reply<const Tex*> r = parseExpr(at, h.env, mode);
    ExactElement e{test::outcomeOf(r, test::shownNode), {}};
    if (r.ok &&
        (r.value->kind == TexKind::Token || r.value->kind == TexKind::Digit || r.value->kind == TexKind::Symbol)) {
      const auto& node = r.value->as<TexTextNode>();
      e.plainText = std::u32string(node.blankBefore.view()) + std::u32string(node.texText.view());
    }
    out.push_back(e);
    if (!r.ok) break;
    at = r.next;
  }
  return out;
}

/// The outcomes of `elements`.
std::vector<Outcome> outcomes(const std::vector<ExactElement>& elements) {
  std::vector<Outcome> out;
  for (const ExactElement& e : elements) out.push_back(e.outcome);
  return out;
}

/// The texts of `elements`, one after another.
std::u32string textOf(const std::vector<ExactElement>& elements) {
  std::u32string out;
  for (const ExactElement& e : elements) out += e.plainText;
  return out;
}

/// The outcome the exact reader gives for the plain element that a quick
/// way read: its node as the quick ways make it, the input after it, and the
/// state, which a plain element leaves as it is.
Outcome plainOutcome(Arena& arena, const TexState& state, TexKind kind, char32_t c, bool space, Point start,
                     const Input& after) {
  Outcome out;
  out.ok = out.consumed = true;
  out.value = test::shownNode(makeTextNode(arena, kind, start, after.point(), Text::single(c, arena),
                                           space ? Text::single(U' ', arena) : Text()));
  out.after = after.point();
  out.rest = test::restOf(after);
  out.macros = state.macroState.contentHash();
  out.environments = state.environmentState.contentHash();
  return out;
}

/// Where a run stops in the cases that give it a character to stop before.
char32_t stopOf(std::uint64_t seed) {
  constexpr char32_t kStops[] = {0, U'}', U']', U'\\', U'$', U'a'};
  return kStops[seed % std::size(kStops)];
}

/// The stops of a run that stops before `stop` (none where it is 0), as
/// plainRunStop says them.
PlainStops stopsOf(char32_t stop) { return stop == 0 ? PlainStops{} : PlainStops{stop, U'}', U']'}; }

/// Each element `plainRun` reads, as the exact reader reads it.
std::vector<Outcome> plainRunElements(const GeneratedInput& in, char32_t stop) {
  Reading h(in, false);
  const Cursor at = h.start();
  std::vector<Outcome> out;
  Point start = at.point();
  plainRun(
      at.input, h.env, SIZE_MAX,
      [&](TexKind kind, char32_t c, bool space, const Input& after) {
        out.push_back(plainOutcome(h.arena, at.state, kind, c, space, start, after));
        start = after.point();
      },
      [&](char32_t c) { return stop != 0 && plainRunStop(c, stop); });
  return out;
}

TEST(PlainRun, ReadsTheElementsTheExactReaderReads) {
  std::size_t read = 0;
  for (std::uint64_t seed = 1; seed <= kCases; ++seed) {
    const GeneratedInput in = test::generatedInput(seed, kPlainPieces, kMaxPieces);
    const std::vector<Outcome> quick = plainRunElements(in, stopOf(seed));
    const std::vector<Outcome> exact = outcomes(exactElements(in, modeOf(seed), quick.size()));
    ASSERT_EQ(quick, exact) << in.shown();
    read += quick.size();
  }
  EXPECT_GT(read, kCases);  // the inputs hold runs to read
}

TEST(PlainRunText, GivesTheTextOfTheElementsTheExactReaderReads) {
  for (const auto input : kRunInputs)
    for (std::uint64_t seed = 1; seed <= kCases; ++seed) {
      const GeneratedInput in = input(seed);
      const char32_t stop = stopOf(seed);
      Reading h(in, false);
      const Cursor at = h.start();
      std::u32string text;
      std::size_t elements = 0;
      const Input after = plainRunText(
          at.input, h.env,
          [&](TextView piece, std::size_t n) {
            text += piece;
            elements += n;
          },
          [&](char32_t c) { return stop != 0 && plainRunStop(c, stop); });
      // The form without the count of elements reads the same.
      std::u32string uncounted;
      const Input uncountedAfter = plainRunText(
          at.input, h.env, [&](TextView piece) { uncounted += piece; }, stopsOf(stop));
      EXPECT_EQ(uncounted, text) << in.shown();
      EXPECT_TRUE(uncountedAfter.sameAs(after)) << in.shown();
      if (elements == 0) {
        EXPECT_TRUE(after.sameAs(at.input)) << in.shown();
        continue;
      }
      const std::vector<ExactElement> exact = exactElements(in, modeOf(seed), elements);
      ASSERT_EQ(exact.size(), elements) << in.shown();
      EXPECT_EQ(text, textOf(exact)) << in.shown();
      EXPECT_EQ(after.point(), exact.back().outcome.after) << in.shown();
      EXPECT_EQ(test::restOf(after), exact.back().outcome.rest) << in.shown();
    }
}

/// Prose broken into lines: words with a space or a line feed between them
/// (a line feed with a space, a blank line or a comment now and then), and a
/// break one joint in twelve; split in two as generatedInput does.
GeneratedInput proseLinesInput(std::uint64_t seed) {
  constexpr std::u32string_view kWords[] = {U"word", U"Text",          U"of",     U"a1.", U"x,y",
                                            U"(z)",  U"\u00e9t\u00e9", U"\u00fe", U"7"};
  constexpr std::u32string_view kJoints[] = {U" ",   U" ",   U" ",   U"\n",   U"\n",     U"\n",    U"\n",  U"\n",
                                             U".\n", U" \n", U"\n ", U"\n\n", U"\n%c\n", U"\n\\x", U"\n\t"};
  test::TextGenerator draw(seed);
  std::u32string text;
  const std::size_t count = draw.below(40);
  for (std::size_t i = 0; i < count; ++i) {
    text += draw.pick<std::u32string_view>(kWords);
    text += draw.below(12) == 0 ? draw.pick<std::u32string_view>(kRunBreaks) : draw.pick<std::u32string_view>(kJoints);
  }
  const std::size_t split = draw.below(2) == 0 ? 0 : draw.below(text.size() + 1);
  return {seed, text.substr(0, split), text.substr(split)};
}

TEST(PlainRunText, PrintsAcrossLinesWhatTheExactReaderPrints) {
  constexpr GeneratedInput (*kInputs[])(std::uint64_t) = {plainPiecesInput, proseInput, proseLinesInput};
  std::size_t lineFeeds = 0;
  for (const auto input : kInputs)
    for (std::uint64_t seed = 1; seed <= kCases; ++seed) {
      const GeneratedInput in = input(seed);
      const char32_t stop = stopOf(seed);
      Reading h(in, false);
      const Cursor at = h.start();
      render::TextOut printed;
      const Input after = plainRunText<LineFeeds::Printed>(
          at.input, h.env, [&](TextView piece) { render::appendPlainText(piece, printed); }, stopsOf(stop));
      // The exact reader, element by element up to the same place: each a
      // plain one, printing the same; the first after no line feed.
      Reading exact(in, true);
      Cursor e = exact.start();
      render::TextOut exactPrinted;
      const std::size_t restAfter = test::restOf(after).size();
      for (bool first = true; test::restOf(e.input).size() > restAfter; first = false) {
        const Reply<const Tex*> r = parseExpr(e, exact.env, modeOf(seed));
        ASSERT_TRUE(r.ok) << in.shown();
        const TexKind kind = r.value->kind;
        ASSERT_TRUE(kind == TexKind::Token || kind == TexKind::Digit || kind == TexKind::Symbol) << in.shown();
        const Text blank = r.value->as<TexTextNode>().blankBefore;
        if (blank.view() == U"\n") ++lineFeeds;
        EXPECT_FALSE(first && blank.view() == U"\n") << in.shown();
        render::showMorvane(*r.value, exactPrinted);
        e = r.next;
      }
      EXPECT_EQ(printed.view(), exactPrinted.view()) << in.shown();
      EXPECT_EQ(after.point(), e.input.point()) << in.shown();
      EXPECT_EQ(test::restOf(after), test::restOf(e.input)) << in.shown();
    }
  EXPECT_GT(lineFeeds, kCases / 2);  // the runs go on across lines
}

TEST(PlainSpan, CoversTheElementsTheExactReaderReadsInOneText) {
  for (const auto input : kRunInputs)
    for (std::uint64_t seed = 1; seed <= kCases; ++seed) {
      GeneratedInput in = input(seed);
      in.document = in.inserted + in.document;
      in.inserted.clear();
      const char32_t stop = stopOf(seed);
      std::size_t elements = 0;
      const std::size_t covered = plainSpan(
          TextView(in.document), [&](char32_t c) { return stop != 0 && plainRunStop(c, stop); }, elements);
      // The form that reads runs as text covers the same.
      EXPECT_EQ(plainTextSpan(TextView(in.document), stopsOf(stop)), covered) << in.shown();
      if (elements == 0) {
        EXPECT_EQ(covered, 0u) << in.shown();
        continue;
      }
      const std::vector<ExactElement> exact = exactElements(in, modeOf(seed), elements);
      ASSERT_EQ(exact.size(), elements) << in.shown();
      EXPECT_EQ(textOf(exact), in.document.substr(0, covered)) << in.shown();
      EXPECT_EQ(exact.back().outcome.rest, in.document.substr(covered)) << in.shown();
    }
}

TEST(QuickPlainItems, ListTheNodesTheExactReaderReads) {
  for (std::uint64_t seed = 1; seed <= kCases; ++seed) {
    const GeneratedInput in = test::generatedInput(seed, kPlainPieces, kMaxPieces);
    const char32_t marker = stopOf(seed) == 0 ? U'\\' : stopOf(seed);
    Reading h(in, false);
    Cursor at = h.start();
    ElementItems items;
    std::vector<Outcome> passed;
    const QuickRun run = quickPlainItems(at, h.env, marker, items, [&](const Cursor& boundary) {
      Outcome place;
      place.after = boundary.point();
      place.rest = test::restOf(boundary.input);
      passed.push_back(place);
      return false;
    });
    const NodeList list = items.list(h.env);
    EXPECT_EQ(run.read, list.size() > 0) << in.shown();
    ASSERT_EQ(passed.size(), list.size()) << in.shown();
    if (list.size() == 0) continue;
    const std::vector<ExactElement> exact = exactElements(in, modeOf(seed), list.size());
    ASSERT_EQ(exact.size(), list.size()) << in.shown();
    for (std::size_t i = 0; i < exact.size(); ++i) {
      EXPECT_EQ(test::shownNode(list.span()[i]), exact[i].outcome.value) << in.shown() << " element " << i;
      EXPECT_EQ(passed[i].after, exact[i].outcome.after) << in.shown() << " element " << i;
      EXPECT_EQ(passed[i].rest, exact[i].outcome.rest) << in.shown() << " element " << i;
      // No element of the run begins the loop's end marker.
      ASSERT_FALSE(exact[i].plainText.empty()) << in.shown() << " element " << i;
      EXPECT_NE(exact[i].plainText.back(), marker) << in.shown() << " element " << i;
    }
  }
}

/// The outcome of `read(at, env)` on the generated input in the given mode.
template <class F>
Outcome outcomeIn(const GeneratedInput& in, bool errorsOn, F&& read) {
  Reading h(in, errorsOn);
  const Cursor at = h.start();
  return test::nodeOutcome([&] { return read(at, h.env); });
}

/// Where directElementAt finds an element at the start of `in`: that element
/// read the direct way without errors, and the exact reader's element.
std::optional<std::pair<Outcome, Outcome>> directAndExact(const GeneratedInput& in, Mode mode) {
  DirectElement kind;
  {
    Reading h(in, false);
    kind = directElementAt(h.start().input, mode);
  }
  if (kind == DirectElement::None) return std::nullopt;
  return std::pair{outcomeIn(in, false, [&](const Cursor& at, Env& env) { return directElement(kind, at, env, mode); }),
                   outcomeIn(in, true, [&](const Cursor& at, Env& env) { return parseExpr(at, env, mode); })};
}

TEST(DirectElementAt, ReadsWhatTheExactReaderReads) {
  std::size_t direct = 0;
  for (std::uint64_t seed = 1; seed <= kCases; ++seed) {
    const GeneratedInput in = test::generatedInput(seed, kElementPieces, 6);
    const Mode mode = modeOf(seed);
    const auto read = directAndExact(in, mode);
    if (!read) continue;
    ++direct;
    ASSERT_EQ(read->first, read->second) << in.shown();
  }
  EXPECT_GT(direct, kCases / 4);
}

// After a line feed, as after a space: every kind of command start, the
// alternatives a name can begin, and what follows the line feed in another
// text (split at each place, in both modes).
TEST(DirectElementAt, ReadsWhatTheExactReaderReadsAfterALineFeed) {
  constexpr std::u32string_view kTexts[] = {U"\n\\foo x",
                                            U"\n\\alpha",
                                            U"\n\\emph{a} b",
                                            U"\n\\bf x",
                                            U"\n\\par x",
                                            U"\n\\parbox{1}{a}",
                                            U"\n\\begin{x}a\\end{x}",
                                            U"\n\\end{x}",
                                            U"\n\\verb|a|",
                                            U"\n\\[x\\]",
                                            U"\n\\(x\\)",
                                            U"\n\\ensuremath{x}",
                                            U"\n\\\\",
                                            U"\n\\ x",
                                            U"\n\\%",
                                            U"\n\\",
                                            U"\n$x$ y",
                                            U"\n$$x$$",
                                            U"\n\n\\foo",
                                            U"\n \\foo",
                                            U"\n%c\n\\foo",
                                            U"\n\\def\\a{b}\\a",
                                            U"\n\\ss x",
                                            U"\n\\'e"};
  std::size_t direct = 0;
  for (const std::u32string_view text : kTexts)
    for (std::size_t split = 0; split <= text.size(); ++split)
      for (const Mode mode : {Mode::Tex, Mode::Math}) {
        const GeneratedInput in{split, std::u32string(text.substr(0, split)), std::u32string(text.substr(split))};
        const auto read = directAndExact(in, mode);
        if (!read) continue;
        ++direct;
        ASSERT_EQ(read->first, read->second) << in.shown();
      }
  EXPECT_GT(direct, std::size(kTexts) * 2);
}

// Without errors the element parser passes over the alternatives that cannot
// begin where it stands, reads a run's first element and a brace group
// straight, and an element loop reads a run of plain elements at once: each
// element read so must be the exact reader's.
TEST(ElementWithoutErrors, ReadsWhatTheExactReaderReads) {
  for (std::uint64_t seed = 1; seed <= kCases; ++seed) {
    const GeneratedInput in = test::generatedInput(seed, kElementPieces, 10);
    const Mode mode = modeOf(seed);
    Reading quick(in, false);
    Reading exact(in, true);
    Cursor q = quick.start();
    Cursor e = exact.start();
    for (int element = 0; element < 6; ++element) {
      Reply<const Tex*> qr, er;
      const Outcome qo = test::nodeOutcome([&] { return qr = tryExpr(q, quick.env, mode); });
      const Outcome eo = test::nodeOutcome([&] { return er = parseExpr(e, exact.env, mode); });
      ASSERT_EQ(qo, eo) << in.shown() << " element " << element;
      if (!qo.ok) break;
      q = qr.next;
      e = er.next;
    }
  }
}

// Runs of blanks of every kind before a letter, a digit or another start:
// without errors a letter or a digit after blanks within one text is read
// straight, blanks and all.
constexpr std::u32string_view kBlankStartPieces[] = {
    U" ",     U"  ",     U"\t",     U"~",    U"\n", U"\r",  U"\r\n", U"\n\r",   U"\n\n",
    U"\n \n", U"\u00a0", U"\u2000", U"%c\n", U"a",  U"Z",   U"1",    U"\u00e9", U"\u0100",
    U",",     U"\\x",    U"\\par",  U"{",    U"$",  U"\\[", U"}",    U"<",      U"\\begin{itemize}"};

TEST(ElementAfterBlanks, ReadsWhatTheExactReaderReads) {
  std::size_t afterOtherBlanks = 0;
  std::size_t paragraphs = 0;
  for (std::uint64_t seed = 1; seed <= kCases; ++seed) {
    const GeneratedInput in = test::generatedInput(seed, kBlankStartPieces, 8);
    const Mode mode = modeOf(seed);
    Reading quick(in, false);
    Reading exact(in, true);
    Reply<const Tex*> qr;
    const Outcome qo = test::nodeOutcome([&] { return qr = tryExpr(quick.start(), quick.env, mode); });
    ASSERT_EQ(qo, test::nodeOutcome([&] { return parseExpr(exact.start(), exact.env, mode); })) << in.shown();
    if (qo.ok && (qr.value->kind == TexKind::Token || qr.value->kind == TexKind::Digit)) {
      const TextView blank = qr.value->as<TexTextNode>().blankBefore.view();
      afterOtherBlanks += !blank.empty() && blank != U" ";
    }
    paragraphs += qo.ok && qr.value->kind == TexKind::Par;
  }
  // Not only the one space that the first quick way reads.
  EXPECT_GT(afterOtherBlanks, kCases / 20);
  // Paragraph breaks, which the quick way reads straight after the blanks.
  EXPECT_GT(paragraphs, kCases / 50);
}

TEST(PlainRunOrElement, ReadsWhatTheExactReaderReads) {
  for (std::uint64_t seed = 1; seed <= kCases; ++seed) {
    const GeneratedInput in = test::generatedInput(seed, kPlainPieces, kMaxPieces);
    const Mode mode = modeOf(seed);
    const char32_t marker = stopOf(seed) == 0 ? U'\\' : stopOf(seed);
    Reading h(in, false);
    ElementItems items;
    const Cursor at = h.start();
    Reply<const Tex*> r;
    const Outcome quick = test::nodeOutcome([&] { return r = plainRunOrElement(at, h.env, mode, marker, items); });
    if (!r.ok || r.value != plainRunMarker()) {
      const Outcome exact = outcomeIn(in, true, [&](const Cursor& c, Env& env) { return parseExpr(c, env, mode); });
      ASSERT_EQ(quick, exact) << in.shown();
      continue;
    }
    const NodeList list = items.list(h.env);
    const std::vector<ExactElement> exact = exactElements(in, mode, list.size());
    ASSERT_EQ(exact.size(), list.size()) << in.shown();
    for (std::size_t i = 0; i < exact.size(); ++i)
      EXPECT_EQ(test::shownNode(list.span()[i]), exact[i].outcome.value) << in.shown() << " element " << i;
    EXPECT_EQ(r.next.point(), exact.back().outcome.after) << in.shown();
    EXPECT_EQ(test::restOf(r.next.input), exact.back().outcome.rest) << in.shown();
  }
}

// An optional argument read without errors takes runs of plain elements at
// once, stopping before "]". Brackets closed, unclosed, nested and in groups,
// with blanks, comments and commands before the closing one; read at the
// start and after each "[" in one run, so that later readings meet what the
// failures of earlier ones left: each as the exact reader reads it.
constexpr std::u32string_view kBracketPieces[] = {
    U"a",      U"word",   U"1",    U",",   U"=",     U"-",       U"<",
    U"|",      U" ",      U"  ",   U"\n",  U"\t",    U"~",       U"%c\n",
    U"[",      U"[",      U"]",    U"]",   U" ]",    U"\n]",     U"{",
    U"}",      U"{]}",    U"{a}",  U"$x$", U"\\foo", U"\\]",     U"\\",
    U"\u00e9", U"\u00a0", U"\n\n", U"#",   U"^",     U"\\item ", U"\\begin{itemize}"};

/// The outcomes of parseOptionalArg at the start and after each "[" of the
/// generated input (four at most), one after another in one run.
std::vector<Outcome> optionalArgs(const GeneratedInput& in, bool errorsOn) {
  Reading h(in, errorsOn);
  const Cursor start = h.start();
  const std::u32string text = in.inserted + in.document;
  std::vector<std::size_t> starts{0};
  for (std::size_t i = 0; i < text.size() && starts.size() < 4; ++i)
    if (text[i] == U'[') starts.push_back(i + 1);
  std::vector<Outcome> out;
  for (const std::size_t offset : starts) {
    Cursor at = start;
    for (std::size_t i = 0; i < offset; ++i) at.input.advance();
    out.push_back(test::nodeOutcome([&] { return parseOptionalArg(at, h.env, Mode::Tex); }));
  }
  return out;
}

TEST(OptionalArgWithoutErrors, ReadsWhatTheExactReaderReads) {
  std::size_t read = 0;
  for (std::uint64_t seed = 1; seed <= kCases; ++seed) {
    test::TextGenerator draw(seed);
    const std::u32string text = U"[" + draw.pieces(kBracketPieces, kMaxPieces);
    const std::size_t split = draw.below(2) == 0 ? 0 : draw.below(text.size() + 1);
    const GeneratedInput in{seed, text.substr(0, split), text.substr(split)};
    const std::vector<Outcome> quick = optionalArgs(in, false);
    ASSERT_EQ(quick, optionalArgs(in, true)) << in.shown();
    read += quick.front().ok;
  }
  EXPECT_GT(read, kCases / 4);
}

// A group argument read without errors where a '<' or '>' stands: only one
// with a brace right after it opens a column group. Overlay marks ("<1,2>"),
// column groups, brace groups and what stops them, read at the start and at
// each opener in one run: each as the exact reader reads it.
constexpr std::u32string_view kGroupPieces[] = {U"<",  U">",   U"<{",  U">{",    U"<{\\x}", U">{$}", U"{",
                                                U"}",  U"{a}", U"{$}", U"a",     U"1,2",    U"-",    U" ",
                                                U"\n", U"\\x", U"$",   U"<1,2>", U"%c\n",   U"\t",   U"<<"};

/// The start and each '<', '>' or '{' of `text` (six places at most).
std::vector<std::size_t> groupStarts(const std::u32string& text) {
  std::vector<std::size_t> starts{0};
  for (std::size_t i = 0; i < text.size() && starts.size() < 6; ++i)
    if (text[i] == U'<' || text[i] == U'>' || text[i] == U'{') starts.push_back(i);
  return starts;
}

/// The outcomes of parseGroupArg at the groupStarts of the generated input,
/// one after another in one run.
std::vector<Outcome> groupArgs(const GeneratedInput& in, bool errorsOn, Mode mode) {
  Reading h(in, errorsOn);
  const Cursor start = h.start();
  std::vector<Outcome> out;
  for (const std::size_t offset : groupStarts(in.inserted + in.document)) {
    Cursor at = start;
    for (std::size_t i = 0; i < offset; ++i) at.input.advance();
    out.push_back(test::nodeOutcome([&] { return parseGroupArg(at, h.env, mode); }));
  }
  return out;
}

TEST(GroupArgWithoutErrors, ReadsWhatTheExactReaderReads) {
  std::size_t columnGroups = 0;
  std::size_t marks = 0;  // a '<' or '>' that opens no group
  for (std::uint64_t seed = 1; seed <= kCases; ++seed) {
    const GeneratedInput in = test::generatedInput(seed, kGroupPieces, 10);
    const Mode mode = modeOf(seed);
    const std::vector<Outcome> quick = groupArgs(in, false, mode);
    ASSERT_EQ(quick, groupArgs(in, true, mode)) << in.shown();
    const std::u32string text = in.inserted + in.document;
    const std::vector<std::size_t> starts = groupStarts(text);
    for (std::size_t i = 0; i < starts.size(); ++i) {
      if (starts[i] >= text.size() || (text[starts[i]] != U'<' && text[starts[i]] != U'>')) continue;
      columnGroups += quick[i].ok;
      marks += !quick[i].ok;
    }
  }
  EXPECT_GT(columnGroups, kCases / 10);
  EXPECT_GT(marks, kCases);
}

}  // namespace
}  // namespace morvane::parser
