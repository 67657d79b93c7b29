/*
 * Pins the constant tables and texts that the scanner compares input with: command names, math
 * environments, fixed strings, one shared node and the messages of two fatal errors. The exact
 * sizes make an accidental addition, loss or repetition in a table show up here.
 */
#include "scan/keywords.hpp"

#include <gtest/gtest.h>

#include <set>

#include "morvane/morvane.hpp"

namespace morvane::scan {
namespace {

TEST(Keywords, EveryCommandNameStandsOnceAcrossTheLists) {
  // The set drops repeats while the total counts each entry, so equal numbers prove that no name
  // occurs twice, even in two different lists.
  std::set<TextView> names;
  std::size_t total = 0;
  for (std::span<const TextView> list : kCommandNameLists) {
    for (TextView name : list) {
      EXPECT_FALSE(name.empty());
      EXPECT_NE(name[0], U'\\') << "command names are stored without their backslash";
      names.insert(name);
      ++total;
    }
  }
  EXPECT_EQ(total, 122u);
  EXPECT_EQ(names.size(), total);
  EXPECT_EQ(std::size(kHorizontalSkipNames), 18u);
  EXPECT_EQ(std::size(kVerticalSkipNames), 18u);
  EXPECT_TRUE(names.count(U"DeclareRobustCommand"));
  EXPECT_TRUE(names.count(U"@ifnextchar"));
  EXPECT_TRUE(names.count(U"spaceskip"));
  // Differs from the name found above in case alone, so lookups must respect case.
  EXPECT_FALSE(names.count(U"Declarerobustcommand"));
}

// The table repeats some entries, so its length and its number of distinct names are pinned
// separately; a new name changes both.
TEST(Keywords, MathEnvironmentsHoldFortyNamesInFortyTwoEntries) {
  EXPECT_EQ(std::size(mathEnvironments), 42u);
  EXPECT_EQ(std::set<TextView>(std::begin(mathEnvironments), std::end(mathEnvironments)).size(), 40u);
  EXPECT_TRUE(isMathEnvironment(U"equation*"));
  EXPECT_TRUE(isMathEnvironment(U"Vmatrix"));
  EXPECT_TRUE(isMathEnvironment(U"multline*"));
  EXPECT_FALSE(isMathEnvironment(U"Equation"));
  EXPECT_FALSE(isMathEnvironment(U"itemize"));
}

TEST(Keywords, TextsAreExact) {
  EXPECT_EQ(kCsLineBreak.view(), U"\\\\");
  EXPECT_EQ(elseKeywordText.view().size(), 5u);
  EXPECT_EQ(kCsEnsuremathBrace.view(), U"\\ensuremath{");
  EXPECT_EQ(kParagraphText.view(), U"\n\n");
}

TEST(Keywords, QbezierPointsAreOneConstantNode) {
  const NodeList points = qbezierPointsNode();
  ASSERT_EQ(points.size(), 1u);
  ASSERT_EQ(points[0]->kind, TexKind::Empty);
  EXPECT_EQ(points[0]->as<TexEmpty>().emptyText.view(), U"(1,1)(2,2)(3,3)");
  // A second call must hand back the same node, not an equal copy.
  EXPECT_EQ(qbezierPointsNode()[0], points[0]);
}

TEST(Keywords, DefinitionFailuresStopTheRun) {
  try {
    catcodeFailure();
  } catch (const Fatal& stop) {
    EXPECT_STREQ(stop.what(), "\\catcode's are not supported!!!! Please remove them.");
  }
  try {
    defNumberingFailure();
  } catch (const Fatal& stop) {
    EXPECT_STREQ(stop.what(), "\\def arguments should be numbered consequtively !!!!");
  }
}

}  // namespace
}  // namespace morvane::scan
