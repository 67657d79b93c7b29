// The quick ways of formulas, math environments and \ensuremath, against the
// exact reader they stand for: the element parser with errors recorded reads
// every branch the long way. On generated formulas, read element after
// element, both must give the same nodes (positions included), leave the
// input at the same place and the state as it is. An input is an opener and
// formula pieces, sometimes split in two with the first part put in front of
// the rest as an expansion is; a failing case names its seed.
#include <gtest/gtest.h>

#include <initializer_list>
#include <span>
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

// Commands of every kind the dispatch tells apart, with the definitions that
// give names a meaning, the names that begin other alternatives' first texts,
// control symbols and a few other pieces; the long formulas hold more
// commands than one quick reading takes.
constexpr std::u32string_view kCommandPieces[] = {U"\\alpha",
                                                  U"\\alpha ",
                                                  U" \\alpha",
                                                  U"\\in",
                                                  U"\\to",
                                                  U"\\le",
                                                  U"\\cdot",
                                                  U"\\foo",
                                                  U"\\foo*",
                                                  U"\\@x",
                                                  U"\\beta",
                                                  U"\\begin",
                                                  U"\\begin{cases}",
                                                  U"\\verb|x|",
                                                  U"\\vec",
                                                  U"\\par",
                                                  U"\\partial",
                                                  U"\\pi",
                                                  U"\\epsilon",
                                                  U"\\end",
                                                  U"\\ensuremath",
                                                  U"\\csname x\\endcsname",
                                                  U"\\csnamex",
                                                  U"\\frac",
                                                  U"\\text",
                                                  U"\\mbox",
                                                  U"\\label",
                                                  U"\\S",
                                                  U"\\ss",
                                                  U"\\LaTeX",
                                                  U"\\vspace",
                                                  U"\\hskip",
                                                  U"\\{",
                                                  U"\\}",
                                                  U"\\|",
                                                  U"\\;",
                                                  U"\\!",
                                                  U"\\\\",
                                                  U"\\$",
                                                  U"\\%",
                                                  U"\\^",
                                                  U"\\(",
                                                  U"\\)",
                                                  U"\\[",
                                                  U"\\]",
                                                  U"\\\n",
                                                  U"\\\t",
                                                  U"\\ ",
                                                  U"\\",
                                                  U"\\let\\in\\alpha",
                                                  U"\\let\\to=\\relax",
                                                  U"\\def\\le{x}",
                                                  U"\\newcommand{\\cdot}{.}",
                                                  U"\\renewcommand{\\alpha}[1]{#1}",
                                                  U"\\newcount\\cnt",
                                                  U"\\cnt",
                                                  U"\\cnt=1",
                                                  U"x",
                                                  U"1",
                                                  U"+",
                                                  U" ",
                                                  U"  ",
                                                  U"\n",
                                                  U"{a}",
                                                  U"{",
                                                  U"}",
                                                  U"$",
                                                  U" $",
                                                  U"$$"};

// Brace groups of plain elements and commands, comparison signs and the
// texts near them: groups within groups, blanks or shifts after the brace,
// a column group's "<{", commands that take the group as their argument.
constexpr std::u32string_view kGroupPieces[] = {U"a",
                                                U"1",
                                                U"^",
                                                U"_",
                                                U" ",
                                                U"{",
                                                U"}",
                                                U" }",
                                                U" {",
                                                U"{a}",
                                                U"{ab}",
                                                U"{}",
                                                U"{ a}",
                                                U"{a }",
                                                U"{$}",
                                                U"{\\alpha}",
                                                U"{a\\in b}",
                                                U"{\\alpha }",
                                                U"{\\foo}",
                                                U"{\\begin}",
                                                U"{\\mathbb{R}}",
                                                U"{{a}}",
                                                U"{<}",
                                                U"{a<b}",
                                                U"\\alpha",
                                                U"\\mathbb",
                                                U"\\frac",
                                                U"\\ ",
                                                U"\\def\\alpha{}",
                                                U"<",
                                                U">",
                                                U" <",
                                                U"<a",
                                                U"<{a}",
                                                U"<{\\alpha}",
                                                U">{$}",
                                                U">{",
                                                U"$",
                                                U" $",
                                                U"\\)",
                                                U"\\]"};

