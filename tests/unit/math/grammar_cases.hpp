// The grammar of formulas and environments for the unit tests of the modules
// that read them: the parser's own entries and the doors of math/ and
// environments/. The command dispatch is left out, so a control sequence that
// no door reads falls to the later element alternatives: its backslash and
// the letters of its name become single elements.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "environments/install.hpp"
#include "math/install.hpp"
#include "parse_case.hpp"
#include "parser/element.hpp"
#include "parser/groups.hpp"

namespace morvane::test {

inline const Grammar& formulaGrammar() {
  static const Grammar grammar = [] {
    Grammar g;
    g.parseExpr = &parser::parseExpr;
    g.parseGroupArg = &parser::parseGroupArg;
    environments::install(g);
    math::install(g);
    return g;
  }();
  return grammar;
}

/// parseBoth with the grammar of formulas and environments.
template <class F>
Parsed parseWithGrammar(std::string_view input, F&& reader) {
  return parseBoth(input, [&](const Cursor& at, Env& env) {
    env.grammar = &formulaGrammar();
    return reader(at, env);
  });
}

/// One element of running text, read by the element parser.
inline Parsed texElement(std::string_view input) {
  return parseWithGrammar(input, [](const Cursor& at, Env& env) { return parser::texExpr(at, env); });
}
/// One element of formula content.
inline Parsed mathElement(std::string_view input) {
  return parseWithGrammar(input, [](const Cursor& at, Env& env) { return parser::mathExpr(at, env); });
}

/// One element of running text and what it leaves of the input.
struct ElementCase {
  const char* name;
  std::string input;
  std::string tree;  // the element, printed without positions
  std::string rest;
};
inline void PrintTo(const ElementCase& c, std::ostream* os) { *os << c.name; }

/// Reads the case's input as one element of running text.
inline void expectTexElement(const ElementCase& c) {
  auto p = texElement(c.input);
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(p.tree, c.tree);
  EXPECT_EQ(p.rest, c.rest);
}

}  // namespace morvane::test
