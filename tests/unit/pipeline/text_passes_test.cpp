#include "pipeline/text_passes.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "harness.hpp"
#include "pipeline/compact_text.hpp"

namespace morvane::pipeline {
namespace {

using test::chars;

struct ReplaceCase {
  const char* name;
  std::string input;
  std::string replaced;       // replaceT
  std::string beforeParsing;  // replaceTBeforeParsing
};
void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }
class ReplaceT : public testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceT, MakesBlanksAndLineEndsUniform) {
  EXPECT_EQ(latin1(replaceT(chars(GetParam().input))), GetParam().replaced);
  EXPECT_EQ(latin1(replaceTBeforeParsing(chars(GetParam().input))), GetParam().beforeParsing);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceT,
    testing::Values(
        ReplaceCase{"empty", "", "", ""}, ReplaceCase{"tildes_and_tabs", "a~~b\tc", "a  b c", "a  b c"},
        ReplaceCase{"crlf_and_lfcr_are_one_line_end", "a\r\nb\n\rc", "a\nb\nc", "a\nb\nc"},
        ReplaceCase{"cr_lf_cr_is_two", "\r\n\r", "\n\n", "\n\n"},
        ReplaceCase{"lf_cr_lf_is_two", "\n\r\n", "\n\n", "\n\n"},
        ReplaceCase{"cr_cr_lf_is_two", "\r\r\n", "\n\n", "\n\n"}, ReplaceCase{"ends_in_lone_cr", "a\r", "a\n", "a\n"},
        ReplaceCase{"other_white_space_untouched", "\f\v\xA0", "\f\v\xA0", "\f\v\xA0"},
        ReplaceCase{"accent_command", "Espa\\~na", "Espa\\ na", "Espa\\~na"},
        ReplaceCase{"tilde_after_line_break_command", "a\\\\~b", "a\\\\ b", "a\\\\~b"},
        ReplaceCase{"only_the_tilde_after_the_backslash", "\\~~", "\\  ", "\\~ "},
        ReplaceCase{"tilde_first", "~\\", " \\", " \\"}, ReplaceCase{"tab_after_backslash", "\\\t", "\\ ", "\\ "},
        // A tie between a letter symbol and a letter or comment stays a tie.
        ReplaceCase{"tie_after_a_letter_symbol", "Stra\\ss~e", "Stra\\ss e", "Stra\\ss~e"},
        ReplaceCase{"ties_among_blanks_after_a_letter_symbol", "\\o \t~ \xE6", "\\o    \xE6", "\\o  ~ \xE6"},
        ReplaceCase{"tie_and_a_line_end", "\\i~\r\nx", "\\i \nx", "\\i~\nx"},
        ReplaceCase{"tie_before_a_comment", "\\AA~%c", "\\AA %c", "\\AA~%c"},
        ReplaceCase{"tie_before_no_letter", "\\ss~.", "\\ss .", "\\ss ."},
        ReplaceCase{"tie_before_a_blank_line", "\\ss~\n\ne", "\\ss \n\ne", "\\ss \n\ne"},
        ReplaceCase{"tie_after_another_name", "\\sss~e \\Lo~e", "\\sss e \\Lo e", "\\sss e \\Lo e"},
        ReplaceCase{"tie_after_an_escaped_backslash", "\\\\ss~e", "\\\\ss e", "\\\\ss e"}),
    test::caseName);

struct ShrinkCase {
  const char* name;
  std::string input;
  std::string keepingLineFeeds;  // removeDSpaces2
  std::string shrinkingAll;      // removeDSpaces
};
void PrintTo(const ShrinkCase& c, std::ostream* os) { *os << c.name; }
class RemoveDSpaces : public testing::TestWithParam<ShrinkCase> {};