// Groups within groups, opened and closed apart or whole, with commands of
// every kind the dispatch tells apart and the texts near a group's brace.
constexpr std::u32string_view kNestedGroupPieces[] = {U"a",
                                                      U"^",
                                                      U"_",
                                                      U" ",
                                                      U"{",
                                                      U"}",
                                                      U" }",
                                                      U" {",
                                                      U"{a}",
                                                      U"{{a}",
                                                      U"{a{b}}",
                                                      U"{ a}",
                                                      U"{$}",
                                                      U"{\\mathrm{x}}",
                                                      U"\\frac",
                                                      U"\\alpha",
                                                      U"\\foo",
                                                      U"\\begin",
                                                      U"\\def\\alpha{}",
                                                      U"<",
                                                      U"$",
                                                      U" $"};

/// An opener and up to `maxPieces` pieces of `pieces`, split at a place drawn too.
GeneratedInput generatedFormula(std::uint64_t seed, std::span<const std::u32string_view> pieces,
                                std::size_t maxPieces) {
  test::TextGenerator draw(seed);
  const std::u32string text =
      std::u32string(draw.pick(std::span<const std::u32string_view>(kOpeners))) + draw.pieces(pieces, maxPieces);
  const std::size_t split = draw.below(2) == 0 ? 0 : draw.below(text.size() + 1);
  return {seed, text.substr(0, split), text.substr(split)};
}

/// A harness on the generated input, with the whole grammar.
struct Reading : SegmentedHarness {
  Reading(const GeneratedInput& in, bool errorsOn) : SegmentedHarness(in.inserted, in.document, errorsOn) {
    env.grammar = &pipeline::morvaneGrammar();
  }
};

/// Reads `in` in `mode` element after element, with errors off and recorded,
/// and expects the same readings; gives whether the first was a formula.
bool expectExactReading(const GeneratedInput& in, Mode mode, std::uint32_t nestingBound = kMaxNesting) {
  Reading quick(in, false);
  Reading exact(in, true);
  quick.env.nestingBound = nestingBound;
  exact.env.nestingBound = nestingBound;
  Cursor q = quick.start();
  Cursor e = exact.start();
  bool formula = false;
  for (int element = 0; element < 4; ++element) {
    Reply<const Tex*> qr, er;
    const test::Outcome qo = test::nodeOutcome([&] { return qr = parser::tryExpr(q, quick.env, mode); });
    const test::Outcome eo = test::nodeOutcome([&] { return er = parser::parseExpr(e, exact.env, mode); });
    EXPECT_EQ(qo, eo) << in.shown() << " element " << element << " nesting bound " << nestingBound;
    if (qo != eo || !qo.ok) break;
    if (element == 0) formula = qr.value->kind == TexKind::Math || qr.value->kind == TexKind::MathDisp;
    q = qr.next;
    e = er.next;
  }
  return formula;
}

/// expectExactReading on `text` in `mode`, whole and split in two at each of `splits`.
void expectExactReadingsSplit(std::u32string_view text, std::initializer_list<std::size_t> splits, Mode mode) {
  expectExactReading({0, U"", std::u32string(text)}, mode);
  for (const std::size_t split : splits)
    expectExactReading({split, std::u32string(text.substr(0, split)), std::u32string(text.substr(split))}, mode);
}

/// expectExactReading on kCases generated formulas; gives how many of them
/// began with a formula.
std::size_t expectExactReadings(std::span<const std::u32string_view> pieces, std::size_t maxPieces) {
  std::size_t formulas = 0;
  for (std::uint64_t seed = 1; seed <= kCases; ++seed) {
    const Mode mode = seed % 4 == 0 ? Mode::Math : Mode::Tex;
    if (expectExactReading(generatedFormula(seed, pieces, maxPieces), mode)) ++formulas;
  }
  return formulas;
}

