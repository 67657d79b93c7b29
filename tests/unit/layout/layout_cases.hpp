// Table cases of the layout readers: a reader run on what follows a command
// name, the node it yields (printed without positions) and the input it
// leaves; an empty tree marks a reader that fails without consuming input.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "unit/math/grammar_cases.hpp"

namespace morvane::layout::test {

using ModeReader = Reply<const Tex*> (*)(const Cursor&, Env&, Mode);
using CommandReader = Reply<const Tex*> (*)(const Cursor&, Env&, Mode, Point, Text, TextView);

struct ReaderCase {
  const char* name;
  ModeReader reader;
  std::string input;  // what follows the command name
  std::string tree;   // empty: fails without consuming input
  std::string rest;
  Mode mode = Mode::Tex;
};
inline void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

struct CommandCase {
  const char* name;
  CommandReader reader;
  std::string command;  // the name after the backslash
  std::string input;    // what follows the name
  std::string tree;     // empty: fails without consuming input
  std::string rest;
  std::string blank = "";  // the blank text read before the command
  Mode mode = Mode::Tex;
};
inline void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

inline void expectParsed(const morvane::test::Parsed& p, const std::string& tree, const std::string& rest) {
  if (tree.empty()) {
    EXPECT_FALSE(p.ok) << p.tree;
    EXPECT_FALSE(p.consumed);
    return;
  }
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(p.tree, tree);
  EXPECT_EQ(p.rest, rest);
}

inline void runCase(const ReaderCase& c) {
  auto p =
      morvane::test::parseWithGrammar(c.input, [&](const Cursor& at, Env& env) { return c.reader(at, env, c.mode); });
  expectParsed(p, c.tree, c.rest);
}

inline void runCase(const CommandCase& c) {
  const std::u32string name = morvane::test::chars(c.command);
  const std::u32string blank = morvane::test::chars(c.blank);
  auto p = morvane::test::parseWithGrammar(c.input, [&](const Cursor& at, Env& env) {
    return c.reader(at, env, c.mode, Point{1, 1}, Text::copy(blank, env.arena), name);
  });
  expectParsed(p, c.tree, c.rest);
}

/// A reader of one piece of a command's arguments, yielded as text: whether it
/// succeeds and consumes input, and on success what it yields and the input
/// it leaves.
struct PieceCase {
  const char* name;
  std::string input;
  bool ok;
  bool consumed;
  std::string value;
  std::string rest;
};
inline void PrintTo(const PieceCase& c, std::ostream* os) { *os << c.name; }

inline void runCase(Reply<Text> (*read)(const Cursor&, Env&), const PieceCase& c) {
  for (bool errorsOn : {true, false}) {
    morvane::test::Harness h(c.input, errorsOn);
    auto r = read(h.start(), h.env);
    EXPECT_EQ(r.ok, c.ok) << errorsOn;
    EXPECT_EQ(r.consumed, c.consumed) << errorsOn;
    if (!r.ok || !c.ok) continue;
    EXPECT_EQ(latin1(r.value), c.value) << errorsOn;
    EXPECT_EQ(morvane::test::Harness::rest(r.next), c.rest) << errorsOn;
  }
}

/// The printed emptyNode.
inline const std::string kEmpty = R"~(TexEmpty "")~";

}  // namespace morvane::layout::test
