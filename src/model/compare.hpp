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