// In running text the opener begins a formula (or a command where none can
// be read); in formula content "\ensuremath" is a command and the other
// openers are read as formula content.
TEST(FormulaWithoutErrors, ReadsWhatTheExactReaderReads) {
  const std::size_t formulas = expectExactReadings(kPieces, kMaxPieces);
  EXPECT_GT(formulas, kCases / 8);  // the inputs hold formulas that close
}

// The commands of a formula that the dispatch gives as read are read without
// it, the others the dispatch's way.
TEST(FormulaWithoutErrors, ReadsCommandsAsTheDispatchDoes) {
  const std::size_t formulas = expectExactReadings(kCommandPieces, 20);
  EXPECT_GT(formulas, kCases / 8);
}

// Formulas with brace groups and comparison signs, read the quick way where
// their items are plain, the item loop's way elsewhere.
TEST(FormulaWithoutErrors, ReadsGroupsAndComparisonsAsTheExactReaderDoes) {
  const std::size_t formulas = expectExactReadings(kGroupPieces, 12);
  EXPECT_GT(formulas, kCases / 8);
}

// Formulas whose groups nest, read the quick way where each level's items
// are plain, the item loop's way elsewhere.
TEST(FormulaWithoutErrors, ReadsNestedGroupsAsTheExactReaderDoes) {
  const std::size_t formulas = expectExactReadings(kNestedGroupPieces, 14);
  EXPECT_GT(formulas, kCases / 8);
}

// Math environments: openings with and without blanks inside their braces,
// names that are not one of formulas or run on, and bodies of items, line
// breaks, blanks and closers that end them or come close to it.
constexpr std::u32string_view kEnvironmentOpeners[] = {U"\\begin{equation}",
                                                       U"\\begin{equation*}",
                                                       U"\\begin{eqnarray}",
                                                       U"\\begin{align*}",
                                                       U"\\begin{pmatrix}",
                                                       U"\\begin {equation}",
                                                       U"\\begin{ equation}",
                                                       U"\\begin{equation }",
                                                       U"\\begin{equation%c\n}",
                                                       U"\\begin{equationx}",
                                                       U"\\begin{itemize}",
                                                       U"\\begin{cases}",
                                                       U"\\begin{}",
                                                       U"\\begin{equation",
                                                       U"\\begin{x@y}",
                                                       U"\\beginx",
                                                       U"\\begin"};
constexpr std::u32string_view kEnvironmentPieces[] = {U"a",
                                                      U"1",
                                                      U" ",
                                                      U"\n",
                                                      U"\n\n",
                                                      U"%c\n",
                                                      U"&",
                                                      U"\\\\",
                                                      U"*",
                                                      U"[",
                                                      U"[2pt]",
                                                      U"\\alpha",
                                                      U"\\foo",
                                                      U"{a}",
                                                      U"}",
                                                      U"\\end{equation}",
                                                      U"\\end{equation*}",
                                                      U"\\end{align*}",
                                                      U"\\end{pmatrix}",
                                                      U"\\end{eqnarray}",
                                                      U"\\end {equation}",
                                                      U"\\end{ equation}",
                                                      U"\\end{equation }",
                                                      U"\\end{equationx}",
                                                      U"\\end{equation",
                                                      U"\\end{cases}",
                                                      U"\\end{itemize}",
                                                      U"\\end",
                                                      U"\\endx",
                                                      U"\\en",
                                                      U"\\begin{cases}",
                                                      U"\\begin{equation}",
                                                      U"\\def\\d{\\end{equation}}",
                                                      U"\\d",
                                                      U"\\let\\\\\\relax",
                                                      U"$"};

// The ends of the math environments above, with the blanks that may come
// before them.
constexpr std::u32string_view kEnvironmentClosers[] = {U"\\end{equation}",  U"\n\\end{equation}", U" \\end{equation}",
                                                       U"\\end{equation*}", U"\\end{align*}",     U"\\end{pmatrix}",
                                                       U"\\end{eqnarray}"};

