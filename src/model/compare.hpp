// Structural equality and a total order on nodes and positions.
// Nodes order first by kind number (declaration order), then field by field in
// declaration order: positions (every Start before every Stop, then line, then
// column), texts by character code, numbers as signed integers, an absent
// optional text before a present one, nested nodes and node lists recursively
// (a list that ends first comes first). The first unequal field decides.
// The conversion compares meanings without their positions (sameMeaning);
// the rest comes with the types.
#pragma once

#include <compare>
#include <cstdint>

#include "model/name_index.hpp"
#include "model/tex.hpp"
#include "model/tex_state.hpp"

namespace morvane {

/// The order of two nodes; equal exactly when the two are structurally equal.
std::strong_ordering compare(const Tex& a, const Tex& b);
/// The order of two positions.
std::strong_ordering compare(const Pos& a, const Pos& b);

/// Structural equality: same kind and every field equal.
bool operator==(const Tex& a, const Tex& b);
bool operator==(const Pos& a, const Pos& b);
/// Structural equality with every position counted as equal: two meanings
/// that differ only in where they were read behave alike.
bool sameMeaning(const Tex& a, const Tex& b);
/// A hash of a node without its positions: sameMeaning nodes hash alike.
std::uint64_t meaningHash(const Tex& node);

/// The steps meaningHash mixes a node's fields with, one number or text at a time.
struct MeaningHashSteps {
  std::uint64_t h = 0x84222325cbf29ce4ULL;

  // Each step (an xor, then a product with an odd number) maps distinct
  // values apart; finish() spreads the result over all its bits.
  constexpr void number(std::uint64_t v) { h = (h ^ v) * 0x9e3779b97f4a7c15ULL; }
  constexpr std::uint64_t finish() const {
    std::uint64_t x = h ^ (h >> 31);
    x *= 0xff51afd7ed558ccdULL;
    return x ^ (x >> 29);
  }
  // The characters two at a time: a text's length is mixed in by the caller.
  [[gnu::always_inline]] constexpr void characters(TextView t) {
    if (t.size() == 1) return number(t[0]);  // most texts of a body: inlined
    if (t.empty()) return;                   // most blanks before them
    std::size_t i = 0;
    for (; i + 1 < t.size(); i += 2) number(t[i] | static_cast<std::uint64_t>(t[i + 1]) << 32);
    if (i < t.size()) number(t[i]);
  }
  [[gnu::always_inline]] constexpr void text(TextView t) {
    // A text of one character goes in with its length as one number.
    if (t.size() == 1) return number(1 | static_cast<std::uint64_t>(t[0]) << 32);
    number(t.size());
    characters(t);
  }
};

/// meaningHash of the TexRegistry node of a built-in register (no positions,
/// no blanks): its name as a command without arguments or a name record
/// whose name begins with no "\LET", its kind, and its value as a TexEmpty.
constexpr std::uint64_t registerMeaningHash(TextView name, TextView kind, TextView value) {
  MeaningHashSteps h;
  h.number(static_cast<std::uint64_t>(TexKind::Registry));
  // The command: its kind with no arguments and no blank, then its name's hashName.
  h.number(static_cast<std::uint64_t>(TexKind::Command));
  h.number(hashName(name));
  h.text(kind);
  h.number(static_cast<std::uint64_t>(TexKind::Empty));
  h.text(value);
  h.text({});  // no blank before
  return h.finish();
}

/// The relations <, <=, > and >= read `compare`.
inline std::strong_ordering operator<=>(const Tex& a, const Tex& b) { return compare(a, b); }
inline std::strong_ordering operator<=>(const Pos& a, const Pos& b) { return compare(a, b); }

/// `a` when it orders after `b`, else `b` (so the second of two equal values).
const Tex& max(const Tex& a, const Tex& b);
const Pos& max(const Pos& a, const Pos& b);
/// `b` when `a` orders after it, else `a` (so the first of two equal values).
const Tex& min(const Tex& a, const Tex& b);
const Pos& min(const Pos& a, const Pos& b);

/// Forces a value to its outermost constructor: looks at nothing inside it.
inline void rnf(const Tex& node) { static_cast<void>(node.kind); }
inline void rnf(const Pos& pos) { static_cast<void>(pos.kind); }
inline void rnf(const TexState&) {}

}  // namespace morvane
