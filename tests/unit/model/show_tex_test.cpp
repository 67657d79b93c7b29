/*
 * Pins down the exact printed form of nodes, node lists and positions. A test takes shared nodes,
 * or makes its own in the arena of a Nodes object, passes them to showTexNode, showTexList or
 * showPos, and compares the whole string, so that spacing, escapes and parentheses count. The
 * level passed in decides whether a value is bare or wrapped as a field of another. Two
 * table-driven suites, one for node kinds and one for positions, get their rows from the
 * INSTANTIATE_TEST_SUITE_P lists.
 */
#include "model/show_tex.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "harness.hpp"
#include "model/tex_state.hpp"
#include "unit/model/node_builder.hpp"

namespace morvane {
namespace {

// Commands with their positions, for the printed form.
struct Nodes : test::NodeBuilder {
  // The command gets no arguments and an empty last text, so it prints with [] "" after its name.
  const Tex* command(Point s, Point e, std::u32string_view name) {
    return makeCommand(arena, s, e, t(name), NodeList(), Text());
  }
};

TEST(ShowTexList, WritesTheWorkedExampleByteForByte) {
  Nodes n;
  const Tex* body = makeNewCommandArg(n.arena, {3, 23}, {3, 25}, 1, n.t(U"#"), Text());
  const NodeList nodes = n.list({
      makeDefArgExp(n.arena, {1, 9}, {1, 11}, 1),
      makeDefArg(n.arena, {1, 11}, {2, 1}, n.t(U"\\x\"\u00e92\n")),
      makeNewCommand(n.arena, {3, 1}, {3, 26}, n.command({3, 12}, {3, 16}, U"\\foo"), 1, OptionalText::just(n.t(U"x")),
                     n.list({body}), n.t(U" ")),
  });
  EXPECT_EQ(showTexList(nodes),
            "[TexDefArgExp (Start 1 9) (Stop 1 11) 1,TexDefArg (Start 1 11) (Stop 2 1) \"\\\\x\\\"\\233\\&2\\n\","
            "TexNewCommand (Start 3 1) (Stop 3 26) (TexCommand (Start 3 12) (Stop 3 16) \"\\\\foo\" [] \"\") 1 "
            "(Just \"x\") [TexNewCommandArg (Start 3 23) (Stop 3 25) 1 \"#\" \"\"] \" \"]");
}

// The same node prints bare at the top level and in parentheses at field level. List items are
// bare, as the brackets and commas already part them.
TEST(ShowTexNode, WrapsAsAFieldButNotOnItsOwn) {
  std::string top, field, list;
  showTexNode(kTopLevel, *emptyNodeZero(), top);
  showTexNode(kFieldLevel, *emptyNodeZero(), field);
  showTexList(std::vector<const Tex*>{emptyNodeZero(), emptyNode()}, list);
  EXPECT_EQ(top, "TexEmpty \"0\"");
  EXPECT_EQ(field, "(TexEmpty \"0\")");
  EXPECT_EQ(list, "[TexEmpty \"0\",TexEmpty \"\"]");
  EXPECT_EQ(showTexList(NodeList()), "[]");
}

TEST(ShowTexNode, WritesABuiltInRegister) {
  std::string out;
  showTexNode(kTopLevel, *defaultDimentions().find(U"\\tolerance"), out);
  EXPECT_EQ(out,
            "TexRegistry (Start 0 0) (Stop 0 0) (TexCommand (Start 0 0) (Stop 0 0) \"\\\\tolerance\" [] \"\") "
            "\"count\" (TexEmpty \"200\") \"\"");
}

// One row per node layout: the fields in declaration order, each in the form of its type.
struct KindCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table can't capture anything and get the arena
  // through Nodes.
  const Tex* (*make)(Nodes&);
  const char* shown;  // at level 0
};
// GoogleTest finds this overload by argument-dependent lookup and names the row by it in failure
// messages, instead of dumping the bytes of the struct.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }
class ShowEachKind : public testing::TestWithParam<KindCase> {};

TEST_P(ShowEachKind, WritesFieldsInDeclarationOrder) {
  // Owns the arena of the node made below, so it has to outlive the printing.
  Nodes n;
  std::string out;
  showTexNode(kTopLevel, *GetParam().make(n), out);
  EXPECT_EQ(out, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ShowEachKind,
    testing::Values(
        KindCase{"comment",
                 [](Nodes& n) {
                   return texComment(n.arena, {1, 1}, {1, 4}, n.t(U"%\tc"), n.t(U"\r"));
                 },
                 "TexComment (Start 1 1) (Stop 1 4) \"%\\tc\" \"\\r\""},
        KindCase{"par_text_backslash_doubled",
                 [](Nodes& n) {
                   return texPar(n.arena, {2, 1}, {4, 1}, n.t(U"\\par"), n.t(U"\n\n"));
                 },
                 "TexPar (Start 2 1) (Stop 4 1) \"\\\\par\" \"\\n\\n\""},
        KindCase{"verbatim_listing",
                 [](Nodes& n) {
                   // A single quote needs no escape inside double quotes.
                   return texVerbatimListing(n.arena, {1, 1}, {1, 9}, n.t(U"x'y"), Text());
                 },
                 "TexVerbatimListing (Start 1 1) (Stop 1 9) \"x'y\" \"\""},
        KindCase{"command_with_arguments",
                 [](Nodes& n) {
                   const Tex* arg = texToken(n.arena, {1, 4}, {1, 5}, n.t(U"x"), Text());
                   return makeCommand(n.arena, {1, 1}, {1, 5}, n.t(U"\\b"), n.list({arg, arg}), n.t(U" "));
                 },
                 "TexCommand (Start 1 1) (Stop 1 5) \"\\\\b\" [TexToken (Start 1 4) (Stop 1 5) \"x\" \"\","
                 "TexToken (Start 1 4) (Stop 1 5) \"x\" \"\"] \" \""},
        KindCase{"new_command_without_default",
                 [](Nodes& n) {
                   // A missing default prints as Nothing, unlike the empty default of the
                   // environment below, which prints as (Just "").
                   return makeNewCommand(n.arena, {1, 1}, {1, 9}, n.command({1, 2}, {1, 3}, U"\\a"), 0, OptionalText(),
                                         NodeList(), Text());
                 },
                 "TexNewCommand (Start 1 1) (Stop 1 9) (TexCommand (Start 1 2) (Stop 1 3) \"\\\\a\" [] \"\") 0 "
                 "Nothing [] \"\""},
        KindCase{"new_environment_empty_default",
                 [](Nodes& n) {
                   const Tex* b = texSymbol(n.arena, {1, 5}, {1, 6}, n.t(U"{"), Text());
                   return makeNewEnvironment(n.arena, {1, 1}, {1, 7}, n.t(U"e"), 2, OptionalText::just(Text()),
                                             n.list({b}), NodeList(), n.t(U"\n"));
                 },
                 "TexNewEnvironment (Start 1 1) (Stop 1 7) \"e\" 2 (Just \"\") "
                 "[TexSymbol (Start 1 5) (Stop 1 6) \"{\" \"\"] [] \"\\n\""},
        KindCase{"new_command_arg",
                 [](Nodes& n) {
                   return makeNewCommandArg(n.arena, {1, 1}, {1, 4}, 2, n.t(U"##"), n.t(U" "));
                 },
                 "TexNewCommandArg (Start 1 1) (Stop 1 4) 2 \"##\" \" \""},
        KindCase{"arg_exp_negative_number",
                 [](Nodes& n) {
                   // A negative number gets parentheses as a field; the 0, 1 and 2 in other rows
                   // do not.
                   return makeNewCommandArgExp(n.arena, {1, 1}, {1, 2}, -1);
                 },
                 "TexNewCommandArgExp (Start 1 1) (Stop 1 2) (-1)"},
        KindCase{"def_with_parameter_text",
                 [](Nodes& n) {
                   const Tex* p = makeDefArgExp(n.arena, {1, 7}, {1, 9}, 0);
                   const Tex* x = texToken(n.arena, {1, 9}, {1, 10}, n.t(U"x"), Text());
                   return makeDef(n.arena, {1, 1}, {1, 11}, n.command({1, 5}, {1, 7}, U"\\a"), n.list({p}), n.list({x}),
                                  Text());
                 },
                 "TexDef (Start 1 1) (Stop 1 11) (TexCommand (Start 1 5) (Stop 1 7) \"\\\\a\" [] \"\") "
                 "[TexDefArgExp (Start 1 7) (Stop 1 9) 0] [TexToken (Start 1 9) (Stop 1 10) \"x\" \"\"] \"\""},
        KindCase{
            "root_nesting_groups",
            [](Nodes& n) {
              // Built from the inside out, as a parent needs the list of its children when it is
              // made.
              const Tex* inner = texMath(n.arena, {1, 2}, {1, 4}, n.t(U"$"), n.t(U"$"), NodeList(), Text());
              const Tex* group = texBraces(n.arena, {1, 1}, {1, 5}, n.t(U"{"), n.t(U" }"), n.list({inner}), Text());
              return makeRoot(n.arena, {1, 1}, {1, 5}, n.list({group}));
            },
            "Tex (Start 1 1) (Stop 1 5) [TexBraces (Start 1 1) (Stop 1 5) \"{\" \" }\" "
            "[TexMath (Start 1 2) (Stop 1 4) \"$\" \"$\" [] \"\"] \"\"]"},
        KindCase{"group_escapes_in_open_text",
                 [](Nodes& n) {
                   // U+00FF prints as its decimal code 255; the closing brace after it is no
                   // digit, so no \& follows.
                   return texGroup(n.arena, {1, 1}, {1, 30}, n.t(U"\\begin{\u00ff}"), n.t(U"\\end{\u00ff}"), NodeList(),
                                   n.t(U"\x7f"));
                 },
                 "TexGroup (Start 1 1) (Stop 1 30) \"\\\\begin{\\255}\" \"\\\\end{\\255}\" [] \"\\DEL\""}),
    test::caseName);

struct PosCase {
  const char* name;
  int level;
  Pos pos;
  const char* shown;
};
void PrintTo(const PosCase& c, std::ostream* os) { *os << c.name; }
class ShowPosition : public testing::TestWithParam<PosCase> {};

TEST_P(ShowPosition, WritesKindLineAndColumn) {
  std::string out;
  showPos(GetParam().level, GetParam().pos, out);
  EXPECT_EQ(out, GetParam().shown);
}

// Negative numbers bring their own parentheses whatever the level, so a field can hold two layers,
// as in (Stop (-9223372036854775808) 7). That smallest 64-bit number has no positive counterpart,
// so printing it by negating it first would overflow.
INSTANTIATE_TEST_SUITE_P(
    Positions, ShowPosition,
    testing::Values(PosCase{"start_on_its_own", kTopLevel, Start(3, 14), "Start 3 14"},
                    PosCase{"stop_as_field", kFieldLevel, Stop(0, 0), "(Stop 0 0)"},
                    PosCase{"negative_numbers_always_wrapped", kTopLevel, Start(-1, -20), "Start (-1) (-20)"},
                    PosCase{"smallest_number", kFieldLevel, Stop(INT64_MIN, 7), "(Stop (-9223372036854775808) 7)"}),
    test::caseName);

}  // namespace
}  // namespace morvane