/// An opening of kEnvironmentOpeners, up to `maxPieces` pieces of
/// kEnvironmentPieces and, for one in two, a closer, split at a place drawn too.
GeneratedInput generatedEnvironment(std::uint64_t seed, std::size_t maxPieces) {
  test::TextGenerator draw(seed);
  std::u32string text = std::u32string(draw.pick(std::span<const std::u32string_view>(kEnvironmentOpeners))) +
                        draw.pieces(kEnvironmentPieces, maxPieces);
  if (draw.below(2) == 0) text += draw.pick(std::span<const std::u32string_view>(kEnvironmentClosers));
  const std::size_t split = draw.below(2) == 0 ? 0 : draw.below(text.size() + 1);
  return {seed, text.substr(0, split), text.substr(split)};
}

// A math environment's opening, its end and the line breaks in it are read
// at once where they lie within one text without blanks inside; elsewhere
// the exact way.
TEST(FormulaWithoutErrors, ReadsMathEnvironmentsAsTheExactReaderDoes) {
  std::size_t formulas = 0;
  for (std::uint64_t seed = 1; seed <= kCases; ++seed)
    if (expectExactReading(generatedEnvironment(seed, 10), seed % 4 == 0 ? Mode::Math : Mode::Tex)) ++formulas;
  EXPECT_GT(formulas, kCases / 8);
}

// The items of math environment bodies that are read at once: plain
// elements, line feeds, line breaks, commands, groups and the "<" and ">"
// that open no column group.
constexpr std::u32string_view kCommonBodyPieces[] = {
    U"a",    U"x",       U"1",        U"=",        U"&",     U"(",   U"]",   U"^",          U"<",  U"+",
    U",",    U"'",       U"|",        U"#",        U"*",     U"@",   U"!",   U" ",          U"\n", U"\n",
    U"\\\\", U"\\alpha", U"\\alpha ", U"\\mathbf", U"\\foo", U"\\,", U"{a}", U"{\\alpha x}"};
// The items only the item loop reads, and texts that come close to the end:
// labels, a formula within the formula, comments, "$", blank lines, line
// breaks with a star, a length or a meaning, a macro, unclosed groups.
constexpr std::u32string_view kOtherBodyPieces[] = {U"\n\n",
                                                    U"  ",
                                                    U"\n ",
                                                    U"\n<",
                                                    U"\n{a}",
                                                    U"\n}",
                                                    U"\n~",
                                                    U"\\\\*",
                                                    U"\\\\[2pt]",
                                                    U"\\\\ [",
                                                    U"\\label{x}",
                                                    U"\\begin{cases}a\\end{cases}",
                                                    U"\\text{a b}",
                                                    U"{",
                                                    U"}",
                                                    U"~",
                                                    U"%c\n",
                                                    U"$",
                                                    U"\\def\\foo{y}",
                                                    U"\\let\\\\\\relax",
                                                    U"\\end",
                                                    U"\\end{x}",
                                                    U"\\end {equation}",
                                                    U"\\end{equation}"};

// Bodies read at once where all their items are of the common kinds, by the
// item loop elsewhere, also split where the body would cross two texts.
TEST(FormulaWithoutErrors, ReadsMathEnvironmentBodiesAsTheExactReaderDoes) {
  constexpr std::u32string_view kNames[] = {U"equation", U"align*", U"pmatrix"};
  constexpr std::u32string_view kBeforeEnd[] = {U"", U" ", U"\n", U"\n\n"};
  std::size_t formulas = 0;
  for (std::uint64_t seed = 1; seed <= kCases; ++seed) {
    test::TextGenerator draw(seed);
    const std::u32string name(draw.pick(std::span<const std::u32string_view>(kNames)));
    std::u32string text = U"\\begin{" + name + U"}";
    for (std::size_t i = draw.below(13); i > 0; --i)
      text += draw.below(12) == 0 ? draw.pick(std::span<const std::u32string_view>(kOtherBodyPieces))
                                  : draw.pick(std::span<const std::u32string_view>(kCommonBodyPieces));
    text += std::u32string(draw.pick(std::span<const std::u32string_view>(kBeforeEnd))) + U"\\end{" + name + U"}";
    const std::size_t split = draw.below(4) == 0 ? draw.below(text.size() + 1) : 0;
    if (expectExactReading({seed, text.substr(0, split), text.substr(split)}, Mode::Tex)) ++formulas;
  }
  EXPECT_GT(formulas, kCases / 2);
}

