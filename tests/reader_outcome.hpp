// What a reader did, as far as the rest of a parse can tell: whether it
// succeeded and consumed input, what it yielded, where it left the input and
// the state, or the fatal stop it made. A quick way of reading and the exact
// reader it stands for must leave equal outcomes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "generated_text.hpp"
#include "harness.hpp"
#include "model/show_tex.hpp"

namespace morvane::test {

struct Outcome {
  bool ok = false;
  bool consumed = false;
  std::string value;    // the printed node, positions included
  Point after{};        // where the input is left
  std::u32string rest;  // the input left
  // The state left, by the content of its tables (values without positions).
  std::uint64_t macros = 0;
  std::uint64_t environments = 0;
  std::string fatal;  // the message of a fatal stop
  bool operator==(const Outcome&) const = default;
};

inline void PrintTo(const Outcome& o, std::ostream* os) {
  if (!o.fatal.empty()) {
    *os << "fatal: " << o.fatal;
    return;
  }
  *os << (o.ok ? "ok" : "failed") << (o.consumed ? " consumed" : "") << ' ' << o.value << " at " << o.after.line << ':'
      << o.after.column << " before " << shownText(o.rest) << " state " << o.macros << '/' << o.environments;
}

/// The input after `at`, as characters.
inline std::u32string restOf(const Input& at) {
  std::u32string out;
  for (Input in = at; !in.atEnd(); in.advance()) out.push_back(in.peek());
  return out;
}

/// The outcome of `reply`, whose value is printed by `show` (the reader's
/// value to text); a failure records only that it consumed input or not.
template <class T, class S>
Outcome outcomeOf(const Reply<T>& reply, S&& show) {
  Outcome out;
  out.ok = reply.ok;
  out.consumed = reply.consumed;
  if (!reply.ok) return out;
  out.value = show(reply.value);
  out.after = reply.next.point();
  out.rest = restOf(reply.next.input);
  out.macros = reply.next.state.macroState.contentHash();
  out.environments = reply.next.state.environmentState.contentHash();
  return out;
}

/// The printed form of a node, positions included ("null" for none).
inline std::string shownNode(const Tex* node) {
  if (node == nullptr) return "null";
  std::string out;
  showTexNode(0, *node, out);
  return out;
}

/// Runs `read()`, a reader of nodes, into its outcome; a fatal stop is one.
template <class F>
Outcome nodeOutcome(F&& read) {
  try {
    return outcomeOf(read(), shownNode);
  } catch (const Fatal& stop) {
    Outcome out;
    out.fatal = stop.what();
    return out;
  }
}

/// A harness on `document` whose input starts with `inserted` put in front
/// of it (when not empty), as a macro's expansion is: the input then spans
/// two texts.
struct SegmentedHarness : Harness {
  SegmentedHarness(std::u32string_view inserted, std::u32string_view document, bool errorsOn)
      : Harness(std::string_view(), errorsOn), inserted_(inserted) {
    text = document;
  }
  Cursor start() {
    Cursor at = Harness::start();
    if (!inserted_.empty()) at.input = at.input.pushFront(Text::copy(inserted_, arena).view(), false, arena);
    return at;
  }

 private:
  std::u32string inserted_;
};

/// A generated input: a text split at a place drawn too, the part before the
/// place put in front of the rest (when the draw says so).
struct GeneratedInput {
  std::uint64_t seed;
  std::u32string inserted;
  std::u32string document;
  std::string shown() const {
    return "seed " + std::to_string(seed) + ": " + shownText(inserted) + " in front of " + shownText(document);
  }
};

inline GeneratedInput generatedInput(std::uint64_t seed, std::span<const std::u32string_view> pieces,
                                     std::size_t maxPieces) {
  TextGenerator draw(seed);
  const std::u32string text = draw.pieces(pieces, maxPieces);
  const std::size_t split = draw.below(2) == 0 ? 0 : draw.below(text.size() + 1);
  return {seed, text.substr(0, split), text.substr(split)};
}

/// What one reading of a loop's reader left: its outcome, and what the
/// failure memo tells later readings (item boundaries passed, loop records).
struct LoopReading {
  Outcome outcome;
  std::uint64_t boundaries = 0;
  std::size_t loopRecords = 0;
  bool operator==(const LoopReading&) const = default;
};

inline void PrintTo(const LoopReading& r, std::ostream* os) {
  PrintTo(r.outcome, os);
  *os << " boundaries " << r.boundaries << " records " << r.loopRecords;
}

/// The outcomes of `readings` alone.
inline std::vector<Outcome> outcomesOf(const std::vector<LoopReading>& readings) {
  std::vector<Outcome> out;
  for (const LoopReading& r : readings) out.push_back(r.outcome);
  return out;
}

/// The places in `in` where readings start: the start, then right after
/// each '{', `count` places at most.
inline std::vector<std::size_t> startsAfterBraces(const GeneratedInput& in, std::size_t count) {
  std::vector<std::size_t> starts{0};
  const std::u32string text = in.inserted + in.document;
  for (std::size_t i = 0; i < text.size() && starts.size() < count; ++i)
    if (text[i] == U'{') starts.push_back(i + 1);
  return starts;
}

}  // namespace morvane::test
