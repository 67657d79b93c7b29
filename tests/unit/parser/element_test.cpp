/*
 * Tests reading of documents element by element and the faster ways to read runs of plain
 * characters. The Document and NoElement rows give an input with its printed tree or its error
 * position. The PlainRunText rows give inputs alone: a reader that reports one element at a time
 * sets the expected result, and the run readers must arrive at the same text or nodes and stop at
 * the same place. A row added there goes through all three PlainRunText tests.
 */
#include "parser/element.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "parse_case.hpp"

namespace morvane::parser {
namespace {

using test::parseBoth;

struct DocCase {
  const char* name;
  std::string input;
  std::string contents;  // the printed list of top-level elements, without positions
};
void PrintTo(const DocCase& c, std::ostream* os) { *os << c.name; }
class Document : public testing::TestWithParam<DocCase> {};

TEST_P(Document, ReadsTopLevelElements) {
  auto p = parseBoth(GetParam().input, [](const Cursor& at, Env& env) { return parseDocument(at, env); });
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.tree, "Tex " + GetParam().contents);
}

// A blank is kept in the last text of the element after it, so a final blank shows in no element.
// A single line end counts as a blank, two make a TexPar. In "a %c\nb" the comment follows a blank
// and vanishes with it, while in "a%c\nb" it is a node of its own. An opening brace without a
// partner is read as a symbol, and \parbox is not taken for \par with letters after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Document,
    testing::Values(
        DocCase{"letters", "ab", "[TexToken \"a\" \"\",TexToken \"b\" \"\"]"},
        DocCase{"final_blank_unread", "a ", "[TexToken \"a\" \"\"]"},
        DocCase{"blank_before_word", "a b", "[TexToken \"a\" \"\",TexToken \"b\" \" \"]"},
        DocCase{"single_line_end_is_a_blank", "a\nb", "[TexToken \"a\" \"\",TexToken \"b\" \"\\n\"]"},
        DocCase{"final_line_end_unread", "a\n", "[TexToken \"a\" \"\"]"},
        DocCase{"empty_line", "a\n\nb", "[TexToken \"a\" \"\",TexPar \"\\\\par\" \"\\n\\n\",TexToken \"b\" \"\"]"},
        DocCase{"letter_digit_symbol", "x2,", "[TexToken \"x\" \"\",TexDigit \"2\" \"\",TexSymbol \",\" \"\"]"},
        DocCase{"latin1_letters_and_signs", "\xe9\xd7", "[TexToken \"\\233\" \"\",TexSymbol \"\\215\" \"\"]"},
        DocCase{"comment_at_start", "%c\nw", "[TexComment \"%c\\n\" \"\",TexToken \"w\" \"\"]"},
        DocCase{"lone_comment_line", "%c\n", "[TexComment \"%c\\n\" \"\"]"},
        DocCase{"comment_at_end_of_input", "%x", "[TexComment \"%x\" \"\"]"},
        DocCase{"comment_after_word", "a%c\nb", "[TexToken \"a\" \"\",TexComment \"%c\\n\" \"\",TexToken \"b\" \"\"]"},
        DocCase{"comment_before_empty_line", "a%c\n\nb",
                "[TexToken \"a\" \"\",TexComment \"%c\" \"\",TexPar \"\\\\par\" \"\\n\\n\",TexToken \"b\" \"\"]"},
        DocCase{"blank_then_comment_is_a_blank", "a %c\nb", "[TexToken \"a\" \"\",TexToken \"b\" \" \"]"},
        DocCase{"comment_line_then_space", "% c\n %d\nx", "[TexComment \"% c\\n\" \"\",TexToken \"x\" \" \"]"},
        DocCase{"par_command", "a\\par b", "[TexToken \"a\" \"\",TexPar \"\\\\par\" \"\\n\\n\",TexToken \"b\" \" \"]"},
        DocCase{"parbox_is_a_command", "\\parbox",
                "[TexSymbol \"\\\\\" \"\",TexToken \"p\" \"\",TexToken \"a\" \"\",TexToken \"r\" \"\","
                "TexToken \"b\" \"\",TexToken \"o\" \"\",TexToken \"x\" \"\"]"},
        DocCase{"lone_empty_line", "\n\n", "[TexPar \"\\\\par\" \"\\n\\n\"]"},
        DocCase{"stray_closing_brace", "}a", "[TexSymbol \"}\" \"\",TexToken \"a\" \"\"]"},
        DocCase{"group", "{a}", "[TexBraces \"{\" \"}\" [TexToken \"a\" \"\"] \"\"]"},
        DocCase{"unclosed_group", "{ab", "[TexSymbol \"{\" \"\",TexToken \"a\" \"\",TexToken \"b\" \"\"]"},
        DocCase{"backslash_at_end", "a\\", "[TexToken \"a\" \"\",TexSymbol \"\\\\\" \"\"]"},
        DocCase{"dollar_is_a_symbol_without_formulas", "$x$",
                "[TexSymbol \"$\" \"\",TexToken \"x\" \"\",TexSymbol \"$\" \"\"]"}),
    test::caseName);

