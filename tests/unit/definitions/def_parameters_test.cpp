/*
 * Reads the parameter text between the name defined by \def and the brace that opens its body, and
 * checks the resulting items: numbered parameters and pieces of delimiter text. Most cases compare
 * a short printed form of the items and the input left behind the brace. The later tests read
 * several texts through one environment, where a text that starts inside an earlier one shares the
 * items already made, and compare this with a fresh reading. The last one checks the numbering
 * verdict for every possible starting item.
 */
#include "definitions/def_parameters.hpp"

#include <gtest/gtest.h>

#include "harness.hpp"
#include "macros/definition_text.hpp"
#include "model/show_tex.hpp"

namespace morvane::definitions {
namespace {

/// The items: a parameter as its number, a delimiter as its quoted text.
std::string itemsOf(const NodeList& items) {
  std::string out;
  for (const Tex* node : items) {
    if (!out.empty()) out += ',';
    // Parameters are printed bare and delimiters in quotes, which keeps parameter 2 apart from the
    // character "2": "#12" reads as 1,"2".
    if (node->kind == TexKind::DefArgExp) {
      out += std::to_string(node->as<TexDefArgExp>().parameterNumber);
    } else {
      out += showQuotedText(node->as<TexDefArg>().delimiterText.view());
    }
  }
  return out;
}

// The reader takes the opening brace as well, so the rest begins with the first character of the
// body.
struct ParameterCase {
  const char* name;
  std::string input;  // what follows the defined name
  bool ok;
  std::string items;
  std::string rest;  // after the body's '{'
};
void PrintTo(const ParameterCase& c, std::ostream* os) { *os << c.name; }
class DefParameterText : public testing::TestWithParam<ParameterCase> {};

TEST_P(DefParameterText, ReadsItemsUpToTheBodyBrace) {
  const ParameterCase& c = GetParam();
  for (bool errorsOn : {true, false}) {
    // A new harness for each round gives it its own environment, so the second reading cannot
    // profit from the first.
    test::Harness h(c.input, errorsOn);
    auto r = defParameterText(h.start(), h.env);
    EXPECT_EQ(r.ok, c.ok);
    if (r.ok && c.ok) {
      EXPECT_EQ(itemsOf(r.value), c.items);
      EXPECT_EQ(test::Harness::rest(r.next), c.rest);
    }
  }
}

// A blank is dropped before a parameter or the body brace but is a delimiter before a letter, so
// "#1 x" keeps it. A comment is likewise skipped before a parameter and otherwise read character
// by character. A "#" before the brace, even across a blank or a comment, becomes item 0; before a
// letter it is plain text. \par and a blank line both give a double line end.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefParameterText,
    testing::Values(ParameterCase{"two_parameters", "#1#2{x}", true, "1,2", "x}"},
                    ParameterCase{"blanks_before_parameters_and_brace", " #1 #2 {", true, "1,2", ""},
                    ParameterCase{"blank_then_letter", "#1 x{", true, "1,\" \",\"x\"", ""},
                    ParameterCase{"delimiters", "#1.#2;{", true, "1,\".\",2,\";\"", ""},
                    ParameterCase{"par_is_a_break", "#1\\par{", true, "1,\"\\n\\n\"", ""},
                    ParameterCase{"hash_brace", "#1#{", true, "1,0", ""},
                    ParameterCase{"hash_blank_brace", "# {", true, "0", ""},
                    ParameterCase{"hash_comment_brace", "#%c\n{", true, "0", ""},
                    ParameterCase{"one_digit_per_parameter", "#12{", true, "1,\"2\"", ""},
                    ParameterCase{"hash_then_letter", "#x{", true, "\"#\",\"x\"", ""},
                    ParameterCase{"hash_zero", "#0{", true, "0", ""},
                    ParameterCase{"comment_before_a_parameter", "#1%c\n#2{", true, "1,2", ""},
                    ParameterCase{"comment_elsewhere_is_text", "#1%c\nx{", true, "1,\"%\",\"c\",\"\\n\",\"x\"", ""},
                    ParameterCase{"control_word_letter_by_letter", "#1\\stop{", true,
                                  "1,\"\\\\\",\"s\",\"t\",\"o\",\"p\"", ""},
                    ParameterCase{"blank_before_a_single_line_end", "#1 \nx{", true, "1,\" \",\"\\n\",\"x\"", ""},
                    ParameterCase{"blank_line", "#1\n\nx{", true, "1,\"\\n\\n\",\"x\"", ""},
                    ParameterCase{"blank_before_a_blank_line", "#1 \n\nx{", true, "1,\"\\n\\n\",\"x\"", ""},
                    ParameterCase{"end_of_input", "#1", false, "", ""}),
    test::caseName);

TEST(DefParameters, Positions) {
  // A dropped blank belongs to the parameter behind it: the first item starts at column 1, not at
  // its "#" in column 2. The blank before the brace belongs to neither item.
  test::Harness h(" #1 #2 {");
  auto r = defParameterText(h.start(), h.env);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(showTexList(r.value.span()),
            "[TexDefArgExp (Start 1 1) (Stop 1 4) 1,TexDefArgExp (Start 1 4) (Stop 1 7) 2]");
  // The item numbered 0 covers just the "#", columns 3 to 4; the brace is not part of it.
  test::Harness marker("#1#{");
  auto m = defParameterText(marker.start(), marker.env);
  ASSERT_TRUE(m.ok);
  EXPECT_EQ(showTexList(m.value.span()),
            "[TexDefArgExp (Start 1 1) (Stop 1 3) 1,TexDefArgExp (Start 1 3) (Stop 1 4) 0]");
  test::Harness lineEnd("\nx");
  auto l = parseDefParameters(lineEnd.start(), lineEnd.env);
  ASSERT_TRUE(l.ok);
  EXPECT_EQ(showTexList(std::span(&l.value, 1)), "[TexDefArg (Start 1 1) (Stop 2 1) \"\\n\"]");
}

// The text runs to the end of the input when no brace opens the body there; a
// brace below inserted text or hidden in a comment before a parameter counts
// as the document has it.
TEST(DefParameters, TextWithoutBodyBrace) {
  struct Case {
    const char* inserted;
    const char* document;
    bool ok;
    bool consumed;
    const char* items;
  };
  for (bool errorsOn : {true, false}) {
    // In the third case the brace sits in a comment before a parameter, so it opens no body and
    // the text runs to the end. In the fourth the parameter comes from the inserted text and the
    // brace from the document below it. An empty input fails without consuming, since no item was
    // read.
    for (const Case& c :
         {Case{"", "#1 x", false, true, ""}, Case{"", "", false, false, ""}, Case{"", "x %{\n#1", false, true, ""},
          Case{"#1", "{x}", true, true, "1"}, Case{"#1", "x", false, true, ""}}) {
      test::Harness h(c.document, errorsOn);
      Cursor at = h.start();
      const std::u32string inserted = test::chars(c.inserted);
      // Lays the text on top of the document's input, as a macro expansion would, so a reading can
      // cross from one into the other.
      at.input = at.input.pushFront(inserted, false, h.arena);
      auto r = defParameterText(at, h.env);
      EXPECT_EQ(r.ok, c.ok) << c.inserted << c.document << " errors " << errorsOn;
      EXPECT_EQ(r.consumed, c.consumed) << c.inserted << c.document;
      if (r.ok && c.ok) {
        EXPECT_EQ(itemsOf(r.value), c.items);
      }
    }
  }
}

TEST(DefParameters, FailsWithoutConsumingOnlyAtTheEnd) {
  test::Harness h("");
  auto r = parseDefParameters(h.start(), h.env);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.consumed);
}

