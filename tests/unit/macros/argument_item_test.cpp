/*
 * Checks how three readers, groupItem, bracedGroup and defArgumentItem, turn input into trees,
 * what they leave unread, and whether a failure counts as having consumed input. Tables of small
 * inputs cover the shapes of the trees; single tests add positions, memory use and text output.
 * The last tests turn to the memo in `env.readings`: input goes in front of a harness's own text
 * under a TextNote, a group is read there, and the number of remembered readings shows whether its
 * body was kept. Reading again from the same cursor must then reuse the body, unless other text
 * has since taken its place.
 */
#include "macros/argument_item.hpp"

#include <gtest/gtest.h>

#include "macros/tex_as_txt.hpp"
#include "parse_case.hpp"

namespace morvane::macros {
namespace {

using test::parseBoth;

// One input with its expected outcome. `consumed` counts for failures too, while `tree` and `rest`
// are compared on success alone, so failing rows leave them empty. `rest` is the input still
// unread: "{a b}c" leaves "c".
struct ItemCase {
  const char* name;
  std::string input;
  bool ok;
  bool consumed;
  std::string tree;  // printed without positions
  std::string rest;
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of ItemCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.name; }

// The guard needs both flags: after an unexpected failure there is no tree worth comparing, and
// after an unexpected success the row holds none. The mismatch is already reported by the check on
// `ok`.
void expectItem(const test::Parsed& p, const ItemCase& c) {
  EXPECT_EQ(p.ok, c.ok);
  EXPECT_EQ(p.consumed, c.consumed);
  if (p.ok && c.ok) {
    EXPECT_EQ(p.tree, c.tree);
    EXPECT_EQ(p.rest, c.rest);
  }
}

// The parameterized tests register under the prefix "Cases/", which keeps them apart from the
// plain TESTs that use the name GroupItem without this fixture.
class GroupItem : public testing::TestWithParam<ItemCase> {};

// Every row must hold in all three modes, so a row whose result depends on the mode can't go into
// this table.
TEST_P(GroupItem, ReadsOneBraceGroup) {
  for (Mode mode : {Mode::Tex, Mode::Math, Mode::Def}) {
    expectItem(parseBoth(GetParam().input, [&](const Cursor& at, Env& env) { return groupItem(at, env, mode); }),
               GetParam());
  }
}

// Blanks before the opening brace go into the group's last string, and blanks before the closing
// one join the close text: "{a }" closes with " }". A body that is just "$" or "$$" is different,
// its symbol taking the blanks on both sides: "{ $ }" gives " $ ". A second separate dollar, as in
// "{$ $}", brings back ordinary items. The printed tree escapes backslashes and the C++ literal
// does so again, hence four of them before "par".
INSTANTIATE_TEST_SUITE_P(
    Cases, GroupItem,
    testing::Values(
        ItemCase{"lone_dollar", "{$}x", true, true, "TexBraces \"{\" \"}\" [TexSymbol \"$\" \"\"] \"\"", "x"},
        ItemCase{"lone_dollar_with_blanks", " { $ }", true, true,
                 "TexBraces \"{\" \"}\" [TexSymbol \" $ \" \"\"] \" \"", ""},
        ItemCase{"double_dollar", "{$$}", true, true, "TexBraces \"{\" \"}\" [TexSymbol \"$$\" \"\"] \"\"", ""},
        ItemCase{"double_dollar_with_blanks", "{ $$ }", true, true,
                 "TexBraces \"{\" \"}\" [TexSymbol \" $$ \" \"\"] \"\"", ""},
        ItemCase{"comment_inside_dollar_form_leaves_nothing", "{$%c\n}", true, true,
                 "TexBraces \"{\" \"}\" [TexSymbol \"$\" \"\"] \"\"", ""},
        ItemCase{"blank_line_ends_the_dollar_forms", "{$\n\n}", true, true,
                 "TexBraces \"{\" \"}\" [TexSymbol \"$\" \"\",TexPar \"\\\\par\" \"\\n\\n\"] \"\"", ""},
        ItemCase{"dollar_and_more_is_general", "{$ $}", true, true,
                 "TexBraces \"{\" \"}\" [TexSymbol \"$\" \"\",TexSymbol \"$\" \" \"] \"\"", ""},
        ItemCase{"empty", "{}", true, true, "TexBraces \"{\" \"}\" [] \"\"", ""},
        ItemCase{"blank_only", "{ }", true, true, "TexBraces \"{\" \" }\" [] \"\"", ""},
        ItemCase{"closing_blanks_belong_to_the_group", "{a }", true, true,
                 "TexBraces \"{\" \" }\" [TexSymbol \"a\" \"\"] \"\"", ""},
        ItemCase{"nested", "{a{b}c}", true, true,
                 "TexBraces \"{\" \"}\" [TexSymbol \"a\" \"\",TexBraces \"{\" \"}\" [TexSymbol \"b\" \"\"] \"\","
                 "TexSymbol \"c\" \"\"] \"\"",
                 ""},
        ItemCase{"unclosed", "{a", false, false, "", ""}, ItemCase{"no_brace", "x", false, false, "", ""},
        ItemCase{"blank_then_no_brace", " x", false, false, "", ""}),
    test::caseName);

TEST(GroupItem, DollarFormsSpanTheWholeGroup) {
  auto p = parseBoth(" {$}", [](const Cursor& at, Env& env) { return groupItem(at, env, Mode::Tex); });
  // The leading blank counts in the span: it stands in column 1, the closing brace in column 4,
  // and the stop is the column after it. The symbol gets these same positions, although the dollar
  // itself is in column 3.
  EXPECT_EQ(p.full, "TexBraces (Start 1 1) (Stop 1 5) \"{\" \"}\" [TexSymbol (Start 1 1) (Stop 1 5) \"$\" \"\"] \" \"");
  auto lines = parseBoth("{$%c\n}", [](const Cursor& at, Env& env) { return groupItem(at, env, Mode::Tex); });
  EXPECT_EQ(lines.full,
            "TexBraces (Start 1 1) (Stop 2 2) \"{\" \"}\" [TexSymbol (Start 1 1) (Stop 2 2) \"$\" \"\"] \"\"");
}

// Each of k unclosed braces falls back to a brace symbol, and the item loop of
// the brace around it goes on past it. Remembered loop failures keep that to
// one reading of what follows the braces; without them the loops together
// would build about k*k/2 symbols.
constexpr std::size_t kUnclosedBraces = 300;
// 300 braces allow 307,200 bytes. The quadratic case would build about 45,000 symbols, which
// passes that bound at 7 bytes each, so the limit is loose for linear reading and still catches
// the other.
constexpr std::size_t kLinearBytes = kUnclosedBraces * 1024;

TEST(MacroGroupReaders, UnclosedBracesAreReadOnce) {
  using Reader = Reply<const Tex*> (*)(const Cursor&, Env&, Mode);
  for (Reader reader : {Reader{groupItem}, Reader{bracedGroup}}) {
    for (Mode mode : {Mode::Tex, Mode::Math, Mode::Def}) {
      // A new harness for each reader and mode, since `reserved()` is measured on its arena and
      // must not include an earlier reading.
      test::Harness h(std::string(kUnclosedBraces, '{') + "x", false);
      auto r = reader(h.start(), h.env, mode);
      EXPECT_FALSE(r.ok);
      EXPECT_LT(h.arena.reserved(), kLinearBytes)
          << (reader == groupItem ? "groupItem " : "bracedGroup ") << static_cast<int>(mode);
    }
  }
}

class ArgumentItem : public testing::TestWithParam<ItemCase> {};

// No mode to loop over here: defArgumentItem takes just the cursor and the environment.
TEST_P(ArgumentItem, ReadsOneItem) {
  expectItem(parseBoth(GetParam().input, [](const Cursor& at, Env& env) { return defArgumentItem(at, env); }),
             GetParam());
}

// Of these rows only the empty input fails. Where no group can be read the brace itself becomes
// the item: "{ab" gives the symbol "{" and leaves "ab". A single line end is kept as the blank of
// what follows, while two make a TexPar.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArgumentItem,
    testing::Values(
        ItemCase{"end_of_input", "", false, false, "", ""},
        ItemCase{"group", "{a b}c", true, true,
                 "TexBraces \"{\" \"}\" [TexSymbol \"a\" \"\",TexSymbol \"b\" \" \"] \"\"", "c"},
        ItemCase{"dollar_group", "{$}", true, true, "TexBraces \"{\" \"}\" [TexSymbol \"$\" \"\"] \"\"", ""},
        ItemCase{"par_command", "\\par x", true, true, "TexPar \"\\\\par\" \"\\n\\n\"", " x"},
        ItemCase{"command_that_starts_like_par", "\\parbox", true, true, "TexCommand \"\\\\parbox\" [] \"\"", ""},
        ItemCase{"single_line_end_is_a_blank_of_the_next_item", "\nx", true, true, "TexSymbol \"x\" \"\\n\"", ""},
        ItemCase{"blank_line_is_a_break", "\n\nx", true, true, "TexPar \"\\\\par\" \"\\n\\n\"", "x"},
        ItemCase{"line_end_before_a_group", "\n{x}", true, true, "TexBraces \"{\" \"}\" [TexSymbol \"x\" \"\"] \"\\n\"",
                 ""},
        ItemCase{"closing_brace", "}", true, true, "TexSymbol \"}\" \"\"", ""},
        ItemCase{"blanks_before_a_letter", "  x", true, true, "TexSymbol \"x\" \"  \"", ""},
        ItemCase{"blanks_to_the_end", "   ", true, true, "TexSpace \"   \" \" \"", ""},
        ItemCase{"one_letter_of_a_word", "abc", true, true, "TexSymbol \"a\" \"\"", "bc"},
        ItemCase{"unclosed_group_is_a_brace", "{ab", true, true, "TexSymbol \"{\" \"\"", "ab"}),
    test::caseName);

class BracedGroup : public testing::TestWithParam<ItemCase> {};

// Mode::Math is not among the modes these rows are checked in.
TEST_P(BracedGroup, ReadsAGroupWithoutItsBraces) {
  for (Mode mode : {Mode::Tex, Mode::Def}) {
    expectItem(parseBoth(GetParam().input, [&](const Cursor& at, Env& env) { return bracedGroup(at, env, mode); }),
               GetParam());
  }
}

// Failures differ from those of groupItem: "{a" and "  x" report consumed input here, whereas
// groupItem reports none for "{a" or " x". A caller that tries an alternative after a failure
// depends on this. The outer brace strings are empty, but the blank before the closing brace
// survives as close text.
INSTANTIATE_TEST_SUITE_P(
    Cases, BracedGroup,
    testing::Values(ItemCase{"empty", "{}", true, true, "TexBraces \"\" \"\" [] \"\"", ""},
                    ItemCase{"blanks_kept_outside_the_braces", " {a }x", true, true,
                             "TexBraces \"\" \" \" [TexSymbol \"a\" \"\"] \" \"", "x"},
                    ItemCase{
                        "nested_group_keeps_its_braces", "{a{b}c}", true, true,
                        "TexBraces \"\" \"\" [TexSymbol \"a\" \"\",TexBraces \"{\" \"}\" [TexSymbol \"b\" \"\"] \"\","
                        "TexSymbol \"c\" \"\"] \"\"",
                        ""},
                    ItemCase{"line_end_before_the_brace", "{a\n}", true, true,
                             "TexBraces \"\" \"\\n\" [TexSymbol \"a\" \"\"] \"\"", ""},
                    ItemCase{"comment_takes_its_line_end", "{a%c\n}", true, true,
                             "TexBraces \"\" \"\" [TexSymbol \"a\" \"\"] \"\"", ""},
                    ItemCase{"blank_line_is_an_item", "{a\n\n}", true, true,
                             "TexBraces \"\" \"\" [TexSymbol \"a\" \"\",TexPar \"\\\\par\" \"\\n\\n\"] \"\"", ""},
                    ItemCase{"dollar_is_an_ordinary_item", "{$}", true, true,
                             "TexBraces \"\" \"\" [TexSymbol \"$\" \"\"] \"\"", ""},
                    ItemCase{"unclosed", "{a", false, true, "", ""}, ItemCase{"no_brace", "x", false, false, "", ""},
                    ItemCase{"blanks_then_no_brace", "  x", false, true, "", ""}),
    test::caseName);

// The first blank stood before the opening brace and the second before the closing one; both are
// kept though the braces are not.
TEST(BracedGroup, TextIsTheGroupWithoutOuterBraces) {
  test::Harness h(" {a }");
  auto r = bracedGroup(h.start(), h.env, Mode::Tex);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(texAsTxt(*r.value), U" a ");
}

/// `text` put in front of the input as a noted text whose region it is.
Cursor notedText(test::Harness& h, const std::u32string& text) {
  // The note receives pointers into the caller's string, so `text` has to outlive the cursor
  // returned; don't pass a temporary.
  const auto* note = h.env.arena.make<TextNote>(TextNote{newTextId(), text.data(), text.data() + text.size()});
  const InputPiece piece{text, nullptr, note, 0};
  return h.env.rewrite(h.start(), std::span(&piece, 1));
}

TEST(GroupItem, ABodyReadInNotedTextIsTakenWhenReadThereAgain) {
  test::Harness h("!", false);
  const std::u32string text = U"{a{b}\nc }x";
  const Cursor at = notedText(h, text);
  const auto first = groupItem(at, h.env, Mode::Tex);
  ASSERT_TRUE(first.ok);
  EXPECT_EQ(h.env.readings.size(), 2u);  // the group and the one inside it
  const auto again = groupItem(at, h.env, Mode::Tex);
  ASSERT_TRUE(again.ok);
  const auto& a = first.value->as<TexDelimited>();
  const auto& b = again.value->as<TexDelimited>();
  ASSERT_EQ(b.contents.size(), a.contents.size());
  // The elements are node pointers, so equality means the second reading handed back the very
  // nodes of the first, not equal copies.
  for (std::size_t i = 0; i < a.contents.size(); ++i) EXPECT_EQ(b.contents[i], a.contents[i]);
  EXPECT_EQ(b.closeText, a.closeText);
  EXPECT_EQ(again.next.point(), first.next.point());
  // "x" is the end of the noted text and "!" the harness's own input behind it.
  EXPECT_EQ(test::Harness::rest(again.next), "x!");
  // Still two: reading again added no entry.
  EXPECT_EQ(h.env.readings.size(), 2u);
  const GroupText own = groupTextAt(at, *again.value, h.env, Mode::Tex);
  EXPECT_EQ(latin1(own.whole), "{a{b}\nc }");
  EXPECT_EQ(latin1(own.inner), "a{b}\nc ");
  // A remembered body is looked up by mode as well as by place, so one read in Mode::Tex yields no
  // note for Mode::Math.
  EXPECT_EQ(groupTextAt(at, *again.value, h.env, Mode::Math).note, nullptr);  // read in another mode
}

TEST(GroupItem, ABodyThatDidNotReadItsOwnTextAloneIsNotKept) {
  struct Case {
    std::u32string text;
    bool macro;
  };
  // The harness holds "b}", which is what closes the third text, giving "{ab}".
  const Case cases[] = {
      {U"{\\m}", true},                    // a macro expanded inside
      {U"{\\csname}x\\endcsname", false},  // the constructed form reads on
      {U"{a", false},                      // closed by the text after the noted one
  };
  for (const Case& c : cases) {
    test::Harness h("b}", false);
    Cursor at = notedText(h, c.text);
    if (c.macro) {
      const Tex* body = texToken(h.arena, {}, {}, Text::copy(U"y", h.arena), Text());
      // The macro belongs to the cursor's state, not to the environment, and withMacro returns a
      // new state that must be assigned back.
      at.state = at.state.withMacro(
          Text::copy(U"\\m", h.arena),
          makeDef(h.arena, {}, {}, emptyNode(), NodeList(), NodeList::copy({&body, 1}, h.arena), Text()), h.arena);
    }
    // The group must be read successfully first; otherwise an empty memo would merely show that
    // the reading failed.
    ASSERT_TRUE(groupItem(at, h.env, Mode::Tex).ok) << latin1(c.text);
    EXPECT_EQ(h.env.readings.size(), 0u) << latin1(c.text);
  }
}

// The memory of a noted text is given back and other text is written where
// it lay, under a note at the same address; the body remembered stays in the
// memo (only the segment table forgets what lay there) and is not taken for
// the group written there now.
TEST(GroupItem, ABodyRememberedInTextGivenBackIsNotTakenForTextWrittenWhereItLay) {
  test::Harness h("!", false);
  // Mark and segment count are both taken before any text is written, so that going back to them
  // undoes everything the first copy added.
  const Arena::Mark mark = h.arena.mark();
  const std::size_t segments = h.env.segments.size();
  // Unlike notedText, this copies the characters into the arena, so releasing the mark gives back
  // text and note together. Both texts have five characters and are allocated in the same order,
  // which is what makes the addresses repeat.
  const auto notedCopy = [&h](const char32_t* chars) {
    const Text text = Text::copy(chars, h.arena);
    const auto* note = h.arena.make<TextNote>(TextNote{newTextId(), text.data(), text.data() + text.size()});
    const InputPiece piece{text.view(), nullptr, note, 0};
    return h.env.rewrite(h.start(), std::span(&piece, 1));
  };
  const Cursor first = notedCopy(U"{ab}x");
  // These pointers are kept for comparing addresses and must not be followed after the release.
  const char32_t* firstText = first.input.segmentRest().data();
  const TextNote* firstNote = first.input.note();
  ASSERT_TRUE(groupItem(first, h.env, Mode::Tex).ok);
  ASSERT_EQ(h.env.readings.size(), 1u);
  h.env.segments.truncate(segments);
  h.arena.release(mark);
  const Cursor second = notedCopy(U"{cd}x");
  // The premise of the test: with text and note at the old addresses and the lengths equal, the id
  // from newTextId is what sets the second note apart. If allocation changes and this fails, the
  // checks below prove nothing.
  ASSERT_EQ(second.input.segmentRest().data(), firstText);
  ASSERT_EQ(second.input.note(), firstNote);
  const auto r = groupItem(second, h.env, Mode::Tex);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(texAsTxt(*r.value), U"{cd}");
  EXPECT_EQ(test::Harness::rest(r.next), "x!");
}

// The input is the harness's own, with no TextNote over it, so the group is read but leaves no
// entry.
TEST(GroupItem, ABodyOutsideNotedTextIsNotKept) {
  test::Harness h("{a}", false);
  ASSERT_TRUE(groupItem(h.start(), h.env, Mode::Tex).ok);
  EXPECT_EQ(h.env.readings.size(), 0u);
}

}  // namespace
}  // namespace morvane::macros