TEST_P(RemoveDSpaces, ShrinksRunsOfSpacesAndLineFeeds) {
  EXPECT_EQ(latin1(removeDSpaces2(chars(GetParam().input))), GetParam().keepingLineFeeds);
  EXPECT_EQ(latin1(removeDSpaces(chars(GetParam().input))), GetParam().shrinkingAll);
}

INSTANTIATE_TEST_SUITE_P(Cases, RemoveDSpaces,
                         testing::Values(ShrinkCase{"empty", "", "", ""}, ShrinkCase{"single_space", " ", " ", " "},
                                         ShrinkCase{"ends_are_not_trimmed", "  a  ", " a ", " a "},
                                         ShrinkCase{"three_spaces", "a   b", "a b", "a b"},
                                         ShrinkCase{"spaces_around_line_feed", "a \n b", "a\nb", "a\nb"},
                                         ShrinkCase{"empty_line_with_a_space", "a\n \nb", "a\n\nb", "a\nb"},
                                         ShrinkCase{"run_of_line_feeds", "a\n\n\n\nb", "a\n\n\n\nb", "a\nb"},
                                         ShrinkCase{"leading_line_feeds_and_spaces", " \n \n a", "\n\na", "\na"},
                                         ShrinkCase{"space_then_tab_untouched", "a \tb", "a \tb", "a \tb"},
                                         ShrinkCase{"carriage_return_is_ordinary", "a \r b", "a \r b", "a \r b"}),
                         test::caseName);

TEST(TextPasses, TabAndSpaceShrinkOnlyAfterReplaceT) {
  EXPECT_EQ(removeDSpaces2(U" \t"), U" \t");
  EXPECT_EQ(removeDSpaces2(replaceT(U" \t")), U" ");
  EXPECT_EQ(removeDSpaces2(replaceT(U"a~~b")), U"a b");
}

// The shrinking passes as their rules read: look at the first two characters
// of the rest, drop one of them or write the first.
std::u32string shrinkStepByStep(std::u32string rest, bool lineFeedsToo) {
  std::u32string out;
  std::size_t i = 0;
  while (rest.size() - i >= 2) {
    const char32_t a = rest[i], b = rest[i + 1];
    if (a == U' ' && (b == U' ' || b == U'\n')) {
      ++i;
    } else if (a == U'\n' && b == U' ') {
      rest.erase(i + 1, 1);
    } else if (lineFeedsToo && a == U'\n' && b == U'\n') {
      rest.erase(i + 1, 1);
    } else {
      out += a;
      ++i;
    }
  }
  if (i < rest.size()) out += rest[i];
  return out;
}

TEST(TextPasses, AgreeWithTheStepwiseRules) {
  std::mt19937 rng(20240);
  const char32_t alphabet[] = {U' ', U' ', U'\n', U'\n', U'a', U'\t', U'\r'};
  for (int round = 0; round < 3000; ++round) {
    std::u32string text;
    const std::size_t length = rng() % 14;
    for (std::size_t k = 0; k < length; ++k) text += alphabet[rng() % std::size(alphabet)];
    SCOPED_TRACE(latin1(text));
    EXPECT_EQ(removeDSpaces2(text), shrinkStepByStep(text, false));
    EXPECT_EQ(removeDSpaces(text), shrinkStepByStep(text, true));
  }
}

TEST(TextPasses, LongRunsCostTheirLength) {
  const std::u32string text = U"a" + std::u32string(1 << 20, U' ') + std::u32string(1 << 20, U'\n') + U"b";
  EXPECT_EQ(removeDSpaces(text), U"a\nb");
  EXPECT_EQ(removeDSpaces2(text).size(), (1u << 20) + 2);
}

}  // namespace
}  // namespace morvane::pipeline