// Stops are one past the last character, and an element starts at its leading blank: in "a b" the
// second token runs from column 2 to column 4.
TEST(Document, PositionsOfTheRoot) {
  auto p = parseBoth("a b", [](const Cursor& at, Env& env) { return parseDocument(at, env); });
  EXPECT_EQ(p.full,
            "Tex (Start 1 1) (Stop 1 4) [TexToken (Start 1 1) (Stop 1 2) \"a\" \"\","
            "TexToken (Start 1 2) (Stop 1 4) \"b\" \" \"]");
  auto nl = parseBoth("a\n\n", [](const Cursor& at, Env& env) { return parseDocument(at, env); });
  EXPECT_EQ(nl.full,
            "Tex (Start 1 1) (Stop 3 1) [TexToken (Start 1 1) (Stop 1 2) \"a\" \"\","
            "TexPar (Start 1 2) (Stop 3 1) \"\\\\par\" \"\\n\\n\"]");
}

struct NoMatchCase {
  const char* name;
  std::string input;
  std::string position;
};
void PrintTo(const NoMatchCase& c, std::ostream* os) { *os << c.name; }
class NoElement : public testing::TestWithParam<NoMatchCase> {};

TEST_P(NoElement, FailsAtTheFarthestPosition) {
  auto p = parseBoth(GetParam().input, [](const Cursor& at, Env& env) { return parseDocument(at, env); });
  EXPECT_FALSE(p.ok);
  EXPECT_FALSE(p.consumed);
  // The message up to its first colon is the source name with the position; the remainder is
  // checked only for the word expecting.
  EXPECT_EQ(p.error.substr(0, p.error.find(':')), "\"t\" " + GetParam().position);
  EXPECT_NE(p.error.find("expecting"), std::string::npos) << p.error;
}

// Blanks and comments are passed before the failure is placed, though nothing counts as consumed:
// " %x" is 3 characters long and fails at column 4.
INSTANTIATE_TEST_SUITE_P(Cases, NoElement,
                         testing::Values(NoMatchCase{"empty", "", "(line 1, column 1)"},
                                         NoMatchCase{"one_space", " ", "(line 1, column 2)"},
                                         NoMatchCase{"space_comment_line_end", " %note\n", "(line 2, column 1)"},
                                         NoMatchCase{"line_end", "\n", "(line 2, column 1)"},
                                         NoMatchCase{"space_comment_at_end", " %x", "(line 1, column 4)"}),
                         test::caseName);

// Input of blanks and comments alone holds no element, yet the failure must report nothing
// consumed, even where several characters were looked at.
TEST(Element, NeverFailsAfterConsumingInput) {
  for (const char* input : {" ", "\n", " %x", "  \n"}) {
    auto p = parseBoth(input, [](const Cursor& at, Env& env) { return texExpr(at, env); });
    EXPECT_FALSE(p.ok);
    EXPECT_FALSE(p.consumed);
  }
}

