// The register operand's quick failure against the exact reader, on generated
// texts: without errors, parseRegisterValue tells from the next few
// characters that no value follows (valueSurelyAbsent). Where it does, the
// exact reader must fail too, having consumed input or not as the quick way
// says, and without expanding a macro; elsewhere both read alike.
#include <gtest/gtest.h>

#include <string>

#include "generated_text.hpp"
#include "macro_fixture.hpp"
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
    ASSERT_EQ(quickEffects.rewrites, exactEffects.rewrites);
    if (!quickEffects.surelyAbsent) continue;
    ++absent;
    ASSERT_FALSE(exact.ok);
    ASSERT_EQ(exactEffects.rewrites, 0u);
  }
  EXPECT_GT(absent, kCases / 4);
}

}  // namespace
}  // namespace morvane::registers