namespace morvane::pipeline {
namespace {

// The text held as the renderer holds it.
CompactText compact(TextView text) {
  CompactText held;
  held.append(text);
  return held;
}

TEST(FusedPasses, AgreeWithThePassesTheyJoin) {
  // Runs of letters, backslashes and control characters too, which go through as a whole.
  const char32_t alphabet[] = {U' ', U'\n', U'\r', U'\t', U'~', U'\\', U'a', U'b', U'\x01', U'\x7f'};
  std::uint32_t seed = 12345;
  for (int round = 0; round < 6000; ++round) {
    std::u32string text;
    const int length = round % 14 + (round % 3 == 0 ? round % 29 : 0);
    for (int i = 0; i < length; ++i) {
      seed = seed * 1103515245u + 12345u;
      text.push_back(alphabet[(seed >> 16) % std::size(alphabet)]);
    }
    EXPECT_EQ(normaliseForParsing(text), removeDSpaces2(replaceTBeforeParsing(text)));
    EXPECT_EQ(tidyOutput(compact(text)), removeDSpaces(replaceT(text)));
  }
}

TEST(FusedPasses, AgreeWithThePassesTheyJoinOnProse) {
  // Mostly letters with single blanks: long stretches that come out as they
  // are, broken by every kind of blank, at every place of a block of eight.
  const char32_t alphabet[] = {U'a', U'b', U'c', U'd', U'e', U'\\', U' ', U' ', U'\n', U'\r', U'\t', U'~', U'\x01'};
  std::uint32_t seed = 777;
  for (int round = 0; round < 4000; ++round) {
    std::u32string text;
    const int length = 8 + round % 61;
    for (int i = 0; i < length; ++i) {
      seed = seed * 1103515245u + 12345u;
      const std::uint32_t pick = (seed >> 16) % 100;
      // Four in five are letters; the rest are spread over the others.
      text.push_back(pick < 80 ? alphabet[pick % 5] : alphabet[5 + pick % (std::size(alphabet) - 5)]);
    }
    EXPECT_EQ(normaliseForParsing(text), removeDSpaces2(replaceTBeforeParsing(text))) << round;
    EXPECT_EQ(tidyOutput(compact(text)), removeDSpaces(replaceT(text))) << round;
  }
}

TEST(FusedPasses, AgreeWithThePassesTheyJoinAfterLetterSymbols) {
  // Names of letter symbols and others, with ties, comments and letters after them.
  const char32_t alphabet[] = {U' ',  U'\n', U'\r', U'\t', U'~', U'~', U'\\',
                               U'\\', U's',  U'o',  U'i',  U'x', U'%', U'\xE4'};
  std::uint32_t seed = 2718;
  for (int round = 0; round < 6000; ++round) {
    std::u32string text;
    const int length = 4 + round % 40;
    for (int i = 0; i < length; ++i) {
      seed = seed * 1103515245u + 12345u;
      text.push_back(alphabet[(seed >> 16) % std::size(alphabet)]);
    }
    EXPECT_EQ(normaliseForParsing(text), removeDSpaces2(replaceTBeforeParsing(text))) << round;
  }
}

}  // namespace
}  // namespace morvane::pipeline