TEST(Element, MathModeReadsADollarAsASymbol) {
  auto p = parseBoth("$", [](const Cursor& at, Env& env) { return mathExpr(at, env); });
  EXPECT_EQ(p.tree, "TexSymbol \"$\" \"\"");
}

TEST(Element, UnclosedBracesAreReadOnce) {
  // Without the failure memo every unclosed brace doubles the reading of what follows.
  std::string input = std::string(200, '{') + "a";
  test::Harness h(input, false);
  auto r = parseDocument(h.start(), h.env);
  ASSERT_TRUE(r.ok);
  // 200 braces read as symbols plus the letter make 201 elements.
  EXPECT_EQ(r.value->as<TexRoot>().contents.size(), 201u);
}

// The text-only fast path reads what the element-by-element one reads, also
// across the texts of several segments and with a character it stops at.
struct RunCase {
  const char* name;
  std::u32string inserted;  // put in front of the document ("" for none)
  std::u32string document;
  char32_t stop;  // a character the run stops before (0 for none)
};
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }
class PlainRunText : public testing::TestWithParam<RunCase> {};

/// The case's input: its document, with its inserted text in front.
Input caseInput(const RunCase& c, Arena& arena) {
  const Input in = Input::document(c.document, arena);
  // Inserted text goes in front as a segment of its own, so a run has to cross from one segment to
  // the next; without it the document is read alone.
  return c.inserted.empty() ? in : in.pushFront(c.inserted, false, arena);
}

TEST_P(PlainRunText, ReadsWhatPlainRunReads) {
  const RunCase& c = GetParam();
  Arena arena;
  Env env(arena);
  const Input in = caseInput(c, arena);
  const PlainStops stopAt{c.stop};
  std::u32string slow;
  const Input slowEnd = plainRun(
      in, env, SIZE_MAX,
      [&](TexKind, char32_t ch, bool space, const Input&) {
        // The flag says that a space came before ch, so the space is appended first to rebuild the
        // text as it stood.
        if (space) slow.push_back(U' ');
        slow.push_back(ch);
      },
      stopAt);
  std::u32string fast;
  const Input fastEnd = plainRunText(
      in, env, [&](TextView text) { fast.append(text); }, stopAt);
  EXPECT_EQ(fast, slow);
  EXPECT_TRUE(fastEnd.sameAs(slowEnd));
  EXPECT_EQ(fastEnd.point(), slowEnd.point());
}

// An element loop's items make, with its list, the nodes that the fast path
// reads one by one, positions included: two elements read as quick items,
// the rest as one run.
TEST_P(PlainRunText, ItemsListTheNodesPlainRunReads) {
  const RunCase& c = GetParam();
  Arena arena;
  Env env(arena);
  env.errors.setOn(false);
  const Input in = caseInput(c, arena);
  NodeBuffer slow;
  // A node starts where the one before it ended, so a space between two characters lies inside the
  // second node's range and is kept as its last text.
  Point start = in.point();
  const Input slowEnd = plainRun(
      in, env, SIZE_MAX,
      [&](TexKind kind, char32_t ch, bool space, const Input& end) {
        slow.push_back(makeTextNode(arena, kind, start, end.point(), Text::single(ch, arena),
                                    space ? Text::single(U' ', arena) : Text()));
        start = end.point();
      },
      [&](char32_t ch) { return plainRunStop(ch, c.stop); });
  ElementItems items;
  Cursor at{in, initialState()};
  // At most two items are read singly; an input with fewer elements ends sooner, and one with
  // nothing left after them skips the run below.
  for (int i = 0; i < 2 && !at.input.sameAs(slowEnd); ++i) ASSERT_TRUE(quickPlainItem(at, env, c.stop, items));
  if (!at.input.sameAs(slowEnd)) {
    const auto r = plainRunOrElement(at, env, Mode::Tex, c.stop, items);
    ASSERT_TRUE(r.ok);
    // The run returns a marker in place of a node; the nodes themselves are listed by items.
    EXPECT_EQ(r.value, plainRunMarker());
    EXPECT_TRUE(r.next.input.sameAs(slowEnd));
  }
  // The two lists hold separate node objects, so their printed forms are compared, positions
  // included.
  EXPECT_EQ(showTexList(items.list(env).span()), showTexList(slow.span()));
}

