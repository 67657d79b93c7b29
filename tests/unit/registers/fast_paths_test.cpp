// The register operand's quick failure against the exact reader, on generated
// texts: without errors, parseRegisterValue tells from the next few
// characters that no value follows (valueSurelyAbsent). Where it does, the
// exact reader must fail too, having consumed input or not as the quick way
// says, and without expanding a macro; elsewhere both read alike.
#include <gtest/gtest.h>

#include <string>

#include "generated_text.hpp"
#include "macro_fixture.hpp"
#include "reader_outcome.hpp"
#include "registers/count_value.hpp"
#include "registers/values.hpp"
#include "scan/blanks.hpp"

namespace morvane::registers {
namespace {

constexpr std::uint64_t kCases = 3000;
constexpr std::size_t kMaxPieces = 5;

// Values, and texts that only begin like one, with the test macros (\two is
// "2", \minus "-", \w "3pt", \e empty) and the register \mylen.
constexpr std::u32string_view kPieces[] = {
    U"3",     U"pt",      U" ",       U"-",       U"+",        U".",       U",",       U"b",    U"by",
    U"y",     U"=",       U"{",       U"}",       U"x",        U"\\two",   U"\\minus", U"\\w",  U"\\e",
    U"\\foo", U"\\mylen", U"\\count", U"\\dimen", U"\\csname", U"\\relax", U"\n",      U"\n\n", U"%c\n",
    U"plus",  U"true",    U"word",    U"\\\\",    U"{ \\foo}", U"{\\two}"};

constexpr ValueMode kModes[] = {ValueMode::Tex, ValueMode::Nostrech, ValueMode::Dimen};
constexpr KeywordEnds kEnds[] = {KeywordEnds::Anywhere, KeywordEnds::AtWordEnd};

/// What a reading of the operand did beside its outcome.
struct Effects {
  bool surelyAbsent = false;  // valueSurelyAbsent after the blanks the text starts with
  std::uint64_t rewrites = 0;
};

/// Whether the quick way's effects agree with the exact reader's: the same
/// rewrites, and where the quick failure holds, an exact failure that
/// expanded nothing.
testing::AssertionResult sameEffects(const Effects& quick, const Effects& exact, bool exactOk) {
  if (quick.rewrites != exact.rewrites)
    return testing::AssertionFailure() << quick.rewrites << " rewrites, the exact reader " << exact.rewrites;
  if (quick.surelyAbsent && exactOk) return testing::AssertionFailure() << "surely absent, but a value was read";
  if (quick.surelyAbsent && exact.rewrites != 0) return testing::AssertionFailure() << "surely absent, but expanded";
  return testing::AssertionSuccess();
}

/// parseRegisterValue on `text` with the test macros known.
Outcome readValue(const std::string& text, bool errorsOn, ValueMode mode, KeywordEnds ends, Effects& effects) {
  return readOnce(text, errorsOn, withTestMacros([&](const Cursor& at, Env& env) {
                    effects.surelyAbsent = valueSurelyAbsent(scan::parseBlanks(at, env).next, env);
                    auto r = parseRegisterValue(at, env, mode, ends);
                    effects.rewrites = env.rewrites.total();
                    return r;
                  }));
}

TEST(RegisterValueWithoutErrors, ReadsAsTheExactReaderDoes) {
  std::size_t absent = 0;
  for (std::uint64_t seed = 1; seed <= kCases; ++seed) {
    test::TextGenerator draw(seed);
    const std::string text = latin1(draw.pieces(kPieces, kMaxPieces));
    const ValueMode mode = draw.pick(std::span<const ValueMode>(kModes));
    const KeywordEnds ends = draw.pick(std::span<const KeywordEnds>(kEnds));
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + text);
    Effects quickEffects, exactEffects;
    const Outcome quick = readValue(text, false, mode, ends, quickEffects);
    const Outcome exact = readValue(text, true, mode, ends, exactEffects);
    ASSERT_EQ(quick.ok, exact.ok);
    ASSERT_EQ(quick.consumed, exact.consumed);
    ASSERT_EQ(quick.text, exact.text);
    ASSERT_EQ(quick.rest, exact.rest);
    ASSERT_EQ(quick.point, exact.point);
    ASSERT_TRUE(sameEffects(quickEffects, exactEffects, exact.ok));
    absent += quickEffects.surelyAbsent;
  }
  EXPECT_GT(absent, kCases / 4);
}

// The quick failure looks at a control sequence's name in place when the name
// and the character after it lie in one text. A name that runs up to the end
// of a text put in front of the rest, and names about as long as the longest
// it looks at (31 characters), must be judged as the exact reader judges them.
constexpr std::u32string_view kLongNames[] = {U"\\",
                                              U"\\mylen",
                                              U"\\two",
                                              U"\\count",
                                              U"\\csname",
                                              U"\\foo",
                                              U"\\n",
                                              U"\\",
                                              U"\\abcdefghijklmnopqrstuvwxyzabcd",     // 31 letters, no macro
                                              U"\\abcdefghijklmnopqrstuvwxyzabcde",    // 32
                                              U"\\abcdefghijklmnopqrstuvwxyzabcdef",   // 33
                                              U"\\longmacronamewiththirtyoneletter",   // 31 letters, a macro
                                              U"\\longmacronamewiththirtytwoletters",  // 32, a macro
                                              U"3",
                                              U"pt",
                                              U" ",
                                              U"{",
                                              U"}",
                                              U"x",
                                              U"\n"};

/// parseRegisterValue on `input` with the test macros known and two long
/// names as registers; `effects` gets what the quick failure says there.
test::Outcome readSplitValue(const test::GeneratedInput& input, bool errorsOn, ValueMode mode, Effects& effects,
                             KeywordEnds ends = KeywordEnds::Anywhere) {
  test::SegmentedHarness h(input.inserted, input.document, errorsOn);
  Cursor at = h.start();
  at.state = withMacros(at.state, h.env.arena);
  at.state = withRegister(at.state, h.env.arena, U"\\longmacronamewiththirtyoneletter", U"count");
  at.state = withRegister(at.state, h.env.arena, U"\\longmacronamewiththirtytwoletters", U"count");
  effects.surelyAbsent = valueSurelyAbsent(scan::parseBlanks(at, h.env).next, h.env);
  const auto reply = parseRegisterValue(at, h.env, mode, ends);
  effects.rewrites = h.env.rewrites.total();
  return test::outcomeOf(reply, [](Text value) { return latin1(value.view()); });
}

TEST(RegisterValueWithoutErrors, JudgesNamesAcrossTextsAsTheExactReaderDoes) {
  std::size_t absent = 0;
  for (std::uint64_t seed = 1; seed <= kCases; ++seed) {
    const test::GeneratedInput input = test::generatedInput(seed, kLongNames, kMaxPieces);
    const ValueMode mode = kModes[seed % std::size(kModes)];
    SCOPED_TRACE(input.shown());
    Effects quickEffects, exactEffects;
    const test::Outcome exact = readSplitValue(input, true, mode, exactEffects);
    ASSERT_EQ(readSplitValue(input, false, mode, quickEffects), exact);
    ASSERT_TRUE(sameEffects(quickEffects, exactEffects, exact.ok));
    absent += quickEffects.surelyAbsent;
  }
  EXPECT_GT(absent, kCases / 10);
}

// Without errors a plain dimension (a sign, number characters and a unit or
// none) before a character that starts nothing more of a value is read in
// place. Numbers before every kind of character that may end one or go on
// with it (units whole and in part, "true", "plus", blanks, signs, braces,
// macros, registers), in one text and across texts, against the exact reader.
constexpr std::u32string_view kNumberPieces[] = {
    U"3",  U"0",  U"-",   U"+",    U".",      U",",  U")",  U"}",  U"]",    U";",     U"/",       U"*",     U"|",
    U"{",  U"^",  U"~",   U"%c\n", U" ",      U"\n", U"\t", U"pt", U"true", U"x",     U"pl",      U"plus",  U"cm",
    U"em", U"ex", U"fil", U"fill", U"filll",  U"in", U"p",  U"sp", U"\\e",  U"\\two", U"\\mylen", U"\\foo", U"\\\\",
    U"=",  U"b",  U"by",  U"\xe9", U"\u2013", U"q",  U"Xa", U"u",  U"t",    U"ta",    U"y1"};

constexpr std::u32string_view kNumberStarts[] = {U"",    U"3",    U"-3", U"+0",     U",5",
                                                 U"-.5", U"12,5", U" 3", U"%c\n-1", U"."};

TEST(RegisterValueWithoutErrors, ReadsPlainDimensionsAsTheExactReaderDoes) {
  std::size_t read = 0;
  for (std::uint64_t seed = 1; seed <= kCases; ++seed) {
    test::TextGenerator draw(seed);
    const std::u32string text = std::u32string(draw.pick(std::span<const std::u32string_view>(kNumberStarts))) +
                                draw.pieces(kNumberPieces, kMaxPieces);
    const std::size_t split = draw.below(2) == 0 ? 0 : draw.below(text.size() + 1);
    const test::GeneratedInput input{seed, text.substr(0, split), text.substr(split)};
    const ValueMode mode = kModes[seed % std::size(kModes)];
    const KeywordEnds ends = kEnds[seed / std::size(kModes) % std::size(kEnds)];
    SCOPED_TRACE(input.shown());
    Effects quickEffects, exactEffects;
    const test::Outcome exact = readSplitValue(input, true, mode, exactEffects, ends);
    ASSERT_EQ(readSplitValue(input, false, mode, quickEffects, ends), exact);
    ASSERT_TRUE(sameEffects(quickEffects, exactEffects, exact.ok));
    read += exact.ok;
  }
  EXPECT_GT(read, kCases / 2);
}

// An integer operand read without errors fails at once at a control sequence
// that is neither a macro nor a register of kind "count" (nor a reference or
// the "\csname" form), and in a value after a sign before a name that is
// neither a macro nor a register. Names in one text and across texts, each
// kind of meaning, against the exact reader.
constexpr std::u32string_view kCountPieces[] = {
    U"\\",      U"\\mylen",    U"\\mycount", U"\\two",   U"\\minus",     U"\\e", U"\\foo",
    U"\\count", U"\\language", U"\\csname",  U"\\relax", U"\\parindent", U"-",   U"+",
    U" ",       U"3",          U"pt",        U"{",       U"by",          U"\n",  U"x"};

/// `read` on `input` with the test macros and \mycount, a count register, known.
template <class F>
test::Outcome readWithCounts(const test::GeneratedInput& input, bool errorsOn, std::uint64_t& rewrites, F read) {
  test::SegmentedHarness h(input.inserted, input.document, errorsOn);
  Cursor at = h.start();
  at.state = withMacros(at.state, h.env.arena);
  at.state = withRegister(at.state, h.env.arena, U"\\mycount", U"count");
  const auto reply = read(at, h.env);
  rewrites = h.env.rewrites.total();
  return test::outcomeOf(reply, [](Text value) { return latin1(value.view()); });
}

TEST(CountValueWithoutErrors, ReadsAsTheExactReaderDoes) {
  constexpr ValueMode kCountModes[] = {ValueMode::Tex, ValueMode::Math, ValueMode::Nostrech};
  for (std::uint64_t seed = 1; seed <= kCases; ++seed) {
    const test::GeneratedInput input = test::generatedInput(seed, kCountPieces, kMaxPieces);
    const ValueMode mode = kCountModes[seed % std::size(kCountModes)];
    SCOPED_TRACE(input.shown());
    const auto count = [mode](const Cursor& at, Env& env) { return parseCountValue(at, env, mode); };
    const auto value = [mode](const Cursor& at, Env& env) { return parseRegisterValue(at, env, mode); };
    std::uint64_t quickRewrites = 0, exactRewrites = 0;
    ASSERT_EQ(readWithCounts(input, false, quickRewrites, count), readWithCounts(input, true, exactRewrites, count));
    ASSERT_EQ(quickRewrites, exactRewrites);
    ASSERT_EQ(readWithCounts(input, false, quickRewrites, value), readWithCounts(input, true, exactRewrites, value));
    ASSERT_EQ(quickRewrites, exactRewrites);
  }
}

}  // namespace
}  // namespace morvane::registers
