/*
 * Checks the ordering, equality, meaning hash, min and max of nodes and positions, and that rnf
 * leaves fields unread. Tables of named pairs fix which field decides first, and each pair is run
 * through compare and the operators in one parameterized body. Pools of nodes are then compared
 * all against all, to test laws that no single pair can show: transitivity, agreement of order
 * with equality, and equal hashes for equal meanings. Nodes are built in an arena owned by a local
 * builder, so they last as long as the test body that made them.
 */
#include "model/compare.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "harness.hpp"
#include "model/command_names.hpp"
#include "model/name_index.hpp"
#include "model/show_tex.hpp"
#include "unit/model/node_builder.hpp"

namespace morvane {
namespace {

using Ord = std::strong_ordering;

// Renders a node as text for failure messages, since a bare reference would tell the reader
// nothing about which nodes disagreed.
std::string shown(const Tex& node) {
  std::string out;
  showTexNode(kTopLevel, node, out);
  return out;
}

// Builds nodes with fixed default positions, so two nodes from the same helper differ only in the
// arguments a case passes. That keeps a case about one field from being decided by an earlier one.
struct Nodes : test::NodeBuilder {
  const Tex* token(std::u32string_view text, Point start = {1, 1}, std::u32string_view blank = U"") {
    // The end stays at {1, 2} even when a case moves the start, so only the start can tell such
    // tokens apart by position.
    return texToken(arena, start, {1, 2}, t(text), t(blank));
  }
  const Tex* command(std::u32string_view name, NodeList args = {}) {
    return makeCommand(arena, {1, 1}, {1, 3}, t(name), args, Text());
  }
  const Tex* newCommand(const Tex* name, std::int64_t count, OptionalText def, NodeList body = {}) {
    return makeNewCommand(arena, {1, 1}, {1, 9}, name, count, def, body, Text());
  }
  const Tex* braces(NodeList contents) { return texBraces(arena, {1, 1}, {1, 9}, t(U"{"), t(U"}"), contents, Text()); }
};

// A pair of nodes and how the first orders against the second.
struct OrderCase {
  const char* name;
  // Functions rather than nodes, because the table of cases is made when the tests are registered,
  // before a builder exists. Each test calls them with its own Nodes, whose arena then holds both
  // sides. The lambdas must therefore capture nothing.
  const Tex* (*first)(Nodes&);
  const Tex* (*second)(Nodes&);
  Ord expected;
};
// GoogleTest finds this overload when it prints a parameter, and shows the case name instead of
// the raw bytes of the struct.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }
class OrderNodes : public testing::TestWithParam<OrderCase> {};

TEST_P(OrderNodes, ComparesKindThenFieldsInOrder) {
  Nodes n;
  const Tex& a = *GetParam().first(n);
  const Tex& b = *GetParam().second(n);
  const Ord expected = GetParam().expected;
  SCOPED_TRACE(shown(a) + "  vs  " + shown(b));
  EXPECT_EQ(compare(a, b), expected);
  // Comparing 0 with an ordering turns it round: if a is less than b, `0 <=> less` is greater,
  // which is what the swapped call has to give.
  EXPECT_EQ(compare(b, a), 0 <=> (a <=> b));
  // The operators are checked one by one against the same expected value, so one that disagrees
  // with compare fails on its own line.
  EXPECT_EQ(a == b, expected == Ord::equal);
  EXPECT_EQ(a != b, expected != Ord::equal);
  EXPECT_EQ(a < b, expected == Ord::less);
  EXPECT_EQ(a <= b, expected != Ord::greater);
  EXPECT_EQ(a > b, expected == Ord::greater);
  EXPECT_EQ(a >= b, expected != Ord::less);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, OrderNodes,
    testing::Values(
        OrderCase{"earlier_start_first",
                  [](Nodes& n) {
                    return n.token(U"x", {1, 1});
                  },
                  [](Nodes& n) {
                    return n.token(U"x", {1, 2});
                  },
                  Ord::less},
        OrderCase{"start_decides_before_text",
                  [](Nodes& n) {
                    // The texts alone would give the opposite answer, as "z" comes after "a"; the
                    // start at column 1 against column 2 has to win.
                    return n.token(U"z", {1, 1});
                  },
                  [](Nodes& n) {
                    return n.token(U"a", {1, 2});
                  },
                  Ord::less},
        OrderCase{"only_blank_differs",
                  [](Nodes& n) {
                    // Kind, positions and text are equal here, so the comparison runs on to the
                    // trailing blank, where " " comes after the empty text.
                    return n.token(U"x", {1, 1}, U" ");
                  },
                  [](Nodes& n) {
                    return n.token(U"x", {1, 1}, U"");
                  },
                  Ord::greater},
        OrderCase{"distinct_but_equal",
                  [](Nodes& n) {
                    // Two separate allocations with equal fields: equality goes by content, not by
                    // address.
                    return n.token(U"x", {2, 3}, U"\n");
                  },
                  [](Nodes& n) {
                    return n.token(U"x", {2, 3}, U"\n");
                  },
                  Ord::equal},
        OrderCase{"verbatim_before_alltt",
                  [](Nodes& n) {
                    return texVerbatim(n.arena, {1, 1}, {1, 2}, n.t(U"v"), Text());
                  },
                  [](Nodes& n) {
                    return texVerbatimAllTT(n.arena, {1, 1}, {1, 2}, n.t(U"v"), Text());
                  },
                  Ord::less},
        OrderCase{"braces_before_math", [](Nodes& n) { return n.braces({}); },
                  [](Nodes& n) {
                    return texMath(n.arena, {1, 1}, {1, 9}, n.t(U"{"), n.t(U"}"), NodeList(), Text());
                  },
                  Ord::less},
        OrderCase{"empty_after_group", [](Nodes&) { return emptyNode(); },
                  [](Nodes& n) {
                    return texGroup(n.arena, {9, 9}, {9, 9}, n.t(U"z"), n.t(U"z"), n.list({n.token(U"z")}), n.t(U"z"));
                  },
                  Ord::greater},
        OrderCase{"empty_before_registry", [](Nodes&) { return emptyNode(); },
                  [](Nodes& n) {
                    return makeRegistry(n.arena, {0, 0}, {0, 0}, n.command(U"\\a"), Text(), emptyNode(), Text());
                  },
                  Ord::less},
        OrderCase{"comment_before_everything",
                  [](Nodes& n) {
                    return texComment(n.arena, {9, 9}, {9, 9}, n.t(U"%z"), Text());
                  },
                  [](Nodes& n) { return n.command(U"\\a"); }, Ord::less},
        OrderCase{"empty_text_first", [](Nodes& n) { return n.token(U""); },
                  [](Nodes& n) { return n.token(std::u32string_view(U"\0", 1)); }, Ord::less},
        OrderCase{"prefix_text_first", [](Nodes& n) { return n.token(U"ab"); },
                  [](Nodes& n) { return n.token(U"abc"); }, Ord::less},
        OrderCase{"upper_z_before_lower_a", [](Nodes& n) { return n.token(U"Z"); },
                  [](Nodes& n) { return n.token(U"a"); }, Ord::less},
        OrderCase{"code_233_after_122", [](Nodes& n) { return n.token(U"\u00e9"); },
                  [](Nodes& n) { return n.token(U"z"); }, Ord::greater},
        OrderCase{"codes_above_latin1_unsigned", [](Nodes& n) { return n.token(U"\U0010FFFF"); },
                  [](Nodes& n) { return n.token(U"\u00ff"); }, Ord::greater},
        OrderCase{"count_2_before_10", [](Nodes& n) { return n.newCommand(n.command(U"\\a"), 2, OptionalText()); },
                  [](Nodes& n) { return n.newCommand(n.command(U"\\a"), 10, OptionalText()); }, Ord::less},
        OrderCase{"negative_count_before_zero",
                  [](Nodes& n) { return n.newCommand(n.command(U"\\a"), -1, OptionalText()); },
                  [](Nodes& n) { return n.newCommand(n.command(U"\\a"), 0, OptionalText()); }, Ord::less},
        OrderCase{"two_absent_defaults", [](Nodes& n) { return n.newCommand(n.command(U"\\a"), 1, OptionalText()); },
                  [](Nodes& n) { return n.newCommand(n.command(U"\\a"), 1, OptionalText()); }, Ord::equal},
        OrderCase{"absent_before_empty_default",
                  [](Nodes& n) { return n.newCommand(n.command(U"\\a"), 1, OptionalText()); },
                  [](Nodes& n) { return n.newCommand(n.command(U"\\a"), 1, OptionalText::just(Text())); }, Ord::less},
        OrderCase{"empty_default_before_text",
                  [](Nodes& n) { return n.newCommand(n.command(U"\\a"), 1, OptionalText::just(Text())); },
                  [](Nodes& n) { return n.newCommand(n.command(U"\\a"), 1, OptionalText::just(n.t(U"x"))); },
                  Ord::less},
        OrderCase{"macro_name_decides_before_count",
                  [](Nodes& n) { return n.newCommand(n.command(U"\\b"), 0, OptionalText()); },
                  [](Nodes& n) { return n.newCommand(n.command(U"\\a"), 9, OptionalText::just(Text())); },
                  Ord::greater},
        OrderCase{"empty_list_first", [](Nodes& n) { return n.braces({}); },
                  [](Nodes& n) { return n.braces(n.list({emptyNode()})); }, Ord::less},
        OrderCase{"prefix_list_first", [](Nodes& n) { return n.braces(n.list({n.token(U"a")})); },
                  [](Nodes& n) {
                    // Both lists agree on their first element, so the one that ends there comes
                    // first, as with the texts "ab" and "abc".
                    return n.braces(n.list({n.token(U"a"), n.token(U"a")}));
                  },
                  Ord::less},
        OrderCase{"first_unequal_element_decides",
                  [](Nodes& n) {
                    // The first elements, "a" and "b", settle it as less; the second ones, "z" and
                    // "a", would say greater and must not be reached.
                    return n.braces(n.list({n.token(U"a"), n.token(U"z")}));
                  },
                  [](Nodes& n) {
                    return n.braces(n.list({n.token(U"b"), n.token(U"a")}));
                  },
                  Ord::less},
        OrderCase{
            "contents_decide_before_blank",
            [](Nodes& n) {
              // The contents give greater, "b" against "a", while the blanks would give less,
              // empty against a newline. Swapping the two fields in the comparison would turn this
              // result round.
              return texBraces(n.arena, {1, 1}, {1, 9}, n.t(U"{"), n.t(U"}"), n.list({n.token(U"b")}), Text());
            },
            [](Nodes& n) {
              return texBraces(n.arena, {1, 1}, {1, 9}, n.t(U"{"), n.t(U"}"), n.list({n.token(U"a")}), n.t(U"\n"));
            },
            Ord::greater},
        OrderCase{"deep_difference",
                  [](Nodes& n) {
                    // The only difference is a token four levels down, inside a command in braces
                    // under a root, so the comparison has to descend through each list to find it.
                    return makeRoot(n.arena, {1, 1}, {1, 9},
                                    n.list({n.braces(n.list({n.command(U"\\a", n.list({n.token(U"x")}))}))}));
                  },
                  [](Nodes& n) {
                    return makeRoot(n.arena, {1, 1}, {1, 9},
                                    n.list({n.braces(n.list({n.command(U"\\a", n.list({n.token(U"y")}))}))}));
                  },
                  Ord::less},
        OrderCase{"def_parameter_text_before_body",
                  [](Nodes& n) {
                    // Parameter 2 against parameter 1 gives greater, although the empty body would
                    // order before the body with a token.
                    return makeDef(n.arena, {1, 1}, {1, 9}, n.command(U"\\a"),
                                   n.list({makeDefArgExp(n.arena, {1, 1}, {1, 3}, 2)}), NodeList(), Text());
                  },
                  [](Nodes& n) {
                    return makeDef(n.arena, {1, 1}, {1, 9}, n.command(U"\\a"),
                                   n.list({makeDefArgExp(n.arena, {1, 1}, {1, 3}, 1)}), n.list({n.token(U"x")}),
                                   Text());
                  },
                  Ord::greater},
        OrderCase{"registry_name_before_kind",
                  [](Nodes& n) {
                    // By name the first is less, "\a" against "\b"; by the text that follows it
                    // would be greater, "skip" against "count".
                    return makeRegistry(n.arena, {0, 0}, {0, 0}, n.command(U"\\a"), n.t(U"skip"), emptyNode(), Text());
                  },
                  [](Nodes& n) {
                    return makeRegistry(n.arena, {0, 0}, {0, 0}, n.command(U"\\b"), n.t(U"count"), emptyNode(), Text());
                  },
                  Ord::less},
        OrderCase{"environment_end_code",
                  [](Nodes& n) {
                    // Everything before the end code is equal on both sides, the empty begin code
                    // included, so leaving the last list out of the comparison would make these
                    // two equal.
                    return makeNewEnvironment(n.arena, {1, 1}, {1, 9}, n.t(U"e"), 0, OptionalText(), NodeList(),
                                              n.list({n.token(U"b")}), Text());
                  },
                  [](Nodes& n) {
                    return makeNewEnvironment(n.arena, {1, 1}, {1, 9}, n.t(U"e"), 0, OptionalText(), NodeList(),
                                              n.list({n.token(U"a")}), Text());
                  },
                  Ord::greater}),
    test::caseName);

TEST(OrderNodes, IsATotalOrderThatAgreesWithEquality) {
  Nodes n;
  // Shared on purpose: some pool entries hold this very node and others an equal copy, so a
  // shortcut by address and a comparison by content have to agree.
  const Tex* x = n.token(U"x");
  std::vector<const Tex*> pool = {
      x,
      n.token(U"x"),
      n.token(U"x", {1, 1}, U" "),
      n.token(U"y"),
      emptyNode(),
      emptyNodeZero(),
      n.command(U"\\a"),
      n.command(U"\\a", n.list({x})),
      n.command(U"\\a", n.list({x, x})),
      n.braces({}),
      n.braces(n.list({x})),
      n.braces(n.list({n.token(U"x")})),
      texPar(n.arena, {1, 1}, {3, 1}, n.t(U"\\par"), n.t(U"\n\n")),
      makeDefArgExp(n.arena, {1, 1}, {1, 3}, 0),
      makeDefArg(n.arena, {1, 1}, {1, 3}, n.t(U"#")),
      makeNewCommandArgExp(n.arena, {1, 1}, {1, 3}, 0),
      makeRoot(n.arena, {1, 1}, {1, 2}, n.list({x})),
      n.newCommand(n.command(U"\\a"), 1, OptionalText()),
      n.newCommand(n.command(U"\\a"), 1, OptionalText()),
  };
  for (const Tex* a : pool) {
    for (const Tex* b : pool) {
      EXPECT_EQ(*a == *b, compare(*a, *b) == 0) << shown(*a) << " vs " << shown(*b);
      // Also covers a node against itself, where the result must be its own reverse and so can
      // only be equal.
      EXPECT_EQ(compare(*a, *b), 0 <=> compare(*b, *a));
      for (const Tex* c : pool) {
        // Transitivity needs triples: the 19 nodes make 6859 of them, and those whose first two
        // comparisons hold must satisfy the third.
        if (*a <= *b && *b <= *c) {
          EXPECT_TRUE(*a <= *c);
        }
      }
    }
  }
}

TEST(OrderNodes, CommandNamesWithLetPrefixesCompareAndHashAsWrittenOut) {
  // Names kept as a count of "LET" prefixes and the rest, among the same
  // names written out: equality, order and the meaning hash are those of the
  // written texts.
  Nodes n;
  // The rest keeps its own backslash, and the prefixes go in after it: a count of 2 with "\a"
  // stands for "\LETLETa".
  const auto prefixed = [&](std::uint32_t count, std::u32string_view rest) {
    return makeLetPrefixedCommand(n.arena, {1, 1}, {1, 3}, count, n.t(rest), Text());
  };
  // Besides matching pairs, the pool has names at the edges of the prefix: "\LE" stops inside one,
  // "\LET" is a prefix with nothing after it, and a count of 1 with "\" is that same name in its
  // other form.
  const std::vector<const Tex*> pool = {
      n.command(U"\\a"),        n.command(U"\\LETa"),   n.command(U"\\LETLETa"), n.command(U"\\LETb"),
      n.command(U"\\LET"),      n.command(U"\\LETLET"), n.command(U"\\LE"),      n.command(U"\\LETLETLETa"),
      n.command(U"\\LETLETaa"), prefixed(1, U"\\a"),    prefixed(2, U"\\a"),     prefixed(1, U"\\b"),
      prefixed(1, U"\\"),       prefixed(2, U"\\"),     prefixed(3, U"\\a"),     prefixed(1, U"\\aa"),
      prefixed(2, U"\\aa"),
  };
  for (const Tex* a : pool) {
    for (const Tex* b : pool) {
      // The written-out texts serve as the expected answer. This works because the pool nodes
      // share positions, arguments and blank, which leaves the name as the only thing that can
      // decide.
      const std::u32string x = writtenName(a->as<TexCommand>());
      const std::u32string y = writtenName(b->as<TexCommand>());
      EXPECT_EQ(*a == *b, x == y) << shown(*a) << " vs " << shown(*b);
      EXPECT_EQ(compare(*a, *b), x <=> y) << shown(*a) << " vs " << shown(*b);
      // Only equal names are held to equal hashes; nothing is claimed here about the hashes of
      // different names.
      if (x == y) {
        EXPECT_EQ(meaningHash(*a), meaningHash(*b)) << shown(*a);
      }
    }
  }
  EXPECT_EQ(shown(*prefixed(2, U"\\a")), shown(*n.command(U"\\LETLETa")));
}

TEST(MeaningHash, EqualMeaningsHashAlikeAndTheseOthersApart) {
  // Nodes that differ only in their positions or in whether their name has a
  // record hash alike; every other field told apart on this table hashes
  // apart (one character, a length, a text moved to a neighbouring field).
  Nodes n;
  CommandNames names;
  const auto recorded = [&](std::u32string_view name, std::u32string_view blank = U"") {
    // The positions differ from those used by n.command, so a hash that took them in would
    // separate two nodes with the same meaning.
    return makeReadCommand(n.arena, {2, 5}, {2, 9}, *names.find(name, hashName(name)), n.t(blank), true);
  };
  const auto group = [&](std::u32string_view open, std::u32string_view close, NodeList contents,
                         std::u32string_view blank = U"") {
    return texBraces(n.arena, {1, 1}, {1, 9}, n.t(open), n.t(close), contents, n.t(blank));
  };
  const Tex* x = n.token(U"x");
  const Tex* y = n.token(U"y");
  // Several rows move one piece between neighbouring fields. An "x" is the content of one group
  // and part of the closing text of another, and a space is either in front of the closing brace
  // or in the trailing blank. A hash that merely ran the characters together could confuse them.
  const std::vector<const Tex*> pool = {
      n.command(U"\\abc"),
      recorded(U"\\abc"),
      recorded(U"\\abd"),
      recorded(U"\\abc", U" "),
      n.command(U"\\abc", n.list({x})),
      n.command(U"\\LETa"),
      recorded(U"\\LETa"),
      makeLetPrefixedCommand(n.arena, {1, 1}, {1, 3}, 1, n.t(U"\\a"), Text()),
      n.token(U"x", {3, 4}),
      x,
      y,
      n.token(U"x", {1, 1}, U" "),
      n.token(U"xy"),
      texSymbol(n.arena, {1, 1}, {1, 2}, n.t(U"x"), Text()),
      group(U"{", U"}", n.list({x})),
      group(U"{", U"}", n.list({y})),
      group(U"{", U"}", n.list({x, y})),
      group(U"{", U" }", n.list({x})),
      group(U"", U"}", n.list({x})),
      group(U"{", U"}", n.list({x}), U" "),
      group(U"{", U"}x", n.list({})),
      n.braces(n.list({x})),
      n.newCommand(recorded(U"\\abc"), 1, OptionalText(), n.list({x})),
      n.newCommand(n.command(U"\\abc"), 1, OptionalText(), n.list({x})),
      n.newCommand(n.command(U"\\abc"), 2, OptionalText(), n.list({x})),
      n.newCommand(n.command(U"\\abc"), 1, OptionalText(), n.list({y})),
  };
  for (const Tex* a : pool) {
    for (const Tex* b : pool) {
      // sameMeaning decides which half applies. Equal hashes for equal meanings is a rule, but
      // different hashes for the rest is a property of these rows only: a hash of fixed size must
      // collide somewhere, so a newly added row could fail here without breaking the rule.
      if (sameMeaning(*a, *b))
        EXPECT_EQ(meaningHash(*a), meaningHash(*b)) << shown(*a) << " vs " << shown(*b);
      else
        EXPECT_NE(meaningHash(*a), meaningHash(*b)) << shown(*a) << " vs " << shown(*b);
    }
  }
}

TEST(OrderNodes, MaxReturnsTheSecondOfEqualsAndMinTheFirst) {
  Nodes n;
  const Tex& a = *n.token(U"x");
  const Tex& b = *n.token(U"x");
  const Tex& greater = *n.token(U"y");
  // Addresses are compared because a and b are equal in value. This differs from std::max, which
  // returns the first of two equals, so replacing max by it would fail here.
  EXPECT_EQ(&max(a, b), &b);
  EXPECT_EQ(&min(a, b), &a);
  EXPECT_EQ(&max(greater, a), &greater);
  EXPECT_EQ(&max(a, greater), &greater);
  EXPECT_EQ(&min(greater, a), &a);
  EXPECT_EQ(&min(a, greater), &a);

  // The stop has the smaller numbers and is still the greater, since a start orders before any
  // stop whatever the lines are.
  const Pos p = Start(1, 1), q = Start(1, 1), r = Stop(0, 0);
  EXPECT_EQ(&max(p, q), &q);
  EXPECT_EQ(&min(p, q), &p);
  EXPECT_EQ(&max(r, p), &r);
  EXPECT_EQ(&min(r, p), &p);
}

struct PosOrderCase {
  const char* name;
  Pos a, b;
  Ord expected;
};
void PrintTo(const PosOrderCase& c, std::ostream* os) { *os << c.name; }
class OrderPositions : public testing::TestWithParam<PosOrderCase> {};

TEST_P(OrderPositions, StartsBeforeStopsThenLineThenColumn) {
  const auto& [name, a, b, expected] = GetParam();
  EXPECT_EQ(compare(a, b), expected);
  // Swapping the arguments must reverse the answer, and equal must stay equal.
  EXPECT_EQ(compare(b, a), 0 <=> expected);
  EXPECT_EQ(a == b, expected == Ord::equal);
  EXPECT_EQ(a != b, expected != Ord::equal);
  EXPECT_EQ(a < b, expected == Ord::less);
  EXPECT_EQ(a >= b, expected != Ord::less);
}

// Each row isolates one step of the order. Start(100, 1) precedes Stop(1, 1) by kind, Start(2, 9)
// precedes Start(3, 1) by line despite its larger column, and Start(-1, 0) precedes Start(0, 0)
// only if lines compare as signed numbers.
INSTANTIATE_TEST_SUITE_P(Pairs, OrderPositions,
                         testing::Values(PosOrderCase{"start_line_100_before_stop_line_1", Start(100, 1), Stop(1, 1),
                                                      Ord::less},
                                         PosOrderCase{"same_numbers_other_kind", Stop(4, 4), Start(4, 4), Ord::greater},
                                         PosOrderCase{"line_before_column", Start(2, 9), Start(3, 1), Ord::less},
                                         PosOrderCase{"column_on_equal_lines", Stop(2, 5), Stop(2, 1), Ord::greater},
                                         PosOrderCase{"signed_lines", Start(-1, 0), Start(0, 0), Ord::less},
                                         PosOrderCase{"equal", Stop(7, 8), Stop(7, 8), Ord::equal}),
                         test::caseName);

TEST(Rnf, LooksAtNoField) {
  // Fields that would fault if they were read: rnf must only see the kind.
  const TexCommand command{{TexKind::Command}, {}, {}, false, 0, Text(), NodeList(nullptr, 3), Text()};
  const TexNewCommand newCommand{{TexKind::NewCommand}, {}, {}, nullptr, 0, {}, NodeList(nullptr, 5), Text()};
  // There is nothing to expect from these calls: the test passes by returning from them, and a
  // read through one of the null pointers would most likely end the run.
  rnf(command);
  rnf(newCommand);
  rnf(Stop(-1, -1));
  rnf(initialState());
}

}  // namespace
}  // namespace morvane
