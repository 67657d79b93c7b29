// Shared pieces of the value-reader tests: a table row for readers whose value
// is a text, and a runner that reads with errors recorded and without, checks
// that both modes agree, and reports what was read.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "harness.hpp"

namespace morvane::registers {

struct ValueCase {
  const char* name;
  std::string input;
  bool ok;
  bool consumed;
  std::string text;     // on success
  std::string rest;     // on success: the input left
  std::string error{};  // on failure, when not empty: the written error
};
inline void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

struct Outcome {
  bool ok = false;
  bool consumed = false;
  std::string text;
  std::string rest;
  Point point;
  std::string error;
};

inline std::string shownValue(const Text& t) { return latin1(t); }
inline std::string shownValue(TextView t) { return latin1(t); }
inline std::string shownValue(char32_t c) { return latin1(TextView(&c, 1)); }
inline std::string shownValue(Unit) { return {}; }

template <class F>
Outcome readOnce(std::string_view input, bool errorsOn, F&& reader) {
  test::Harness h(input, errorsOn);
  auto r = reader(h.start(), h.env);
  Outcome o;
  o.ok = r.ok;
  o.consumed = r.consumed;
  if (r.ok) {
    o.text = shownValue(r.value);
    o.rest = test::Harness::rest(r.next);
    o.point = r.next.point();
  } else if (errorsOn) {
    o.error = h.shown(r.error);
  }
  return o;
}

/// Reads with errors recorded and without; the outcomes must agree.
template <class F>
Outcome readBoth(std::string_view input, F&& reader) {
  Outcome exact = readOnce(input, true, reader);
  Outcome fast = readOnce(input, false, reader);
  EXPECT_EQ(exact.ok, fast.ok) << input;
  EXPECT_EQ(exact.consumed, fast.consumed) << input;
  EXPECT_EQ(exact.text, fast.text) << input;
  EXPECT_EQ(exact.rest, fast.rest) << input;
  EXPECT_EQ(exact.point, fast.point) << input;
  return exact;
}

/// Checks an outcome against a row.
inline void expectRow(const ValueCase& c, const Outcome& o) {
  EXPECT_EQ(o.ok, c.ok);
  EXPECT_EQ(o.consumed, c.consumed);
  if (c.ok && o.ok) {
    EXPECT_EQ(o.text, c.text);
    EXPECT_EQ(o.rest, c.rest);
  }
  if (!c.ok && !c.error.empty()) {
    EXPECT_EQ(o.error, c.error);
  }
}

/// The state with `name` declared as a register of `kind` (as \newdimen and the like do).
inline TexState withRegister(const TexState& state, Arena& arena, std::u32string_view name, std::u32string_view kind) {
  const Text n = Text::copy(name, arena);
  const Tex* command = makeCommand(arena, kEmptyPoint, kEmptyPoint, n, NodeList(), Text());
  return state.withMacro(
      n, makeRegistry(arena, kEmptyPoint, kEmptyPoint, command, Text::copy(kind, arena), emptyNode(), Text()), arena);
}

}  // namespace morvane::registers
