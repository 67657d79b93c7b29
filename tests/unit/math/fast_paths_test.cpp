// The quick ways of formulas, math environments and \ensuremath, against the
// exact reader they stand for: the element parser with errors recorded reads
// every branch the long way. On generated formulas, read element after
// element, both must give the same nodes (positions included), leave the
// input at the same place and the state as it is. An input is an opener and
// formula pieces, sometimes split in two with the first part put in front of
// the rest as an expansion is; a failing case names its seed.
#include <gtest/gtest.h>

#include <string>

#include "parser/element.hpp"
#include "pipeline/conversion.hpp"
#include "reader_outcome.hpp"

namespace morvane::math {
namespace {

using test::GeneratedInput;
using test::SegmentedHarness;

constexpr std::uint64_t kCases = 2000;  // inputs per property
constexpr std::size_t kMaxPieces = 14;  // pieces after the opener

constexpr std::u32string_view kOpeners[] = {U"$",
                                            U"$$",
                                            U"\\[",
                                            U"\\(",
                                            U"\\begin{equation}",
                                            U"\\begin{cases}",
                                            U"\\begin{eqnarray*}",
                                            U"\\ensuremath{",
                                            U"\\ensuremath {"};

// Formula content, closers of every kind and texts that come close to them.
constexpr std::u32string_view kPieces[] = {U"a",
                                           U"x",
                                           U"1",
                                           U"+",
                                           U"=",
                                           U",",
                                           U"^",
                                           U"_",
                                           U"'",
                                           U" ",
                                           U"  ",
                                           U"\n",
                                           U"%c\n",
                                           U"~",
                                           U"&",
                                           U"\\\\",
                                           U"\\ ",
                                           U"\\,",
                                           U"\\alpha",
                                           U"\\alpha ",
                                           U"\\in",
                                           U"\\e",
                                           U"\\en",
                                           U"\\end",
                                           U"\\endx",
                                           U"\\ending{equation}",
                                           U"\\end{equation}",
                                           U"\\end {equation}",
                                           U"\\end{ equation }",
                                           U"\\end{cases}",
                                           U"\\end{eqnarray*}",
                                           U"\\end{x}",
                                           U" \\end{cases}",
                                           U"\\begin{cases}",
                                           U"\\frac{a}{b}",
                                           U"\\mathbb{R}",
                                           U"\\text{a b}",
                                           U"\\ensuremath{x}",
                                           U"\\ensuremath{",
                                           U"\\def\\d{\\alpha}",
                                           U"\\d",
                                           U"\\newcommand{\\m}[1]{#1\\end}",
                                           U"\\m{x}",
                                           U"{",
                                           U"}",
                                           U" }",
                                           U"{a}",
                                           U"[",
                                           U"]",
                                           U"$",
                                           U" $",
                                           U"$$",
                                           U"\\]",
                                           U"\\)",
                                           U" \\)",
                                           U"\\(",
                                           U"<",
                                           U">"};

/// An opener and up to kMaxPieces pieces, split at a place drawn too.
GeneratedInput generatedFormula(std::uint64_t seed) {
  test::TextGenerator draw(seed);
  const std::u32string text =
      std::u32string(draw.pick(std::span<const std::u32string_view>(kOpeners))) + draw.pieces(kPieces, kMaxPieces);
  const std::size_t split = draw.below(2) == 0 ? 0 : draw.below(text.size() + 1);
  return {seed, text.substr(0, split), text.substr(split)};
}

/// A harness on the generated input, with the whole grammar.
struct Reading : SegmentedHarness {
  Reading(const GeneratedInput& in, bool errorsOn) : SegmentedHarness(in.inserted, in.document, errorsOn) {
    env.grammar = &pipeline::morvaneGrammar();
  }
};

// In running text the opener begins a formula (or a command where none can
// be read); in formula content "\ensuremath" is a command and the other
// openers are read as formula content.
TEST(FormulaWithoutErrors, ReadsWhatTheExactReaderReads) {
  std::size_t formulas = 0;
  for (std::uint64_t seed = 1; seed <= kCases; ++seed) {
    const GeneratedInput in = generatedFormula(seed);
    const Mode mode = seed % 4 == 0 ? Mode::Math : Mode::Tex;
    Reading quick(in, false);
    Reading exact(in, true);
    Cursor q = quick.start();
    Cursor e = exact.start();
    for (int element = 0; element < 4; ++element) {
      Reply<const Tex*> qr, er;
      const test::Outcome qo = test::nodeOutcome([&] { return qr = parser::tryExpr(q, quick.env, mode); });
      const test::Outcome eo = test::nodeOutcome([&] { return er = parser::parseExpr(e, exact.env, mode); });
      ASSERT_EQ(qo, eo) << in.shown() << " element " << element;
      if (!qo.ok) break;
      if (element == 0 && (qr.value->kind == TexKind::Math || qr.value->kind == TexKind::MathDisp)) ++formulas;
      q = qr.next;
      e = er.next;
    }
  }
  EXPECT_GT(formulas, kCases / 8);  // the inputs hold formulas that close
}

}  // namespace
}  // namespace morvane::math