// A body of every kind read at once, near the nesting bound: read at once
// only where its items lie within it, the item loop's way (or a fatal stop)
// elsewhere.
TEST(FormulaWithoutErrors, ReadsMathEnvironmentBodiesAsTheExactReaderDoesUpToTheNestingBound) {
  constexpr std::u32string_view kBodies[] = {
      U"\\begin{equation}\na = b\n\\end{equation}", U"\\begin{equation}\n\\alpha_{x} \\le {y}\n\\end{equation}",
      U"\\begin{align*}\na &= 1 \\\\\n\\beta &< 2\n\\end{align*}", U"\\begin{pmatrix}a & b \\\\ c & d\\end{pmatrix}"};
  for (const std::u32string_view body : kBodies)
    for (std::uint32_t bound = 1; bound <= 8; ++bound)
      expectExactReading({bound, U"", std::u32string(body)}, Mode::Tex, bound);
}

// Each group, comparison sign and control space the quick way reads or
// leaves to the item loop, also with the formula split where it would cross
// two texts.
TEST(FormulaWithoutErrors, ReadsEachGroupComparisonAndControlSpaceAsTheExactReaderDoes) {
  constexpr std::u32string_view kFormulas[] = {U"$a^{2}$",
                                               U"$a^{-1} b$",
                                               U"$ {x}$",
                                               U"$x {y} z$",
                                               U"$a_{\\alpha b}$",
                                               U"$a_{\\alpha }$",
                                               U"$a_{ \\alpha}$",
                                               U"${\\mathbb{R}}$",
                                               U"${\\foo}$",
                                               U"${\\frac}$",
                                               U"${a }$",
                                               U"${ a}$",
                                               U"${}$",
                                               U"${{a}}$",
                                               U"${$}$",
                                               U"${a$",
                                               U"$a<b$",
                                               U"$a < b>c$",
                                               U"$<$",
                                               U"$a<{\\alpha}$",
                                               U"$a>{$}$",
                                               U"$a<{b}$",
                                               U"$a<$",
                                               U"\\(x^{2}\\)",
                                               U"\\[{a}<b\\]",
                                               U"$$x_{i} > 0$$",
                                               U"${a\\def\\x{}}$",
                                               U"${\\begin}$",
                                               U"${a}\\alpha{b}$",
                                               U"$a\\ b$",
                                               U"$a \\ \\ b$",
                                               U"$x\\ $",
                                               U"${a\\ b}$",
                                               U"$F_{\\mathrm{ab}}$",
                                               U"$a_{x^{2}}$",
                                               U"${{a}{b}}$",
                                               U"$\\frac{1}{{\\alpha}^2}$",
                                               U"${a{b{c{d}}}}$",
                                               U"${a{ b}}$",
                                               U"${a{b }}$",
                                               U"${a{$}}$",
                                               U"${a {b}}$",
                                               U"${{a} }$",
                                               U"${{a}$",
                                               U"${a{\\foo}}$",
                                               U"${a{\\begin}}$",
                                               U"${a{b<c}}$",
                                               U"\\def\\d{x}$\\d {a\\alpha} {b{c}}$",
                                               U"\\def\\d{x}$\\d{a{\\begin}}$",
                                               U"\\def\\d{x}$\\d{a\\d}{$}{ a}$",
                                               U"\\def\\d{{a\\alpha}}$\\d{b}$",
                                               U"\\begin{equation}{a\\alpha}{{b}}\\end{equation}",
                                               U"\\ensuremath{{a}{\\alpha}}",
                                               U"${}",
                                               U"$x{a\\alpha}",
                                               U"$x {{a}}",
                                               U"\\def\\d{{a}}$\\d b$"};
  for (const std::u32string_view text : kFormulas) expectExactReadingsSplit(text, {3, text.size() - 2}, Mode::Tex);
}

