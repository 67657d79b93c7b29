#include "macros/control_sequence.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "macro_fixture.hpp"
#include "macros/argument_ends.hpp"
#include "parse_case.hpp"
#include "reader_outcome.hpp"

namespace morvane::macros {
namespace {

using test::parseBoth;

struct ItemCase {
  const char* name;
  std::string input;
  bool ok;
  bool consumed;
  std::string tree;
  std::string rest;
};
void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.name; }
class ControlSequence : public testing::TestWithParam<ItemCase> {};

TEST_P(ControlSequence, ReadsOneControlSequence) {
  const ItemCase& c = GetParam();
  for (Mode mode : {Mode::Tex, Mode::Def}) {
    auto p = parseBoth(c.input, [&](const Cursor& at, Env& env) { return controlSequenceItem(at, env, mode); });
    EXPECT_EQ(p.ok, c.ok);
    EXPECT_EQ(p.consumed, c.consumed);
    if (p.ok) {
      EXPECT_EQ(p.tree, c.tree);
      EXPECT_EQ(p.rest, c.rest);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControlSequence,
    testing::Values(
        ItemCase{"starred_word", "\\section*{x}", true, true, "TexCommand \"\\\\section*\" [] \"\"", "{x}"},
        ItemCase{"at_sign", "\\@ifstar", true, true, "TexCommand \"\\\\@ifstar\" [] \"\"", ""},
        ItemCase{"control_symbol", "\\,x", true, true, "TexCommand \"\\\\,\" [] \"\"", "x"},
        ItemCase{"digit", "\\1", true, true, "TexCommand \"\\\\1\" [] \"\"", ""},
        ItemCase{"blank_name", "\\ x", true, true, "TexCommand \"\\\\ \" [] \"\"", "x"},
        ItemCase{"two_backslashes", "\\\\", true, true, "TexCommand \"\\\\\\\\\" [] \"\"", ""},
        ItemCase{"blanks_and_comment_before", " %c\n\\foo", true, true, "TexCommand \"\\\\foo\" [] \" \"", ""},
        ItemCase{"accented_letters", "\\caf\xe9 x", true, true, "TexCommand \"\\\\caf\\233\" [] \"\"", " x"},
        ItemCase{"register_is_never_expanded", "\\parindent=1pt", true, true, "TexCommand \"\\\\parindent\" [] \"\"",
                 "=1pt"},
        ItemCase{"csname_form", "\\csname foo\\endcsname x", true, true, "TexCommand \"\\\\foo\" [] \"\"", "x"},
        ItemCase{"csname_prefix_is_a_word", "\\csnamefoo", true, true, "TexCommand \"\\\\csnamefoo\" [] \"\"", ""},
        ItemCase{"no_backslash", "x", false, false, "", ""},
        ItemCase{"blank_then_no_backslash", " x", false, true, "", ""},
        ItemCase{"backslash_at_end", "\\", false, true, "", ""}),
    test::caseName);

// Names read without errors, within the text that holds the backslash or on
// into the next, against the exact reader: generated names of ASCII letters,
// '*', '@', letters beyond ASCII and characters that end a name, after no
// blank, a space, a line feed, an empty line or two blanks, the text split
// at a drawn place so that a name may go on into the next.
TEST(ControlSequenceWithoutErrors, ReadsGeneratedNamesAsTheExactReaderDoes) {
  constexpr std::u32string_view kPieces[] = {U"a",        U"Zq",     U"xyzw", U"*", U"@", U"\u00e9", U"\u00d7",
                                             U"\u03b1",   U"\u2013", U"1",    U" ", U"{", U"\\",     U"\n",
                                             U"abcdefgh", U"\u00ff", U"`",    U"[", U"_"};
  constexpr std::u32string_view kBefore[] = {U"\\", U"\\", U" \\", U"\n\\", U"\n\n\\", U" \n\\", U"\t\\"};
  for (std::uint64_t seed = 1; seed <= 3000; ++seed) {
    test::TextGenerator draw(seed);
    const std::u32string text = std::u32string(kBefore[draw.below(std::size(kBefore))]) + draw.pieces(kPieces, 8);
    const std::size_t split = draw.below(3) == 0 ? draw.below(text.size() + 1) : 0;
    const auto outcome = [&](bool errorsOn) {
      test::SegmentedHarness h(TextView(text).substr(0, split), TextView(text).substr(split), errorsOn);
      return test::nodeOutcome([&] { return defControlSequenceItem(h.start(), h.env); });
    };
    ASSERT_EQ(outcome(false), outcome(true)) << "seed " << seed << ": " << test::shownText(text);
  }
}

TEST(ControlSequence, PositionsAndBlanks) {
  auto p = parseBoth(" \\foo x", [](const Cursor& at, Env& env) { return defControlSequenceItem(at, env); });
  EXPECT_EQ(p.full, "TexCommand (Start 1 1) (Stop 1 6) \"\\\\foo\" [] \" \"");
}

// Whether the text a name is read from goes on after it, with errors recorded
// and without (the two ways of reading a name): `inserted` is put in front of
// `input`, as a macro's expansion is.
struct TextGoesOnCase {
  const char* name;
  std::u32string inserted;
  std::string input;
  bool goesOn;
};
void PrintTo(const TextGoesOnCase& c, std::ostream* os) { *os << c.name; }
class TextGoesOn : public testing::TestWithParam<TextGoesOnCase> {};

TEST_P(TextGoesOn, AfterTheName) {
  for (bool errorsOn : {true, false}) {
    test::Harness h(GetParam().input, errorsOn);
    Cursor at = h.start();
    if (!GetParam().inserted.empty()) at.input = at.input.pushFront(GetParam().inserted, false, h.arena);
    auto r = controlSequenceItem(at, h.env, Mode::Def);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.value->as<TexCommand>().textGoesOnAfterName, GetParam().goesOn) << errorsOn;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TextGoesOn,
                         testing::Values(TextGoesOnCase{"blank_after_the_name", U"", "\\ss e", true},
                                         TextGoesOnCase{"symbol_after_the_name", U"", "\\o.", true},
                                         TextGoesOnCase{"name_at_the_end", U"", "\\ss", false},
                                         TextGoesOnCase{"control_symbol_at_the_end", U"", "\\,", false},
                                         TextGoesOnCase{"inserted_text_goes_on", U"\\ss e", " x", true},
                                         TextGoesOnCase{"name_ends_the_inserted_text", U"\\ss", " e", false},
                                         TextGoesOnCase{"control_symbol_ends_the_inserted_text", U"\\i", " e", false},
                                         TextGoesOnCase{"constructed_name", U"", "\\csname ss\\endcsname e", false}),
                         test::caseName);

struct EndCase {
  const char* name;
  std::string input;
  bool ok;
  bool consumed;
  std::string rest;  // after a success
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
class GroupEnd : public testing::TestWithParam<EndCase> {};

TEST_P(GroupEnd, ArgumentGroupEnd) {
  test::Harness h(GetParam().input);
  auto r = argumentGroupEnd(h.start(), h.env);
  EXPECT_EQ(r.ok, GetParam().ok);
  EXPECT_EQ(r.consumed, GetParam().consumed);
  if (r.ok) {
    EXPECT_EQ(test::Harness::rest(r.next), GetParam().rest);
  }
}
INSTANTIATE_TEST_SUITE_P(Cases, GroupEnd,
                         testing::Values(EndCase{"brace", "}x", true, true, "x"},
                                         EndCase{"blank_brace", " }x", true, true, "x"},
                                         EndCase{"blank_letter", " x", false, true, ""},
                                         EndCase{"letter", "x", false, false, ""}),
                         test::caseName);

// The look-ahead before every item of a group, in both error modes: it
// consumes nothing and hands back the cursor it started from.
class GroupEndAhead : public testing::TestWithParam<EndCase> {};
TEST_P(GroupEndAhead, LooksForTheClosingBrace) {
  for (bool errorsOn : {true, false}) {
    test::Harness h(GetParam().input, errorsOn);
    const Cursor start = h.start();
    auto r = argumentGroupEndAhead(start, h.env);
    EXPECT_EQ(r.ok, GetParam().ok) << errorsOn;
    EXPECT_FALSE(r.consumed) << errorsOn;
    if (r.ok) {
      EXPECT_TRUE(r.next.input.sameAs(start.input)) << errorsOn;
    }
  }
}
INSTANTIATE_TEST_SUITE_P(Cases, GroupEndAhead,
                         testing::Values(EndCase{"brace", "}x", true, false, ""},
                                         EndCase{"blanks_and_comment_then_brace", " %c\n }x", true, false, ""},
                                         EndCase{"letter", "x}", false, false, ""},
                                         EndCase{"blank_letter", " x", false, false, ""},
                                         EndCase{"escaped_brace", "\\}", false, false, ""},
                                         EndCase{"space_then_tilde_then_brace", " ~}", true, false, ""},
                                         EndCase{"space_then_escaped_brace", " \\}", false, false, ""},
                                         EndCase{"space_at_end", " ", false, false, ""},
                                         EndCase{"end_of_input", "", false, false, ""}),
                         test::caseName);

TEST(ArgumentEnds, LookAheadsAndTentativeEnds) {
  test::Harness h(" }");
  auto ahead = argumentGroupEndAhead(h.start(), h.env);
  EXPECT_TRUE(ahead.ok);
  EXPECT_FALSE(ahead.consumed);
  test::Harness x(" x");
  auto noEnd = argumentGroupEndAhead(x.start(), x.env);
  EXPECT_FALSE(noEnd.ok);
  EXPECT_FALSE(noEnd.consumed);
  test::Harness opt(" ]x");
  auto end = optionalArgumentEnd(opt.start(), opt.env);
  ASSERT_TRUE(end.ok);
  EXPECT_EQ(test::Harness::rest(end.next), "x");
  auto notEnd = optionalArgumentEnd(x.start(), x.env);
  EXPECT_FALSE(notEnd.ok);
  EXPECT_FALSE(notEnd.consumed);
  test::Harness brace(" {");
  auto before = blanksBeforeBrace(brace.start(), brace.env);
  ASSERT_TRUE(before.ok);
  EXPECT_EQ(test::Harness::rest(before.next), "{");
  test::Harness atBrace("{");
  EXPECT_FALSE(blanksBeforeBrace(atBrace.start(), atBrace.env).consumed);
  auto blankLetter = blanksBeforeBrace(x.start(), x.env);
  EXPECT_FALSE(blankLetter.ok);
  EXPECT_TRUE(blankLetter.consumed);
  auto scan = defArgumentsScanFailure(brace.start(), brace.env);
  ASSERT_TRUE(scan.ok);
  EXPECT_FALSE(scan.consumed);
  test::Harness recorded(" x", test::kRecordErrors);
  auto noScan = defArgumentsScanFailure(recorded.start(), recorded.env);
  EXPECT_FALSE(noScan.ok);
  EXPECT_EQ(recorded.shown(noScan.error).substr(recorded.shown(noScan.error).find("expecting")),
            "expecting Error in scaning \\def argmuments!!!!\n");
}

TEST(ArgumentEnds, EmptyArgumentLists) {
  EXPECT_EQ(emptyArgumentLists(0).size(), 1u);
  EXPECT_EQ(emptyArgumentLists(1).size(), 1u);
  EXPECT_EQ(emptyArgumentLists(3).size(), 3u);
}

TEST(ArgumentEnds, DefArgumentsFailureShowsTheNodes) {
  Arena arena;
  const Tex* bad = texToken(arena, {1, 1}, {1, 2}, Text::single(U'x', arena), Text());
  const Tex* rest = makeDefArg(arena, {1, 2}, {1, 3}, Text::single(U'y', arena));
  try {
    defArgumentsFailure(bad, std::span(&rest, 1));
    ADD_FAILURE();
  } catch (const Fatal& stop) {
    EXPECT_EQ(std::string(stop.what()),
              "Error in scaning \\def argmuments!!!!\n[TexToken (Start 1 1) (Stop 1 2) \"x\" \"\","
              "TexDefArg (Start 1 2) (Stop 1 3) \"y\"]");
  }
}

// The macros of the expansion cases: \a calls the undefined \b, \t expands to
// text, \p passes its arguments to \q, \u needs an argument, \n calls \a, \w
// calls \t, \r refers to a missing argument after a letter, \s before one.
TexState expansionState(Env& env) {
  TexState s = initialState();
  for (const Tex* m :
       {test::newCommandMeaning(env, "\\a", 0, nullptr, "\\b"), test::newCommandMeaning(env, "\\t", 0, nullptr, "text"),
        test::newCommandMeaning(env, "\\p", 2, nullptr, "\\q{#1}{#2}"),
        test::newCommandMeaning(env, "\\u", 1, nullptr, "\\b"), test::defMeaning(env, "\\n", "", " \\a"),
        test::newCommandMeaning(env, "\\w", 0, nullptr, "\\t"), test::newCommandMeaning(env, "\\r", 0, nullptr, "x#1"),
        test::newCommandMeaning(env, "\\s", 0, nullptr, "#1x")})
    s = test::withMeaning(env, s, m);
  return s;
}

struct ExpansionCase {
  const char* name;
  std::string input;
  Mode mode;
  std::string full;  // printed with positions
  std::string rest;
};
void PrintTo(const ExpansionCase& c, std::ostream* os) { *os << c.name; }
class ControlSequenceExpansion : public testing::TestWithParam<ExpansionCase> {};

TEST_P(ControlSequenceExpansion, ExpandsUserMacrosOutsideModeDef) {
  const ExpansionCase& c = GetParam();
  auto p = parseBoth(c.input, [&](const Cursor& at, Env& env) {
    Cursor withMacros{at.input, expansionState(env)};
    return controlSequenceItem(withMacros, env, c.mode);
  });
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.full, c.full);
  EXPECT_EQ(p.rest, c.rest);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControlSequenceExpansion,
    testing::Values(ExpansionCase{"expansion_starts_with_a_command", " \\a x", Mode::Tex,
                                  "TexCommand (Start 1 4) (Stop 1 7) \"\\\\b\" [] \" \"", " x"},
                    ExpansionCase{"mode_math_expands_too", "\\a", Mode::Math,
                                  "TexCommand (Start 1 3) (Stop 1 5) \"\\\\b\" [] \"\"", ""},
                    ExpansionCase{"mode_def_does_not_expand", "\\a x", Mode::Def,
                                  "TexCommand (Start 1 1) (Stop 1 3) \"\\\\a\" [] \"\"", " x"},
                    ExpansionCase{"text_expansion_is_dropped", "\\t x", Mode::Tex,
                                  "TexCommand (Start 1 1) (Stop 1 3) \"\\\\t\" [] \"\"", " x"},
                    ExpansionCase{"rest_of_the_expansion_stays", "\\p{a}{b}c", Mode::Tex,
                                  "TexCommand (Start 1 9) (Stop 1 11) \"\\\\q\" [] \"\"", "{a}{b}c"},
                    ExpansionCase{"unreadable_call_is_the_command", "\\u", Mode::Tex,
                                  "TexCommand (Start 1 1) (Stop 1 3) \"\\\\u\" [] \"\"", ""},
                    ExpansionCase{"expansions_chain", "\\n", Mode::Tex,
                                  "TexCommand (Start 1 6) (Stop 1 9) \"\\\\b\" [] \" \"", ""},
                    ExpansionCase{"last_call_when_a_later_expansion_is_text", "\\w.", Mode::Tex,
                                  "TexCommand (Start 1 3) (Stop 1 5) \"\\\\t\" [] \"\"", "."},
                    ExpansionCase{"csname_form_is_not_looked_up", "\\csname a\\endcsname", Mode::Tex,
                                  "TexCommand (Start 1 1) (Stop 1 20) \"\\\\a\" [] \"\"", ""},
                    ExpansionCase{"dropped_text_raises_nothing", "\\r", Mode::Tex,
                                  "TexCommand (Start 1 1) (Stop 1 3) \"\\\\r\" [] \"\"", ""}),
    test::caseName);

TEST(ControlSequenceExpansion, ReadingABadReferenceStopsTheRun) {
  test::Harness h("\\s");
  const Cursor at{h.start().input, expansionState(h.env)};
  try {
    controlSequenceItem(at, h.env, Mode::Tex);
    ADD_FAILURE() << "no stop";
  } catch (const Fatal& stop) {
    EXPECT_EQ(std::string(stop.what()), "Index too large. Probaly, an error in the deffinition of the macro!!!");
  }
}

TEST(ControlSequenceExpansion, SelfCallingMacroMeetsTheRewriteBound) {
  test::Harness h("\\a", false);
  Cursor at = h.start();
  at.state = test::withMeaning(h.env, at.state, test::defMeaning(h.env, "\\a", "", "\\a"));
  try {
    controlSequenceItem(at, h.env, Mode::Tex);
    ADD_FAILURE() << "no stop";
  } catch (const Fatal& stop) {
    EXPECT_EQ(std::string(stop.what()), "Too many macro expansions. Probably a recursive definition.");
  }
}

// An element's look-ahead reads the control sequence after it, in text that
// lives on. Once the element's memory is given back and handed out again,
// reading there again must not hand back the node made in that memory.
TEST(ControlSequence, ReadAgainAfterTheElementsMemoryIsGivenBack) {
  test::Harness h("\\section", false);
  const Cursor at = h.start();
  h.env.beginElement();
  ASSERT_TRUE(controlSequenceItem(at, h.env, Mode::Def).ok);
  h.env.endElement(at);
  for (int i = 0; i < 64; ++i) std::fill_n(h.arena.array<char>(256), 256, 'Z');
  const auto again = controlSequenceItem(at, h.env, Mode::Def);
  ASSERT_TRUE(again.ok);
  EXPECT_EQ(latin1(again.value->as<TexCommand>().commandName.view()), "\\section");
}

}  // namespace
}  // namespace morvane::macros

namespace morvane::macros {
namespace {

// The call of a \let marker, whose expansion is its command's name written
// out: the input after the call with the blank and that name put in front of
// it, as the expansion is put back, and the command read there. Without
// errors, markerCallInput puts the name's "LET" prefixes back as a run and
// dispatchedControlSequence reads them at once; the command read must be the
// written-out one (shown as written out, with the same positions), with the
// same input left and the same count of characters put back.
struct MarkerCallCase {
  const char* name;
  std::uint32_t prefixes;
  const char32_t* command;  // the marker's command without its prefixes
  const char32_t* blank;    // before the call
  std::string after;        // the input after the call
};
void PrintTo(const MarkerCallCase& c, std::ostream* os) { *os << c.name; }
class MarkerCall : public testing::TestWithParam<MarkerCallCase> {};

struct MarkerRead {
  test::Outcome outcome;
  std::uint64_t putBack;
};

/// The read after the call: `quick`, through markerCallInput; else the
/// expansion put back written out and read as any control sequence.
MarkerRead markerRead(const MarkerCallCase& c, bool quick) {
  test::Harness h(c.after, false);
  const Cursor at = h.start();
  const Tex* command =
      makeLetPrefixedCommand(h.env.arena, Point{}, Point{}, c.prefixes, Text::copy(c.command, h.env.arena), Text());
  const Tex* meaning =
      makeDef(h.env.arena, Point{}, Point{}, command, NodeList(), NodeList::copy({&command, 1}, h.env.arena), Text());
  const Text blank = Text::copy(c.blank, h.env.arena);
  test::Outcome outcome = test::nodeOutcome([&] {
    if (quick) {
      const auto put = markerCallInput(at, h.env, blank, meaning);
      EXPECT_TRUE(put.has_value()) << c.name;
      return dispatchedControlSequence(put.value_or(at), h.env);
    }
    const std::u32string written = writtenName(command->as<TexCommand>());
    const InputPiece pieces[] = {InputPiece{blank.view()}, InputPiece{written}};
    return defControlSequenceItem(h.env.rewrite(at, std::span(pieces).subspan(blank.empty() ? 1 : 0)), h.env);
  });
  return MarkerRead{outcome, h.env.rewrites.total()};
}

TEST_P(MarkerCall, ReadsTheCommandAsWrittenOut) {
  const MarkerRead exact = markerRead(GetParam(), false);
  const MarkerRead quick = markerRead(GetParam(), true);
  EXPECT_EQ(quick.outcome, exact.outcome);
  EXPECT_EQ(quick.putBack, exact.putBack);
}

INSTANTIATE_TEST_SUITE_P(Cases, MarkerCall,
                         testing::Values(MarkerCallCase{"one_prefix", 1, U"\\maaaa", U"", " x"},
                                         MarkerCallCase{"several_prefixes_and_a_blank", 3, U"\\emph", U" ", "{x}"},
                                         MarkerCallCase{"letter_symbol_before_a_letter_after_a_blank", 2, U"\\ss", U"",
                                                        " e"},
                                         MarkerCallCase{"at_the_end", 2, U"\\u", U"  ", ""},
                                         // The symbol is no name character: the command read is
                                         // the prefixes alone, and the symbol stays.
                                         MarkerCallCase{"control_symbol", 2, U"\\*", U"", " z"},
                                         MarkerCallCase{"the_prefix_alone", 2, U"\\", U"", "."},
                                         MarkerCallCase{"line_end_after", 4, U"\\foo", U" ", "\nx"}),
                         test::caseName);

TEST(MarkerCall, LeftToTheExpansionWhereTheNameCouldRunOn) {
  // A name character after the call, errors recorded, or a name with the
  // prefix given a meaning: the expansion is put back written out.
  for (int way = 0; way < 3; ++way) {
    test::Harness h(way == 0 ? "@x" : " x", way == 1);
    if (way == 2) h.env.letPrefixedMeaning = true;
    const Tex* command =
        makeLetPrefixedCommand(h.env.arena, Point{}, Point{}, 2, Text::copy(U"\\maaaa", h.env.arena), Text());
    const Tex* meaning =
        makeDef(h.env.arena, Point{}, Point{}, command, NodeList(), NodeList::copy({&command, 1}, h.env.arena), Text());
    EXPECT_FALSE(markerCallInput(h.start(), h.env, Text(), meaning).has_value()) << way;
  }
}

}  // namespace
}  // namespace morvane::macros
