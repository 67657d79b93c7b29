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

#include "model/command_names.hpp"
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
  /// A node of a text kind: the kind and both lengths go in as one number,
  /// with the character too where the node is one character and no blank
  /// (most nodes of a body).
  [[gnu::always_inline]] constexpr void textNode(TexKind kind, TextView t, TextView blank) {
    const std::uint64_t shape = static_cast<std::uint64_t>(kind) | static_cast<std::uint64_t>(t.size()) << 8 |
                                static_cast<std::uint64_t>(blank.size()) << 36;
    if (t.size() == 1 && blank.empty()) return number(shape | static_cast<std::uint64_t>(t[0]) << 40);
    number(shape);
    characters(t);
    characters(blank);
  }
  /// A delimited node of `count` items whose items hashed to `contents`
  /// (itemsHash): the kind and the lengths of its texts and of its list go in
  /// as one number, then its texts, then the items' hash where there are items.
  [[gnu::always_inline]] constexpr void delimited(TexKind kind, TextView open, TextView close, TextView blank,
                                                  std::size_t count, std::uint64_t contents) {
    number(static_cast<std::uint64_t>(kind) | static_cast<std::uint64_t>(open.size()) << 8 |
           static_cast<std::uint64_t>(close.size()) << 20 | static_cast<std::uint64_t>(blank.size()) << 32 |
           static_cast<std::uint64_t>(count) << 44);
    if (open.size() == 1 && close.size() == 1) {
      number(open[0] | static_cast<std::uint64_t>(close[0]) << 32);  // most groups: "{" and "}"
    } else {
      characters(open);
      characters(close);
    }
    characters(blank);
    if (count != 0) number(contents);
  }
  /// A command without arguments whose name has a record and begins with no
  /// "\L" (most commands of a body): the kind and the lengths as one number,
  /// the record's name hash, the blank. False, nothing mixed in, for any other.
  [[gnu::always_inline]] bool plainCommand(const TexCommand& x) {
    const TextView name = x.commandName.view();
    if (x.nameRecord == nullptr || x.letPrefixes != 0 || !x.commandArguments.empty() ||
        (name.size() >= 4 && name[1] == U'L'))
      return false;
    const TextView blank = x.blankBefore.view();
    number(static_cast<std::uint64_t>(TexKind::Command) | static_cast<std::uint64_t>(blank.size()) << 36);
    number(x.nameRecord->hash);
    characters(blank);
    return true;
  }
};

/// The hash of the items of a list as meaningHash mixes them in: each item in
/// turn from a fresh start, unfinished. A list whose items are hashed while it
/// is read (hashItem) is not walked again.
std::uint64_t itemsHash(const NodeList& list);
/// Mixes `node` into `steps` as one item of a list (see itemsHash).
void hashItem(MeaningHashSteps& steps, const Tex& node);
/// A list whose itemsHash is known: meaningHash takes it instead of walking
/// the list where a definition's code is that list (the same items in the
/// same memory).
struct KnownItems {
  const Tex* const* items = nullptr;
  std::size_t size = 0;
  std::uint64_t hash = 0;
  bool holds(const NodeList& list) const { return size != 0 && list.size() == size && list.begin() == items; }
};
/// meaningHash, the code lists of a definition that `known` holds taken from it.
std::uint64_t meaningHash(const Tex& node, const KnownItems& known);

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