namespace morvane::pipeline {
namespace {

// Texts of prose with every kind of blank, a backslash before tildes, the
// bytes 0 and 0xFF, and characters beyond ISO 8859-1, long enough to cross
// several blocks of sixteen at every offset.
std::u32string proseWithEveryBlank(std::uint32_t& seed, int length, bool beyondLatin1) {
  const char32_t rare[] = {U' ',  U' ',    U'\n',     U'\r',     U'\t',     U'~',     U'\\',
                           U'\0', U'\xFF', U'\u2014', U'\u2122', U'\u2026', U'\u263A'};
  const std::size_t rareCount = beyondLatin1 ? std::size(rare) : std::size(rare) - 4;
  std::u32string text;
  for (int i = 0; i < length; ++i) {
    seed = seed * 1103515245u + 12345u;
    const std::uint32_t pick = (seed >> 16) % 100;
    text.push_back(pick < 75 ? U'a' + pick % 7 : rare[pick % rareCount]);
  }
  return text;
}

TEST(FusedPasses, WideningAndNarrowingFormsAgreeWithThePasses) {
  std::uint32_t seed = 4242;
  for (int round = 0; round < 3000; ++round) {
    const int length = round % 97 + (round % 5 == 0 ? 200 : 0);
    const std::u32string document = proseWithEveryBlank(seed, length, false);
    std::u32string widened(document.size(), U'\0');
    widened.resize(normaliseLatin1ForParsing(latin1(document), widened.data()));
    EXPECT_EQ(widened, normaliseForParsing(document)) << round;
    // The same widened in place, from the bytes at the end of the buffer.
    const std::string bytes = latin1(document);
    Latin1Document inPlace(bytes.size());
    std::memcpy(inPlace.bytes(), bytes.data(), bytes.size());
    inPlace.size = bytes.size();
    const std::size_t inPlaceLength = normaliseLatin1ForParsing(inPlace.view(), inPlace.characters());
    EXPECT_EQ(std::u32string_view(inPlace.characters(), inPlaceLength), widened) << round;

    const std::u32string rendered = proseWithEveryBlank(seed, length, true);
    const CompactText held = compact(rendered);
    const std::string narrowed = latin1Output(removeDSpaces(replaceT(rendered))) + "\n";
    EXPECT_EQ(tidyOutputAsLatin1(held, 0, "\n").view(), narrowed) << round;
    // Into a buffer of the caller's: one just large enough (transliterations
    // then enlarge it), and one too small to be used.
    for (const std::size_t roomSize : {rendered.size() + 17, rendered.size() + 16}) {
      std::unique_ptr<char32_t[]> room = Bytes::room(roomSize);
      EXPECT_EQ(tidyOutputAsLatin1(held, 0, "\n", std::move(room), roomSize).view(), narrowed) << round;
    }
  }
}

TEST(FusedPasses, FormsReadingACompactTextFromAPlaceAgreeWithThePasses) {
  // The text held a byte a character, the bytes 0 and 0xFF characters as
  // any other, and those beyond ISO 8859-1 noted apart; tidied from a place on.
  std::uint32_t seed = 777;
  for (int round = 0; round < 2000; ++round) {
    const int length = round % 89 + (round % 7 == 0 ? 300 : 0);
    const std::u32string rendered = proseWithEveryBlank(seed, length, round % 2 == 0);
    CompactText text;
    // Appended in two parts, so that a part may hold no wider character.
    const std::size_t half = rendered.size() / 3;
    text.append(TextView(rendered).substr(0, half));
    text.append(TextView(rendered).substr(half));
    const std::size_t from = round % 3 == 0 ? 0 : std::min<std::size_t>(round % 5, rendered.size());
    const TextView tidied = TextView(rendered).substr(from);
    const std::u32string tidiedOutput = removeDSpaces(replaceT(tidied));
    EXPECT_EQ(tidyOutput(text, from), tidiedOutput) << round;
    const std::string narrowed = latin1Output(tidiedOutput) + "\n";
    EXPECT_EQ(tidyOutputAsLatin1(text, from, "\n").view(), narrowed) << round;
    const std::size_t roomSize = rendered.size() + 17;
    std::unique_ptr<char32_t[]> room = Bytes::room(roomSize);
    EXPECT_EQ(tidyOutputAsLatin1(text, from, "\n", std::move(room), roomSize).view(), narrowed) << round;
  }
}

TEST(FusedPasses, NarrowingMakesRoomForLongTransliterations) {
  const std::u32string rendered(5000, U'\u2122');
  const Bytes out = tidyOutputAsLatin1(compact(rendered), 0, "\n");
  EXPECT_EQ(out.size, 4u * 5000 + 1);
  EXPECT_EQ(out.view().substr(0, 8), "(TM)(TM)");
}

}  // namespace
}  // namespace morvane::pipeline
