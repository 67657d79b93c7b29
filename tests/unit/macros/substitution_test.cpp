#include "macros/substitution.hpp"

#include <gtest/gtest.h>

#include "generated_text.hpp"
#include "macro_fixture.hpp"

namespace morvane::macros {
namespace {

using test::bodyOf;

struct Fixture {
  Arena arena;
  Env env{arena};
  /// The expansion of `body` with the \newcommand arguments `args` (one item each).
  std::string newCommand(std::string_view body, std::string_view args, std::uint64_t padding = 0) {
    MacroArguments arguments;
    for (const Tex* node : bodyOf(env, args)) arguments.nodes.push_back(node);
    arguments.padding = padding;
    ExpansionBuilder out(arena);
    for (const Tex* node : bodyOf(env, body)) substituteArguments(arguments, *node, out);
    return test::expansionText(out.finish());
  }
  /// The expansion of `body` with one \def argument list per element of `lists`.
  std::string def(std::string_view body, std::initializer_list<std::string_view> lists) {
    ArgumentLists arguments;
    for (std::string_view list : lists) {
      const NodeList nodes = bodyOf(env, list);
      arguments.emplace_back(nodes.begin(), nodes.end());
    }
    ExpansionBuilder out(arena);
    for (const Tex* node : bodyOf(env, body)) substituteDelimitedArguments(arguments, *node, out);
    return test::expansionText(out.finish());
  }
};

struct SubstitutionCase {
  const char* name;
  const char* body;
  const char* arguments;  // definition text: each item is one argument
  std::string expansion;  // "<stop>" for a trap
};
void PrintTo(const SubstitutionCase& c, std::ostream* os) { *os << c.name; }
class SubstituteArguments : public testing::TestWithParam<SubstitutionCase> {};

TEST_P(SubstituteArguments, PutsTheArgumentsInPlace) {
  Fixture f;
  EXPECT_EQ(f.newCommand(GetParam().body, GetParam().arguments), GetParam().expansion);
}

INSTANTIATE_TEST_SUITE_P(Cases, SubstituteArguments,
                         testing::Values(SubstitutionCase{"braced_argument_loses_braces_and_blank", "#1", " {a b}",
                                                          "a b"},
                                         SubstitutionCase{"unbraced_argument_keeps_its_blank", "#1", " a", " a"},
                                         SubstitutionCase{"reference_keeps_its_blank", " #1", "a", " a"},
                                         SubstitutionCase{"references_in_order", "(#2/#1)", "ab", "(b/a)"},
                                         SubstitutionCase{"reference_inside_braces", "{#1}", "x", "{x}"},
                                         SubstitutionCase{"reference_inside_nested_braces", "{a{ #1}}", "x", "{a{ x}}"},
                                         SubstitutionCase{"reference_after_a_command", "\\x#1", "y", "\\xy"},
                                         SubstitutionCase{"double_hash_is_text", "##1", "y", "#1"},
                                         SubstitutionCase{"last_argument", "#2", "ab", "b"},
                                         SubstitutionCase{"one_past_the_last_stops", "a#3b", "ab", "a<stop>"},
                                         SubstitutionCase{"no_arguments_stop", "#1", "", "<stop>"},
                                         SubstitutionCase{"zero_stops", "x #0", "ab", "x<stop>"},
                                         SubstitutionCase{"text_after_a_stop_is_dropped", "#9 #1", "a", "<stop>"}),
                         test::caseName);

TEST(SubstituteArguments, PaddedArgumentsAreEmpty) {
  Fixture f;
  EXPECT_EQ(f.newCommand("(#1)(#3)", "a", 2), "(a)()");
  EXPECT_EQ(f.newCommand("(#3)", "a", 1), "(<stop>");
  // A huge padding is a number, not a list.
  EXPECT_EQ(f.newCommand("(#9)", "", UINT64_MAX), "()");
}

TEST(SubstituteArguments, MarkersOtherThanOneHashStop) {
  Fixture f;
  const Point p{1, 1};
  auto ref = [&](std::u32string_view marker, std::int64_t number, std::u32string_view blank) {
    return makeNewCommandArg(f.arena, p, p, number, Text::copy(marker, f.arena), Text::copy(blank, f.arena));
  };
  MacroArguments one;
  one.nodes.push_back(texToken(f.arena, p, p, Text::single(U'a', f.arena), Text()));
  auto expand = [&](const Tex* node) {
    ExpansionBuilder out(f.arena);
    substituteArguments(one, *node, out);
    return test::expansionText(out.finish());
  };
  EXPECT_EQ(expand(ref(U"##", 1, U"")), "<stop>");
  EXPECT_EQ(expand(ref(U"", 1, U" ")), " 1");  // an empty marker gives the node's own text
  // The marker is tested before the number: the message is the marker's.
  ExpansionBuilder out(f.arena);
  substituteArguments(one, *ref(U"##", 7, U""), out);
  const Expansion e = out.finish();
  ASSERT_EQ(e.pieces.size(), 1u);
  EXPECT_EQ(std::string(e.pieces[0].trap), "Sorry. Incremetal arguments are not implemented yet!!!");
}

TEST(SubstituteArguments, OnlyBracesAreEnteredNotFormulasOrCommandArguments) {
  Fixture f;
  const Point p{1, 1};
  const NodeList inner = bodyOf(f.env, "#1");
  const Tex* math = texMath(f.arena, p, p, Text::single(U'$', f.arena), Text::single(U'$', f.arena), inner, Text());
  const Tex* command = makeCommand(f.arena, p, p, Text::copy(U"\\x", f.arena), inner, Text());
  MacroArguments one;
  one.nodes.push_back(texToken(f.arena, p, p, Text::single(U'a', f.arena), Text()));
  for (const Tex* node : {math, command}) {
    ExpansionBuilder out(f.arena);
    substituteArguments(one, *node, out);
    EXPECT_EQ(test::expansionText(out.finish()), latin1(texAsTxt(*node)));
  }
}

TEST(SubstituteArguments, StopComesWhenReadingReachesIt) {
  Fixture f;
  MacroArguments none;
  ExpansionBuilder out(f.arena);
  for (const Tex* node : bodyOf(f.env, "ab#1")) substituteArguments(none, *node, out);
  const Expansion e = out.finish();
  Input in = Input::document(U"", f.arena).pushPieces(e.pieces, false, f.arena);
  EXPECT_EQ(in.peek(), U'a');  // the text before the reference reads
  in.advance();
  EXPECT_EQ(in.peek(), U'b');
  EXPECT_EQ(test::readToEnd(in), "Index too large. Probaly, an error in the deffinition of the macro!!!");
}

struct DelimitedCase {
  const char* name;
  const char* body;
  std::vector<std::string_view> lists;
  std::string expansion;
};
void PrintTo(const DelimitedCase& c, std::ostream* os) { *os << c.name; }
class SubstituteDelimitedArguments : public testing::TestWithParam<DelimitedCase> {};

TEST_P(SubstituteDelimitedArguments, PutsTheListsInPlace) {
  Fixture f;
  const auto& lists = GetParam().lists;
  std::string got;
  switch (lists.size()) {
    case 0:
      got = f.def(GetParam().body, {});
      break;
    case 1:
      got = f.def(GetParam().body, {lists[0]});
      break;
    default:
      got = f.def(GetParam().body, {lists[0], lists[1]});
      break;
  }
  EXPECT_EQ(got, GetParam().expansion);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SubstituteDelimitedArguments,
    testing::Values(DelimitedCase{"every_top_level_group_loses_its_braces", "#1", {"{a}b{c}"}, "abc"},
                    DelimitedCase{"nested_braces_stay", "#1", {"{{a}}"}, "{a}"},
                    DelimitedCase{"blanks_inside_stay", "[#1]", {" a {b c}"}, "[ ab c]"},
                    DelimitedCase{"two_lists", "#2-#1", {"ab", "c"}, "c-ab"},
                    DelimitedCase{"empty_list", "(#1)", {""}, "()"},
                    DelimitedCase{"past_the_lists_stops", "#1#2", {"a"}, "a<stop>"},
                    DelimitedCase{"zero_stops", "#0", {"a"}, "<stop>"}),
    test::caseName);

//=== templates ===//

/// The pieces of an expansion as "[text]" or "<stop>", so that where one
/// piece ends and the next begins is compared too.
std::string piecesOf(const Expansion& e) {
  std::string out;
  for (const InputPiece& p : e.pieces) out += p.trap ? std::string("<stop>") : "[" + latin1(p.text) + "]";
  return out;
}

/// The pieces "p0", "p1", ... put into `out`, `count` of them.
void putPieces(ExpansionBuilder& out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    out.text() += U"p";
    out.text() += static_cast<char32_t>(U'0' + i % 10);
    out.endPiece();
  }
}

std::string expectedPieces(std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += "[p" + std::to_string(i % 10) + "]";
  return out;
}

// Builders keep every piece, however many, and their texts apart: one made
// while another is still at work, and one made after another was done with
// long texts, start empty.
TEST(ExpansionBuilder, KeepsEveryPieceOfEachBuilder) {
  for (const std::size_t count : {0u, 1u, 7u, 8u, 9u, 30u}) {
    Fixture f;
    ExpansionBuilder outer(f.arena);
    outer.text() += U"o";
    {
      ExpansionBuilder inner(f.arena);
      putPieces(inner, count);
      EXPECT_EQ(piecesOf(inner.finish()), expectedPieces(count)) << count;
    }
    putPieces(outer, count);
    // The text put before the first piece begins it, or is one of its own.
    EXPECT_EQ(piecesOf(outer.finish()), count == 0 ? "[o]" : "[o" + expectedPieces(count).substr(1)) << count;
    {
      ExpansionBuilder later(f.arena);
      later.text() += std::u32string(10000, U'x');
    }
    ExpansionBuilder last(f.arena);
    last.reservePieces(count);
    putPieces(last, count);
    EXPECT_EQ(piecesOf(last.finish()), expectedPieces(count)) << count;
  }
}

constexpr std::u32string_view kCodePieces[] = {U"#1", U"#2",   U"#3",  U" #1",   U"##1", U"#0",  U"a",     U"b c", U"{",
                                               U"}",  U"{#2}", U"\\x", U"\\x#1", U" ",   U"\\#", U"\\par", U"%c\n"};
constexpr std::u32string_view kArgumentPieces[] = {U"a", U" b", U"{c d}", U"{}", U"\\y", U"{#1}", U"{{e}}"};

// A template filled with arguments gives the pieces that walking the code
// with them gives: texts, piece ends and traps, for every count of arguments
// (padded ones included) and references inside and outside groups; so it
// does with \def argument lists, and with arguments given as texts (empty
// ones included).
TEST(SubstitutionTemplate, FillsAsTheWalkOverTheCode) {
  std::size_t trapped = 0, split = 0;
  for (std::uint64_t seed = 1; seed <= 3000; ++seed) {
    test::TextGenerator gen(seed);
    const std::u32string code = gen.pieces(kCodePieces, 10);
    Fixture f;
    MacroArguments arguments;
    ArgumentLists lists;
    std::vector<TextView> texts;
    for (std::size_t i = gen.below(4); i > 0; --i) {
      const std::u32string_view piece = gen.pick<std::u32string_view>(kArgumentPieces);
      const NodeList nodes = bodyOf(f.env, latin1(piece));
      if (!nodes.empty()) arguments.nodes.push_back(nodes.begin()[0]);
      lists.emplace_back(nodes.begin(), nodes.end());
      texts.push_back(Text::copy(piece.substr(0, gen.below(piece.size() + 1)), f.arena).view());
    }
    arguments.padding = gen.below(2);
    const NodeList body = bodyOf(f.env, latin1(code));
    ExpansionBuilder out(f.arena);
    for (const Tex* node : body) substituteArguments(arguments, *node, out);
    const std::string walked = piecesOf(out.finish());
    const SubstitutionTemplate t(body, arguments.nodes.size() + arguments.padding);
    ASSERT_EQ(piecesOf(t.fill(arguments, f.arena)), walked) << seed << " " << test::shownText(code);
    trapped += walked.find("<stop>") != std::string::npos;
    split += walked.find("][") != std::string::npos;

    ExpansionBuilder delimited(f.arena);
    for (const Tex* node : body) substituteDelimitedArguments(lists, *node, delimited);
    ASSERT_EQ(piecesOf(SubstitutionTemplate(body, lists.size()).fill(lists, f.arena)), piecesOf(delimited.finish()))
        << seed << " " << test::shownText(code);
    ExpansionBuilder given(f.arena);
    for (const Tex* node : body) substituteTexts(texts, *node, given);
    ASSERT_EQ(piecesOf(SubstitutionTemplate(body, texts.size()).fill(texts, f.arena)), piecesOf(given.finish()))
        << seed << " " << test::shownText(code);
  }
  EXPECT_GT(trapped, 300u);
  EXPECT_GT(split, 300u);
}

// A macro's template is kept from its second call in one table on, for one
// count of arguments: the first call of a meaning in another table, or with
// another count, gets none; nor does a meaning in no table (version 0). What
// is filled is the body's expansion.
TEST(BodyTemplate, IsMadeAtTheSecondCallInTheSameTable) {
  Fixture f;
  const Tex* a = test::newCommandMeaning(f.env, "\\a", 1, nullptr, "<#1>");
  const Tex* b = test::newCommandMeaning(f.env, "\\b", 1, nullptr, "<#1>");
  const NodeList body = a->as<TexNewCommand>().macroBody;
  const TexState one = test::withMeaning(f.env, initialState(), a);
  const std::uint64_t v1 = one.macroState.version();
  const std::uint64_t v2 = test::withMeaning(f.env, one, b).macroState.version();
  struct Call {
    std::uint64_t version;
    const Tex* meaning;
    std::uint64_t count;
    bool kept;
  };
  const Call calls[] = {{v1, a, 1, false}, {v1, a, 1, true},  {v1, a, 1, true}, {v1, a, 2, false},
                        {v1, a, 2, true},  {v2, a, 1, false}, {v2, a, 1, true}, {v1, b, 1, false},
                        {v1, b, 1, true},  {0, a, 1, false},  {0, a, 1, false}};
  for (const Call& c : calls) {
    const SubstitutionTemplate* t = bodyTemplate(c.version, *c.meaning, body, c.count);
    ASSERT_EQ(t != nullptr, c.kept) << (c.version == v1) << " " << (c.meaning == a) << " " << c.count;
    if (t) {
      const TextView x[] = {U"x", U"y"};
      EXPECT_EQ(piecesOf(t->fill(std::span(x, c.count), f.arena)), "[<][x][>]");
    }
  }
}

}  // namespace
}  // namespace morvane::macros