// A quick hook that reads a run passes the boundaries, and lists the nodes,
// that quick items read one by one do; a boundary known to fail ends the run
// right after its item.
TEST_P(PlainRunText, QuickItemsReadAsARunPassTheSameBoundaries) {
  const RunCase& c = GetParam();
  Arena arena;
  Env env(arena);
  env.errors.setOn(false);
  const Input in = caseInput(c, arena);
  ElementItems single;
  Cursor one{in, initialState()};
  // Holds the input as it stands after each item that quickPlainItem reads, until it reads none;
  // these are the boundaries the run has to pass.
  std::vector<Input> expected;
  while (quickPlainItem(one, env, c.stop, single)) expected.push_back(one.input);
  ElementItems run;
  Cursor at{in, initialState()};
  std::vector<Input> passed;
  // The callback records each boundary it is given; false lets the run go on, so it must end by
  // itself with stopped unset.
  const QuickRun read = quickPlainItems(at, env, c.stop, run, [&](const Cursor& b) {
    passed.push_back(b.input);
    return false;
  });
  EXPECT_EQ(read.read, !expected.empty());
  EXPECT_FALSE(read.stopped);
  ASSERT_EQ(passed.size(), expected.size());
  for (std::size_t i = 0; i < passed.size(); ++i) {
    EXPECT_TRUE(passed[i].sameAs(expected[i])) << i;
    EXPECT_EQ(passed[i].point(), expected[i].point()) << i;
  }
  EXPECT_TRUE(at.input.sameAs(one.input));
  EXPECT_EQ(showTexList(run.list(env).span()), showTexList(single.list(env).span()));
  // With nothing to read there is no first boundary, and the part below uses expected[0].
  if (expected.empty()) return;
  ElementItems stoppedItems;
  Cursor stop{in, initialState()};
  // Answering true at the first boundary ends the run there, so the cursor stands right after the
  // first item.
  const QuickRun stopped = quickPlainItems(stop, env, c.stop, stoppedItems, [](const Cursor&) { return true; });
  EXPECT_TRUE(stopped.read && stopped.stopped);
  EXPECT_TRUE(stop.input.sameAs(expected[0]));
}

// The expected end is not written in a row, since the slower reader supplies it. The segment rows
// move the split around: "a " with "}c" puts a space at the end of one segment and the stop
// character at the start of the next, while "ab}" with "c" ends a segment on the stop character
// itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlainRunText,
    testing::Values(RunCase{"words", U"", U"ab c, d1 e\\x", 0}, RunCase{"double_space_ends_it", U"", U"ab  c", 0},
                    RunCase{"final_space_unread", U"", U"ab ", 0}, RunCase{"tab_ends_it", U"", U"ab\tc", 0},
                    RunCase{"line_end_ends_it", U"", U"a b\nc", 0}, RunCase{"across_segments", U"ab", U"cd e", 0},
                    RunCase{"space_ends_a_segment", U"ab ", U"cd", 0},
                    RunCase{"space_ends_a_segment_before_a_blank", U"ab ", U" cd", 0},
                    RunCase{"stops_before_a_character", U"", U"ab}c", U'}'},
                    RunCase{"stops_after_its_space", U"a ", U"}c", U'}'},
                    RunCase{"stops_before_a_segment_end", U"ab }", U"c", U'}'},
                    RunCase{"stops_at_a_segment_end", U"ab}", U"c", U'}'},
                    RunCase{"beyond_latin1", U"", U"a\u0100 \u2200b", 0}, RunCase{"nothing_to_read", U"", U"{a", 0}),
    test::caseName);

}  // namespace
}  // namespace morvane::parser
