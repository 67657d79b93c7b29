// Runs a node reader in both error modes and shows what it read.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "harness.hpp"
#include "model/show_tex.hpp"

namespace morvane::test {

struct Parsed {
  bool ok = false;
  bool consumed = false;
  std::string tree;   // the printed form of the node, without positions
  std::string full;   // the printed form with positions
  std::string rest;   // the input left after a success
  std::string error;  // the written error of a failure
};

/// The printed form with every "(Start l c) " and "(Stop l c) " removed.
inline std::string withoutPositions(const std::string& printed) {
  std::string out;
  for (std::size_t i = 0; i < printed.size();) {
    if (printed.compare(i, 7, "(Start ") == 0 || printed.compare(i, 6, "(Stop ") == 0) {
      i = printed.find(')', i) + 1;
      if (i < printed.size() && printed[i] == ' ') ++i;
      continue;
    }
    // Texts are copied whole, so that a quoted "(Start " stays.
    if (printed[i] == '"') {
      std::size_t j = i + 1;
      while (j < printed.size() && printed[j] != '"') j += printed[j] == '\\' ? 2 : 1;
      out.append(printed, i, j + 1 - i);
      i = j + 1;
      continue;
    }
    out.push_back(printed[i++]);
  }
  return out;
}

template <class F>
Parsed parseOnce(std::string_view input, bool errorsOn, F&& reader) {
  Harness h(input, errorsOn);
  auto r = reader(h.start(), h.env);
  Parsed p;
  p.ok = r.ok;
  p.consumed = r.consumed;
  if (r.ok) {
    showTexNode(0, *r.value, p.full);
    p.tree = withoutPositions(p.full);
    p.rest = Harness::rest(r.next);
  } else if (errorsOn) {
    p.error = h.shown(r.error);
  }
  return p;
}

/// Parses with errors recorded and without; the outcomes must agree.
template <class F>
Parsed parseBoth(std::string_view input, F&& reader) {
  Parsed exact = parseOnce(input, true, reader);
  Parsed fast = parseOnce(input, false, reader);
  EXPECT_EQ(exact.ok, fast.ok) << input;
  EXPECT_EQ(exact.consumed, fast.consumed) << input;
  EXPECT_EQ(exact.full, fast.full) << input;
  EXPECT_EQ(exact.rest, fast.rest) << input;
  return exact;
}

}  // namespace morvane::test