// Comparisons in a formula read item by item (after a macro's expansion, in
// \ensuremath and in a math environment): a symbol, or a column group where
// a brace follows, also in the next text.
TEST(FormulaWithoutErrors, ReadsComparisonsInTheItemLoopAsTheExactReaderDoes) {
  constexpr std::u32string_view kFormulas[] = {
      U"\\def\\d{x}$\\d a<b$",          U"\\def\\d{x}$\\d a < b>c$",
      U"\\def\\d{x}$\\d <b$",           U"\\def\\d{x}$\\d<{a}$",
      U"\\def\\d{x}$\\d >{\\alpha} b$", U"\\def\\d{x}$\\d a< {b}$",
      U"\\def\\d{x}$\\d a<$",           U"\\def\\d{x}$\\d a <$",
      U"\\def\\d{x}$\\d{a<b}$",         U"\\def\\d{x<}$\\d b$",
      U"\\def\\d{x<}$\\d{b}$",          U"\\def\\d{x >}$\\d{b}c$",
      U"\\def\\d{<}$a\\d b$",           U"\\ensuremath{a<b}",
      U"\\ensuremath{a <{b}}",          U"\\def\\d{x}\\begin{equation}\\d a<b > c\\end{equation}"};
  for (const std::u32string_view text : kFormulas) {
    expectExactReadingsSplit(text, {text.size() - 3, text.size() - 2}, Mode::Tex);
    expectExactReadingsSplit(text, {}, Mode::Math);
  }
}

// Groups within groups, read the quick way only where each level lies
// within the nesting bound, the item loop's way (or a fatal stop) elsewhere.
TEST(FormulaWithoutErrors, ReadsGroupsWithinGroupsAsTheExactReaderDoesUpToTheNestingBound) {
  for (std::size_t levels = 1; levels <= 6; ++levels) {
    const std::u32string formula =
        U"$x" + std::u32string(levels, U'{') + U"a\\alpha" + std::u32string(levels, U'}') + U"b$";
    for (std::uint32_t bound = 1; bound <= levels + 4; ++bound)
      expectExactReading({levels, U"", formula}, Mode::Tex, bound);
  }
}

// Text-symbol names, which the dispatch gives as read in a formula unless a
// meaning, a keyword level or a final '*' decides otherwise: in runs, in
// groups, before letters and at the end of a text.
TEST(FormulaWithoutErrors, ReadsTextSymbolsAsTheDispatchDoes) {
  constexpr std::u32string_view kFormulas[] = {U"$\\{x\\}$",
                                               U"$a\\ldots b$",
                                               U"$a,\\dots,z$",
                                               U"$\\ss x$",
                                               U"$\\ss$",
                                               U"$x_{\\{a\\}}$",
                                               U"$\\S\\LaTeX$",
                                               U"$\\ldots*$",
                                               U"\\def\\ldots{.}$a\\ldots$",
                                               U"\\let\\{\\relax$\\{$",
                                               U"\\newcommand{\\dots}[1]{#1}$\\dots{x}$"};
  for (const std::u32string_view text : kFormulas) {
    expectExactReadingsSplit(text, {text.size() - 1}, Mode::Tex);
    expectExactReadingsSplit(text, {}, Mode::Math);
  }
}

// Formulas of commands alone, as many as one quick reading takes and more,
// each also with the first one given a meaning before the formula.
TEST(FormulaWithoutErrors, ReadsLongRunsOfCommandsAsTheDispatchDoes) {
  for (const std::size_t commands : {1, 31, 32, 33, 40, 63, 64, 65, 100}) {
    std::u32string formula = U"$";
    for (std::size_t i = 0; i < commands; ++i) formula += i % 3 == 0 ? U"\\alpha" : i % 3 == 1 ? U" \\in" : U"\\to x";
    formula += U"$";
    for (const std::u32string_view before : {U"", U"\\def\\alpha{a}", U"\\let\\to\\relax"}) {
      const std::u32string text = std::u32string(before) + formula;
      EXPECT_TRUE(expectExactReading({commands, U"", text}, Mode::Tex) == before.empty()) << commands;
    }
  }
}

}  // namespace
}  // namespace morvane::math