// Each of many definitions before one far "{" reads its parameter text up to
// it: from a place that a long text read before passed, the rest of that
// text's items are taken, the same as a reading of its own gives.
TEST(DefParameters, ALaterTextInsideALongOneIsTheRestOfItsItems) {
  std::string input;
  // One repetition is 11 characters long, so advancing 11 times 4 characters lands on the "a" that
  // begins the fifth.
  for (int i = 0; i < 20; ++i) input += "a \\def\\a #1";
  input += "{x}";
  test::Harness h(input, false);
  const Cursor start = h.start();
  // This long reading has to come first and in the same environment, since its items are the ones
  // the later reading takes over.
  auto whole = defParameterText(start, h.env);
  ASSERT_TRUE(whole.ok);
  Cursor later = start;
  for (int i = 0; i < 11 * 4; ++i) later.input.advance();  // the fifth "a", a place an item began
  auto rest = defParameterText(later, h.env);
  ASSERT_TRUE(rest.ok);
  // Compares addresses: a tail of the same stored list ends at the same place, while equal items
  // read again would end elsewhere.
  EXPECT_EQ(rest.value.end(), whole.value.end());  // the same items, not read again
  // Nothing has been read in this environment yet, so it gives an independent result to compare
  // the shared items with.
  test::Harness fresh(input, false);
  Cursor own = fresh.start();
  for (int i = 0; i < 11 * 4; ++i) own.input.advance();
  auto read = defParameterText(own, fresh.env);
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(showTexList(rest.value.span()), showTexList(read.value.span()));
  EXPECT_EQ(test::Harness::rest(rest.next), "x}");
  // The repeated #1 makes the order matter here, and the verdict for the shared items must equal
  // the one worked out directly from the fresh items.
  EXPECT_EQ(parameterTextInOrder(rest.value, h.env), macros::defParametersInOrder(0, read.value.span()));
  // The same place reached at another column makes items of other positions.
  const Cursor shifted{later.input.pushFront(U"X", false, h.arena).next(), later.state};
  auto moved = defParameterText(shifted, h.env);
  ASSERT_TRUE(moved.ok);
  // Sharing the old items would give them wrong columns, so they must have been made anew.
  EXPECT_NE(moved.value.end(), whole.value.end());
}

TEST(DefParameters, TheOrderOfTheParametersFromEachItemOn) {
  for (const char* text : {"#1#2.#3{", "a#1b#2c#3d{", "#2#1{", "#1#1{", "x#1#{", "#1#0#2{", "#1 a\n\nb#2{", "ab{"}) {
    test::Harness h(text, false);
    auto r = defParameterText(h.start(), h.env);
    ASSERT_TRUE(r.ok) << text;
    // Verdict j is for the list that begins at item j, as if a definition started there. For
    // "#2#1" the whole list is out of order, but from the second item on just parameter 1 is left,
    // which is in order.
    const std::vector<bool> verdicts = inOrderFromEach(r.value);
    ASSERT_EQ(verdicts.size(), r.value.size());
    for (std::size_t j = 0; j < r.value.size(); ++j)
      EXPECT_EQ(verdicts[j], macros::defParametersInOrder(0, r.value.span().subspan(j))) << text << " from " << j;
  }
}

}  // namespace
}  // namespace morvane::definitions
