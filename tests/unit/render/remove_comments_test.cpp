/*
 * Checks that comment removal drops definition, registry, dimension, alltt and listing nodes from
 * a tree, empties the text of comment nodes, and hands kept leaves and commands back as the same
 * pointers. Braces, groups, formulas and documents come back around cleaned contents, while
 * command arguments stay as parsed. A numbered helper supplies the nodes to drop, and the tests
 * mix them into lists and nested trees. The last part compares two routes to the same text:
 * cleaning a tree and then rendering it, and rendering the uncleaned tree through showCleaned or
 * renderCleaned.
 */
#include "render/remove_comments.hpp"

#include <gtest/gtest.h>

#include "harness.hpp"
#include "nodes.hpp"
#include "render/show_morvane.hpp"

namespace morvane::render {
namespace {

using test::Nodes;

// Numbers 0 to 9 pick one kind each, and 10 reaches the registry node through the default branch,
// so a loop over all of them has to include 10. Any larger number gives a registry node as well.
// The node lives in the arena of the Nodes passed in, which must outlive its use.
const Tex* someOfEveryDroppedKind(Nodes& n, int which) {
  switch (which) {
    case 0:
      return makeNewCommand(n.arena, kEmptyPoint, kEmptyPoint, n.command("\\m"), 0, {}, {}, n.text(" "));
    case 1:
      return makeNewEnvironment(n.arena, kEmptyPoint, kEmptyPoint, n.text("e"), 0, {}, {}, {}, n.text(" "));
    case 2:
      return makeNewCommandArg(n.arena, kEmptyPoint, kEmptyPoint, 1, n.text("#"), n.text(" "));
    case 3:
      return makeNewCommandArgExp(n.arena, kEmptyPoint, kEmptyPoint, 1);
    case 4:
      return makeDef(n.arena, kEmptyPoint, kEmptyPoint, n.command("\\m"), {}, {}, n.text(" "));
    case 5:
      return makeDefArg(n.arena, kEmptyPoint, kEmptyPoint, n.text("x"));
    case 6:
      return makeDefArgExp(n.arena, kEmptyPoint, kEmptyPoint, 1);
    case 7:
      return n.textNode(TexKind::Dimention, "3pt", " ");
    case 8:
      return n.textNode(TexKind::VerbatimAllTT, "x", " ");
    case 9:
      return n.textNode(TexKind::VerbatimListing, "x", " ");
    default:
      return makeRegistry(n.arena, kEmptyPoint, kEmptyPoint, n.command("\\n"), n.text("count"), n.empty("0"),
                          n.text(" "));
  }
}

TEST(RemoveComments, EmptyListAndListOfDroppedNodesGiveEmptyLists) {
  Nodes n;
  EXPECT_TRUE(removeComments({}, n.arena).empty());
  std::vector<const Tex*> dropped;
  for (int i = 0; i <= 10; ++i) dropped.push_back(someOfEveryDroppedKind(n, i));
  EXPECT_TRUE(removeComments(NodeList::copy(dropped, n.arena), n.arena).empty());
}

// The comment node itself has to stay because its blank and its position are still wanted: only
// texText becomes empty, while the blank U" " and the points {1, 2} and {1, 9} carry over.
TEST(RemoveComments, CommentLosesItsTextOnly) {
  Nodes n;
  const Tex* comment = makeTextNode(n.arena, TexKind::Comment, {1, 2}, {1, 9}, n.text("%note"), n.text(" "));
  const Tex* token = n.token("a");
  const NodeList result = removeComments(n.list({comment, token}), n.arena);
  // ASSERT ends the test on a mismatch, so the indexing and the cast to TexTextNode below run only
  // on a list of two whose first node is a comment.
  ASSERT_EQ(result.size(), 2u);
  ASSERT_EQ(result[0]->kind, TexKind::Comment);
  const auto& c = result[0]->as<TexTextNode>();
  EXPECT_TRUE(c.texText.empty());
  EXPECT_EQ(c.blankBefore, U" ");
  EXPECT_EQ(c.texStart, (Point{1, 2}));
  EXPECT_EQ(c.texStop, (Point{1, 9}));
  EXPECT_EQ(result[1], token);
}

TEST(RemoveComments, KeptKindsStayTheSameNodesInOrder) {
  Nodes n;
  const NodeList kept =
      n.list({n.command("\\x"), n.token("a"), n.digit("1"), n.symbol("."), n.textNode(TexKind::Verbatim, "v"),
              n.textNode(TexKind::Space, " "), n.textNode(TexKind::Par, "\\par"), n.empty("e")});
  const NodeList result = removeComments(kept, n.arena);
  ASSERT_EQ(result.size(), kept.size());
  // Compares pointers, not contents: a kept node must be passed through, and an equal copy would
  // fail here.
  for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(result[i], kept[i]);
}

TEST(RemoveComments, DropsNodesWithTheirBlanksAndKeepsTheRestInOrder) {
  Nodes n;
  const Tex* a = n.token("a");
  const Tex* b = n.token("b");
  // Numbers 4, 7 and 10 are a definition, a dimension and a registry node. They stand before,
  // between and after the kept tokens, so five nodes shrink to two and no placeholder is left in
  // any of the three positions.
  const NodeList result = removeComments(
      n.list({someOfEveryDroppedKind(n, 4), a, someOfEveryDroppedKind(n, 7), b, someOfEveryDroppedKind(n, 10)}),
      n.arena);
  ASSERT_EQ(result.size(), 2u);
  EXPECT_EQ(result[0], a);
  EXPECT_EQ(result[1], b);
}

TEST(RemoveComments, BracesAreRebuiltWithCleanedContents) {
  Nodes n;
  const Tex* a = n.token("a");
  const Tex* braces =
      makeDelimited(n.arena, TexKind::Braces, {1, 1}, {1, 9}, n.text("{"), n.text("}"),
                    n.list({someOfEveryDroppedKind(n, 4), a, someOfEveryDroppedKind(n, 7)}), n.text(" "));
  // The delimiters, the blank and both points must survive, although the contents shrink from
  // three nodes to one. The surviving token is still the original pointer, so rebuilding the
  // braces does not copy what they hold.
  const NodeList result = removeComments(n.list({braces}), n.arena);
  ASSERT_EQ(result.size(), 1u);
  ASSERT_EQ(result[0]->kind, TexKind::Braces);
  const auto& d = result[0]->as<TexDelimited>();
  EXPECT_EQ(d.openText, U"{");
  EXPECT_EQ(d.closeText, U"}");
  EXPECT_EQ(d.blankBefore, U" ");
  EXPECT_EQ(d.texStart, (Point{1, 1}));
  EXPECT_EQ(d.texStop, (Point{1, 9}));
  ASSERT_EQ(d.contents.size(), 1u);
  EXPECT_EQ(d.contents[0], a);
}

TEST(RemoveComments, WalksGroupsInsideFormulasInsideTheDocument) {
  Nodes n;
  // The deepest level holds a comment and a listing. After the walk through document, formula and
  // group, the comment is still there with empty text and the listing is gone, which leaves one
  // node in the group.
  const Tex* group = n.group("x", n.list({n.textNode(TexKind::Comment, "%c"), someOfEveryDroppedKind(n, 9)}));
  const Tex* math = n.math(n.list({someOfEveryDroppedKind(n, 0), group}));
  const Tex* doc =
      n.root(n.list({someOfEveryDroppedKind(n, 1), math, n.mathDisp(n.list({someOfEveryDroppedKind(n, 8)}))}));
  const NodeList result = removeComments(n.list({doc}), n.arena);
  ASSERT_EQ(result.size(), 1u);
  ASSERT_EQ(result[0]->kind, TexKind::Tex);
  const NodeList top = result[0]->as<TexRoot>().contents;
  ASSERT_EQ(top.size(), 2u);
  ASSERT_EQ(top[0]->kind, TexKind::Math);
  // The display formula held just an alltt node. It stays in the document with empty contents, so
  // a container is not dropped for having become empty.
  EXPECT_TRUE(top[1]->as<TexDelimited>().contents.empty());
  const NodeList inMath = top[0]->as<TexDelimited>().contents;
  ASSERT_EQ(inMath.size(), 1u);
  ASSERT_EQ(inMath[0]->kind, TexKind::Group);
  const NodeList inGroup = inMath[0]->as<TexDelimited>().contents;
  ASSERT_EQ(inGroup.size(), 1u);
  EXPECT_EQ(inGroup[0]->kind, TexKind::Comment);
  EXPECT_TRUE(inGroup[0]->as<TexTextNode>().texText.empty());
}

TEST(RemoveComments, DoesNotEnterCommandArguments) {
  Nodes n;
  const NodeList arguments = n.list({n.textNode(TexKind::Comment, "%c"), someOfEveryDroppedKind(n, 0),
                                     someOfEveryDroppedKind(n, 9), someOfEveryDroppedKind(n, 8)});
  const Tex* command = n.command("\\textbf", arguments);
  const NodeList result = removeComments(n.list({command}), n.arena);
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(result[0], command);
  // Equal begin pointers show that the argument list is the very same storage. The comment,
  // definition, listing and alltt nodes inside it are therefore all still there, although each
  // would be changed or dropped in an ordinary list.
  EXPECT_EQ(result[0]->as<TexCommand>().commandArguments.begin(), arguments.begin());
}

TEST(RemoveComments, DocumentOfDefinitionsOnlyStaysAnEmptyDocument) {
  Nodes n;
  const NodeList result =
      removeComments(n.list({n.root(n.list({someOfEveryDroppedKind(n, 0), someOfEveryDroppedKind(n, 4)}))}), n.arena);
  ASSERT_EQ(result.size(), 1u);
  ASSERT_EQ(result[0]->kind, TexKind::Tex);
  EXPECT_TRUE(result[0]->as<TexRoot>().contents.empty());
}

// Rendering the tree as comment removal leaves it, without building that
// tree, prints what rendering the cleaned tree prints.
struct CleanedCase {
  const char* name;
  // Builds the tree in the arena of the Nodes given, so the tree lives as long as the test that
  // renders it.
  const Tex* (*make)(Nodes&);
};
void PrintTo(const CleanedCase& c, std::ostream* os) { *os << c.name; }

class CleanedRendering : public testing::TestWithParam<CleanedCase> {};
TEST_P(CleanedRendering, PrintsTheCleanedTree) {
  Nodes n;
  const Tex* tree = GetParam().make(n);
  const NodeList cleaned = removeComments(n.list({tree}), n.arena);
  // Each case must yield a root that survives cleaning, since the comparison below reads
  // cleaned[0].
  ASSERT_EQ(cleaned.size(), 1u);
  EXPECT_EQ(latin1(showCleaned(*tree)), latin1(showMorvane(*cleaned[0])));
  // Guards the case itself: if plain rendering already printed the same text, the tree would hold
  // nothing that cleaning changes and the equality above would prove little.
  EXPECT_NE(latin1(showCleaned(*tree)), latin1(showMorvane(*tree)));
}

INSTANTIATE_TEST_SUITE_P(
    Trees, CleanedRendering,
    testing::Values(
        CleanedCase{"accent_over_dropped_nodes",
                    [](Nodes& n) {
                      // The accent must pass over both dropped nodes and settle on the "e", as it
                      // does in the cleaned tree, where the two are neighbours.
                      return n.root(n.list({n.command("\\'"), someOfEveryDroppedKind(n, 7),
                                            someOfEveryDroppedKind(n, 10), n.token("e")}));
                    }},
        CleanedCase{"letter_symbol_word_over_dropped_nodes",
                    [](Nodes& n) {
                      // The letter symbol's word goes on over the blank of the next node, so the
                      // dimension in between must not use up that continuation.
                      return n.root(n.list({n.commandInText("\\ss"), someOfEveryDroppedKind(n, 7), n.token("e", " ")}));
                    }},
        CleanedCase{"accent_before_dropped_nodes_only",
                    [](Nodes& n) {
                      // With the listing gone the accent is the last node in the braces, so it
                      // must print as an accent with nothing after it.
                      return n.braces(n.list({n.token("a"), n.command("\\'"), someOfEveryDroppedKind(n, 9)}));
                    }},
        CleanedCase{"formula_mark_before_a_dimension",
                    [](Nodes& n) {
                      // Once the dropped nodes are gone, "." and "," are the last nodes of their
                      // formulas, so whatever looks at a formula's end has to see the mark and not
                      // the node behind it.
                      return n.root(
                          n.list({n.math(n.list({n.token("x"), n.symbol("."), someOfEveryDroppedKind(n, 7)})),
                                  n.mathDisp(n.list({n.token("y"), n.symbol(","), someOfEveryDroppedKind(n, 9)}))}));
                    }},
        CleanedCase{"environment_contents",
                    [](Nodes& n) {
                      // The comment keeps its blank after losing its text, so it still takes part
                      // in the rendering, unlike the listing.
                      return n.group("itemize", n.list({n.command("\\item"), someOfEveryDroppedKind(n, 9),
                                                        n.token("a", " "), n.textNode(TexKind::Comment, "%c", " ")}));
                    }},
        CleanedCase{"columns_after_a_definition",
                    [](Nodes& n) {
                      // The definition and the dimension hide that the braced "2" comes first and
                      // "[" follows it directly; both renderings must see that order.
                      return n.group("multicols", n.list({someOfEveryDroppedKind(n, 4), n.braces(n.word("2")),
                                                          someOfEveryDroppedKind(n, 7), n.symbol("["), n.token("H"),
                                                          n.symbol("]"), n.token("x", " ")}));
                    }},
        CleanedCase{
            "arguments_print_as_parsed",
            [](Nodes& n) {
              // The listing inside the argument of \emph stays in both renderings, because
              // cleaning does not enter arguments. The registry node in front is what makes the
              // plain rendering differ.
              return n.root(n.list(
                  {someOfEveryDroppedKind(n, 10),
                   n.command("\\emph", n.list({n.braces(n.list({someOfEveryDroppedKind(n, 9), n.token("a")}))}))}));
            }}),
    test::caseName);

TEST(CleanedRendering, DroppedElementIsNoElementOfTheSequence) {
  Nodes n;
  ElementSequence sequence;
  TextOut out;
  EXPECT_EQ(showCleaned(*someOfEveryDroppedKind(n, 9)), U"");
  sequence.renderCleaned(*n.command("\\\"", {}, " "), out);
  // A dropped element must not count as the one the accent waits for. The accent stays pending
  // across the dimension and then joins the "u", giving the accent's own blank and U+00FC.
  sequence.renderCleaned(*someOfEveryDroppedKind(n, 7), out);
  EXPECT_TRUE(sequence.waiting());
  sequence.renderCleaned(*n.token("u"), out);
  EXPECT_EQ(out.str(), U" \u00FC");
}

}  // namespace
}  // namespace morvane::render
