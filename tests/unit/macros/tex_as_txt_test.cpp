/*
 * Checks that nodes are turned back into TeX source text. A builder makes small nodes by hand,
 * without the parser, and a table pairs each with its exact text: the blank stored in the node
 * first, then what its kind writes. Each row goes through both forms of texAsTxt, the one that
 * returns a string and the one that appends to a given string. A last test joins the nodes of a
 * list with texListAsTxt.
 */
#include "macros/tex_as_txt.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "harness.hpp"
#include "unit/model/node_builder.hpp"

namespace morvane::macros {
namespace {

// Positions never reach the text, so every node here stands at line 1, column 1.
struct Nodes : test::NodeBuilder {
  // The blank is passed second but written first: token(U"x", U" \n") reads as " \nx".
  const Tex* token(std::u32string_view text, std::u32string_view blank = U"") {
    return texToken(arena, {1, 1}, {1, 2}, t(text), t(blank));
  }
  // The name carries its own backslash; the arguments are written right after it, with no braces
  // or blanks added.
  const Tex* command(std::u32string_view name, NodeList args = {}, std::u32string_view blank = U"") {
    return makeCommand(arena, {1, 1}, {1, 2}, t(name), args, t(blank));
  }
  // The closing delimiter can hold a blank of its own: with blank " " and close " }", empty
  // contents give " { }".
  const Tex* braces(NodeList contents, std::u32string_view blank = U"", std::u32string_view close = U"}") {
    return texBraces(arena, {1, 1}, {1, 2}, t(U"{"), t(close), contents, t(blank));
  }
  // An absent default writes no brackets, while a present but empty one writes "[]", so the two
  // must stay distinct: "[0]{x}" against "[0][]{x}".
  const Tex* newCommand(std::int64_t count, OptionalText def, NodeList body, std::u32string_view blank = U"") {
    return makeNewCommand(arena, {1, 1}, {1, 2}, command(U"\\a"), count, def, body, t(blank));
  }
  const Tex* def(NodeList parameters, NodeList body) {
    return makeDef(arena, {1, 1}, {1, 2}, command(U"\\a"), parameters, body, Text());
  }
  // Number 0 stands for the marker before the body's brace and writes "#" alone; other numbers
  // follow the hash in decimal, 12 as "#12".
  const Tex* argExp(std::int64_t number) { return makeDefArgExp(arena, {1, 1}, {1, 2}, number); }
  // Serves the kinds whose content is one text. The kind alone decides what is put around it, such
  // as the \begin and \end of a verbatim environment.
  const Tex* textNode(TexKind kind, std::u32string_view text, std::u32string_view blank) {
    return makeTextNode(arena, kind, {1, 1}, {1, 2}, t(text), t(blank));
  }
};

struct TextCase {
  const char* name;
  // A function rather than a node, since nodes live in an arena: each test calls it with its own
  // Nodes, which then outlives the node. The lambdas in the table capture nothing, as a plain
  // function pointer requires.
  const Tex* (*make)(Nodes&);
  std::u32string text;
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
class TexAsTxt : public testing::TestWithParam<TextCase> {};

TEST_P(TexAsTxt, GivesTheBlankTextThenTheNodesOwnText) {
  Nodes n;
  const Tex& node = *GetParam().make(n);
  EXPECT_EQ(texAsTxt(node), GetParam().text);
  // The string starts with "<" so that a version that cleared or overwrote it, instead of
  // appending, would fail.
  std::u32string appended = U"<";
  texAsTxt(node, appended);
  EXPECT_EQ(appended, U"<" + GetParam().text);
}

// A Par node whose text is \par writes only its blank: "\n\n" gives "\n\n", and " " gives " ".
// With other text it writes both, so blank " " and text "\n\n" give " \n\n".
INSTANTIATE_TEST_SUITE_P(
    Kinds, TexAsTxt,
    testing::Values(
        TextCase{"token_after_its_blank", [](Nodes& n) { return n.token(U"x", U" \n"); }, U" \nx"},
        TextCase{"comment_keeps_its_text", [](Nodes& n) { return n.textNode(TexKind::Comment, U"%c", U"\t"); },
                 U"\t%c"},
        TextCase{"space_node", [](Nodes& n) { return n.textNode(TexKind::Space, U"  ", U" "); }, U"   "},
        TextCase{"paragraph_break_gives_its_blank_text",
                 [](Nodes& n) { return n.textNode(TexKind::Par, U"\\par", U"\n\n"); }, U"\n\n"},
        TextCase{"paragraph_from_par_command_gives_nothing_more",
                 [](Nodes& n) { return n.textNode(TexKind::Par, U"\\par", U" "); }, U" "},
        TextCase{"paragraph_with_other_text_keeps_it", [](Nodes& n) { return n.textNode(TexKind::Par, U"\n\n", U" "); },
                 U" \n\n"},
        TextCase{"verbatim_inside_its_environment",
                 [](Nodes& n) { return n.textNode(TexKind::Verbatim, U"%x $y", U" "); },
                 U" \\begin{verbatim}%x $y\\end{verbatim}"},
        TextCase{"alltt_inside_its_environment",
                 [](Nodes& n) { return n.textNode(TexKind::VerbatimAllTT, U"x\n", U"\n"); },
                 U"\n\\begin{alltt}x\n\\end{alltt}"},
        TextCase{"listing_as_lstlisting", [](Nodes& n) { return n.textNode(TexKind::VerbatimListing, U"q", U""); },
                 U"\\begin{lstlisting}q\\end{lstlisting}"},
        TextCase{"command_without_arguments", [](Nodes& n) { return n.command(U"\\relax", {}, U" "); }, U" \\relax"},
        TextCase{"command_with_arguments",
                 [](Nodes& n) {
                   // The blank of the braces node falls between the name and the group, and y, not
                   // being a braces node, is written bare: "\textbf {x}y".
                   return n.command(U"\\textbf", n.list({n.braces(n.list({n.token(U"x")}), U" "), n.token(U"y")}));
                 },
                 U"\\textbf {x}y"},
        TextCase{"new_command_count_zero",
                 [](Nodes& n) { return n.newCommand(0, OptionalText(), n.list({n.token(U"x")})); },
                 U"\\newcommand{\\a}[0]{x}"},
        TextCase{"new_command_empty_default",
                 [](Nodes& n) { return n.newCommand(0, OptionalText::just(Text()), n.list({n.token(U"x")})); },
                 U"\\newcommand{\\a}[0][]{x}"},
        TextCase{"new_command_default_and_empty_body",
                 [](Nodes& n) { return n.newCommand(2, OptionalText::just(n.t(U"d e")), {}, U"\n"); },
                 U"\n\\newcommand{\\a}[2][d e]{}"},
        TextCase{"new_command_negative_count", [](Nodes& n) { return n.newCommand(-1, OptionalText(), {}); },
                 U"\\newcommand{\\a}[-1]{}"},
        TextCase{"macro_name_with_its_blank",
                 [](Nodes& n) {
                   // Built directly because the newCommand helper fixes the name to \a without a
                   // blank. The name node's blank lands inside the braces: "{ \b}".
                   return makeNewCommand(n.arena, {1, 1}, {1, 2}, n.command(U"\\b", {}, U" "), 1, OptionalText(),
                                         NodeList(), Text());
                 },
                 U"\\newcommand{ \\b}[1]{}"},
        TextCase{"def_without_parameters", [](Nodes& n) { return n.def({}, n.list({n.token(U"x")})); }, U"\\def\\a{x}"},
        TextCase{"def_with_parameter_text",
                 [](Nodes& n) {
                   const Tex* dot = makeDefArg(n.arena, {1, 1}, {1, 2}, n.t(U"."));
                   // The parameter text joins "#1", ".", "#12" and "#", and the braces of the body
                   // follow at once. The last "#" thus stands directly before "{", as TeX's
                   // notation for a parameter text ending at a brace needs.
                   return n.def(n.list({n.argExp(1), dot, n.argExp(12), n.argExp(0)}),
                                n.list({makeNewCommandArg(n.arena, {1, 1}, {1, 2}, 1, n.t(U"#"), Text())}));
                 },
                 U"\\def\\a#1.#12#{#1}"},
        TextCase{"def_arg_blank_delimiter",
                 [](Nodes& n) {
                   // A delimiter node is made without a separate blank, so a space here is its
                   // text.
                   return makeDefArg(n.arena, {1, 1}, {1, 2}, n.t(U" "));
                 },
                 U" "},
        TextCase{"new_command_arg",
                 [](Nodes& n) {
                   return makeNewCommandArg(n.arena, {1, 1}, {1, 2}, 2, n.t(U"#"), n.t(U" "));
                 },
                 U" #2"},
        TextCase{"nested_parameter_marker",
                 [](Nodes& n) {
                   // The marker is written as stored, both hashes included, then the number.
                   return makeNewCommandArg(n.arena, {1, 1}, {1, 2}, 1, n.t(U"##"), Text());
                 },
                 U"##1"},
        TextCase{"new_command_arg_exp_number_alone",
                 [](Nodes& n) {
                   // Unlike a \def parameter, this node writes no hash.
                   return makeNewCommandArgExp(n.arena, {1, 1}, {1, 2}, 2);
                 },
                 U"2"},
        TextCase{"new_environment_without_default",
                 [](Nodes& n) {
                   // The environment name is a text, not a command node, so it has no backslash.
                   // The opening and closing bodies get a pair of braces each, even when empty.
                   return makeNewEnvironment(n.arena, {1, 1}, {1, 2}, n.t(U"e"), 0, OptionalText(),
                                             n.list({n.token(U"<")}), n.list({n.token(U">")}), n.t(U" "));
                 },
                 U" \\newenvironment{e}[0]{<}{>}"},
        TextCase{"new_environment_with_default",
                 [](Nodes& n) {
                   return makeNewEnvironment(n.arena, {1, 1}, {1, 2}, n.t(U"e"), 1, OptionalText::just(n.t(U"x")), {},
                                             {}, Text());
                 },
                 U"\\newenvironment{e}[1][x]{}{}"},
        TextCase{"root_joins_its_contents",
                 [](Nodes& n) {
                   // The space in "a b" is the blank of the second token; the root puts no
                   // separator between its contents.
                   return makeRoot(n.arena, {1, 1}, {1, 2}, n.list({n.token(U"a"), n.token(U"b", U" ")}));
                 },
                 U"a b"},
        TextCase{"empty_root",
                 [](Nodes& n) {
                   return makeRoot(n.arena, {1, 1}, {1, 2}, NodeList());
                 },
                 U""},
        TextCase{"empty_braces_keep_blank_and_delimiters", [](Nodes& n) { return n.braces({}, U" ", U" }"); }, U" { }"},
        TextCase{
            "math_and_group",
            [](Nodes& n) {
              const Tex* math =
                  texMath(n.arena, {1, 1}, {1, 2}, n.t(U"\\("), n.t(U"\\)"), n.list({n.token(U"x")}), n.t(U" "));
              // The math node's blank follows "\begin{a}", since each nested node writes its own
              // blank just before itself.
              return texGroup(n.arena, {1, 1}, {1, 2}, n.t(U"\\begin{a}"), n.t(U"\\end{a}"), n.list({math}), Text());
            },
            U"\\begin{a} \\(x\\)\\end{a}"},
        TextCase{"empty_node_text_alone", [](Nodes& n) { return makeEmpty(n.arena, n.t(U"\\x ")); }, U"\\x "},
        TextCase{"registry_gives_its_value",
                 [](Nodes& n) {
                   // Only the blank and the value are written; the register's name \r and its type
                   // text dimen do not appear.
                   return makeRegistry(n.arena, {1, 1}, {1, 2}, n.command(U"\\r"), n.t(U"dimen"),
                                       makeEmpty(n.arena, n.t(U"1pt")), n.t(U" "));
                 },
                 U" 1pt"},
        TextCase{"characters_beyond_latin1", [](Nodes& n) { return n.token(U"\u2014", U"\u00a0"); }, U"\u00a0\u2014"}),
    test::caseName);

TEST(TexListAsTxt, JoinsTheTextsInOrder) {
  Nodes n;
  EXPECT_EQ(texListAsTxt(NodeList()), U"");
  const std::vector<const Tex*> nodes = {n.token(U"a"), n.textNode(TexKind::Par, U"\\par", U"\n\n"), n.token(U"T"),
                                         n.command(U"\\x", {}, U" ")};
  // The paragraph adds just "\n\n" between a and T, and the space before \x is that command's own
  // blank.
  EXPECT_EQ(texListAsTxt(nodes), U"a\n\nT \\x");
}

}  // namespace
}  // namespace morvane::macros
