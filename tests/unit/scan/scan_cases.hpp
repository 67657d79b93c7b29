// Shared pieces of the scanner tests: a table row for readers whose value is a
// text (the suite `TextReader` is defined in text_readers_test.cpp; other files
// instantiate it with their own rows), and the check of a text node's fields.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "harness.hpp"

namespace morvane::scan {

using TextReaderFn = Reply<Text> (*)(const Cursor&, Env&);

struct TextReaderCase {
  const char* name;
  TextReaderFn read;
  std::string input;
  bool ok;
  bool consumed;
  std::string text;  // on success
  std::string rest;  // on success
};
inline void PrintTo(const TextReaderCase& c, std::ostream* os) { *os << c.name; }

class TextReader : public testing::TestWithParam<TextReaderCase> {};

/// Checks a text node read from line 1, column 1.
inline void expectTextNode(const Tex* node, TexKind kind, const std::string& text, const std::string& blankBefore,
                           Point stop) {
  ASSERT_EQ(node->kind, kind);
  const auto& n = node->as<TexTextNode>();
  EXPECT_EQ(latin1(n.texText), text);
  EXPECT_EQ(latin1(n.blankBefore), blankBefore);
  EXPECT_EQ(n.texStart, (Point{1, 1}));
  EXPECT_EQ(n.texStop, stop);
}

}  // namespace morvane::scan
