/*
 * Checks what showMorvane prints for an environment, which depends on the name in its opening
 * text. The trees are built by hand with Nodes, which must stay alive while they are rendered
 * because its arena holds them. A table covers the printed forms, further tests cover empty,
 * nested and multi-column bodies, and the last one compares the form reported by bodyTextOf with
 * the text actually rendered.
 */
#include "render/environment_outputs.hpp"

#include <gtest/gtest.h>

#include "harness.hpp"
#include "nodes.hpp"
#include "render/show_morvane.hpp"

namespace morvane::render {
namespace {

using test::Nodes;

// One row describes a single environment node; the contents are the same in each row, so
// differences in the text come from the name and the blank.
struct EnvironmentCase {
  const char* name;
  std::string environment;  // between "\begin{" and "}"
  std::string blank;
  std::string text;  // with contents "ab" and the blank given
};
void PrintTo(const EnvironmentCase& c, std::ostream* os) { *os << c.name; }

class RenderEnvironment : public testing::TestWithParam<EnvironmentCase> {};
TEST_P(RenderEnvironment, PrintsTheFormOfItsOpeningText) {
  Nodes n;
  // The blank is stored in the node beside its contents, which lets a form print it, move it or
  // leave it out.
  const Tex* group = n.group(GetParam().environment, n.word("ab"), GetParam().blank);
  EXPECT_EQ(latin1(showMorvane(*group)), GetParam().text);
}
// Names match exactly: "figure*" has an entry of its own, while "tabbing*", "Figure" and "figure "
// have none and print as running text, blank first and then contents. The place of the blank
// depends on the form: "enumerate" puts it after the first line feed, "abstract" and "figure" drop
// it, and "keyword" prints it without the contents. A blank that is a line feed comes out as a
// space, as for "document".
INSTANTIATE_TEST_SUITE_P(Forms, RenderEnvironment,
                         testing::Values(EnvironmentCase{"figure", "figure", " ", "\n"},
                                         EnvironmentCase{"figure_starred", "figure*", " ", "\n"},
                                         EnvironmentCase{"tabular", "tabular", "", "\n"},
                                         EnvironmentCase{"first_line_feed_entry", "acknowledgements*", "", "\n"},
                                         EnvironmentCase{"last_line_feed_entry", "wrapfigure", "", "\n"},
                                         EnvironmentCase{"tabbing", "tabbing", " ", "\n"},
                                         EnvironmentCase{"tabbing_starred_has_no_entry", "tabbing*", " ", " ab"},
                                         EnvironmentCase{"figure_other_case", "Figure", "", "ab"},
                                         EnvironmentCase{"figure_with_blank_inside_braces", "figure ", "", "ab"},
                                         EnvironmentCase{"document", "document", "\n", " ab"},
                                         EnvironmentCase{"picture", "picture", "", "_PICTURE_"},
                                         EnvironmentCase{"picture_with_blank", "displayfig*", " ", " _PICTURE_"},
                                         EnvironmentCase{"bibliography", "thebibliography", "", "\n_BIBLIOGRAPHY_\n"},
                                         EnvironmentCase{"alltt", "alltt", " ", " _CODE_\n"},
                                         EnvironmentCase{"alltt_starred_has_no_entry", "alltt*", "", "ab"},
                                         EnvironmentCase{"itemize", "itemize", "", "\nab\n"},
                                         EnvironmentCase{"enumerate_blank_after_line_feed", "enumerate", " ",
                                                         "\n ab\n"},
                                         EnvironmentCase{"list_starred", "list*", "", "\nab\n"},
                                         EnvironmentCase{"abstract_drops_its_blank", "abstract", " ", "\nab\n"},
                                         EnvironmentCase{"abstract_starred_has_no_entry", "abstract*", " ", " ab"},
                                         EnvironmentCase{"keyword_prints_its_blank_alone", "keyword", " ", " "},
                                         EnvironmentCase{"multicols_is_running_text", "multicols", " ", " ab"},
                                         EnvironmentCase{"multicols_starred", "multicols*", "", "ab"}),
                         test::caseName);

// The line feeds around a list or abstract do not depend on its contents, so an empty body still
// prints both. "keyword" hides its contents and has no blank here, which leaves nothing.
TEST(RenderEnvironment, EmptyContents) {
  Nodes n;
  EXPECT_EQ(showMorvane(*n.group("itemize", {})), U"\n\n");
  EXPECT_EQ(showMorvane(*n.group("abstract", {}, " ")), U"\n\n");
  EXPECT_EQ(showMorvane(*n.group("keyword", n.word("x"))), U"");
  EXPECT_EQ(showMorvane(*n.group("center", {})), U"");
}

// A nested figure puts its line feed between its neighbours, giving "a\nb". An outer figure prints
// only its own line feed, so the two that the inner list would add do not appear.
TEST(RenderEnvironment, NestedEnvironments) {
  Nodes n;
  const Tex* body = n.group("document", n.list({n.token("a"), n.group("figure", n.word("x")), n.token("b")}));
  EXPECT_EQ(showMorvane(*body), U"a\nb");
  EXPECT_EQ(showMorvane(*n.group("figure", n.list({n.group("itemize", n.word("x"))}))), U"\n");
}

// Multi-column text prints its words, but not its column count, a brace group
// first in its body, nor the heading in brackets directly after that.
TEST(RenderEnvironment, MulticolsDropsColumnCountAndHeading) {
  Nodes n;
  // The environment gets the blank " " in each call, so every expected text below begins with that
  // space.
  const auto columns = [&](std::initializer_list<const Tex*> body) {
    return latin1(showMorvane(*n.group("multicols", n.list(body), " ")));
  };
  const Tex* count = n.braces(n.list({n.digit("2")}));
  // The first space is the environment's blank and the second belongs to the token "h"; the brace
  // group prints nothing.
  EXPECT_EQ(columns({count, n.token("h", " "), n.token("i")}), "  hi");
  EXPECT_EQ(columns({count, n.symbol("["), n.token("H"), n.symbol("]"), n.token("h", " ")}), "  h");
  // A bracket after a blank, or one that nothing closes, is text of the body.
  EXPECT_EQ(columns({count, n.symbol("[", " "), n.token("H"), n.symbol("]")}), "  [H]");
  // No closing bracket follows, so "[" and "H" are printed, with just the environment's blank
  // before them.
  EXPECT_EQ(columns({count, n.symbol("["), n.token("H")}), " [H");
  // Without a brace group first there is no column count.
  EXPECT_EQ(columns({n.token("a"), count}), " a2");
  // An empty body has no first item to test for a column count, and the blank is still printed.
  EXPECT_EQ(columns({}), " ");
}

TEST(RenderEnvironment, ClosingTextIsNeverPrinted) {
  Nodes n;
  // This calls delimited instead of group because group would build a regular closing text; the
  // blank and the "x" around "\\end{center}" would show up if that text were printed.
  const Tex* group = n.delimited(TexKind::Group, n.word("a"), "", "\\begin{center}", " \\end{center} x");
  EXPECT_EQ(showMorvane(*group), U"a");
}

// A body rendered item by item as it is read prints what the environment
// prints: bodyTextOf tells how that text is made of the blank and the items.
TEST(BodyText, TellsHowTheEnvironmentsTextIsMadeOfItsBody) {
  struct Case {
    const char* name;
    BodyText form;
  };
  const Case cases[] = {
      {"center", BodyText::Contents},       {"document", BodyText::Contents}, {"itemize", BodyText::Lines},
      {"enumerate", BodyText::Lines},       {"list*", BodyText::Lines},       {"abstract", BodyText::LinesWithoutBlank},
      {"abstract*", BodyText::Contents},    {"multicols", BodyText::Columns}, {"figure", BodyText::Other},
      {"thebibliography", BodyText::Other}, {"keyword", BodyText::Other},
  };
  for (const Case& c : cases) {
    const std::u32string name = test::chars(c.name);
    EXPECT_EQ(bodyTextOf(name), c.form) << c.name;
    Nodes n;
    const std::u32string shown = showMorvane(*n.group(c.name, n.word("ab"), " "));
    const bool lines = c.form == BodyText::Lines || c.form == BodyText::LinesWithoutBlank;
    // The expected text is put together from the form alone. Lines gives "\n ab\n",
    // LinesWithoutBlank gives "\nab\n" and Contents gives " ab".
    std::u32string made = lines ? U"\n" : U"";
    if (c.form != BodyText::LinesWithoutBlank) made += U" ";
    made += lines ? U"ab\n" : U"ab";
    // For Columns and Other only the reported form is checked: columns may drop items at the start
    // of the body, and the other forms do not print blank and items in this way, as a figure's
    // lone line feed shows.
    if (c.form == BodyText::Contents || lines) {
      EXPECT_EQ(shown, made) << c.name;
    }
  }
}

}  // namespace
}  // namespace morvane::render
