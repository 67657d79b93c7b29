// PersistentMap: an ordered map from texts to nodes whose versions share
// structure. Insertion returns a new version and leaves the old one valid
// (AVL tree with path copying; nodes live in an arena and are never freed
// apart from it), so keeping a state for backtracking costs one pointer.
// Keys are ordered by a hash of the text first and by the text itself only
// among equal hashes: nothing walks the map in key order, and a lookup then
// compares numbers on its way down instead of texts.
// Every version also keeps a hash of its content (its keys and its values
// without their positions), so that versions made in different ways can be
// told equal (`sameContent`) without walking them apart from a hash match.
// Every version has a number of its own (`version`), never given again, so
// that what is remembered for a version cannot be taken for that of a later
// one made in the same memory once an arena gives it back.
#pragma once

#include <cstdint>
#include <span>

#include "model/arena.hpp"
#include "model/text.hpp"

namespace morvane {

struct Tex;

class PersistentMap {
 public:
  PersistentMap() = default;

  /// The node stored under an equal key, or nullptr. A key longer than every
  /// key held is not hashed: a name read up to a far brace is not found at
  /// once, however long it is.
  const Tex* find(TextView key) const {
    if (!root_ || key.size() > root_->longest) return nullptr;
    return find(key, hashOf(key));
  }
  /// find with `hash` = hashOf(key), worked out by the caller.
  const Tex* find(TextView key, std::uint64_t hash) const;
  /// The hash that orders the keys: hashName of the key.
  static std::uint64_t hashOf(TextView key);
  /// A new version holding `value` under `key`, replacing any earlier entry of that key.
  [[nodiscard]] PersistentMap insert(Text key, const Tex* value, Arena& arena) const {
    return insert(key, hashOf(key.view()), value, arena);
  }
  /// insert with `hash` = hashOf(key), worked out by the caller.
  [[nodiscard]] PersistentMap insert(Text key, std::uint64_t hash, const Tex* value, Arena& arena) const;
  /// insert with `valueHash` = meaningHash of `value` too.
  [[nodiscard]] PersistentMap insert(Text key, std::uint64_t hash, const Tex* value, std::uint64_t valueHash,
                                     Arena& arena) const;
  /// An entry given to `built`: its key, hashOf(key) and its value.
  struct Item {
    Text key;
    std::uint64_t hash;
    const Tex* value;
  };
  /// The map holding `items`, the last of equal keys winning: the content
  /// inserting them in turn into the empty map gives, built at once as a
  /// balanced tree from the items sorted in key order.
  [[nodiscard]] static PersistentMap built(std::span<const Item> items, Arena& arena);
  /// An entry given to `builtInOrder`: its hash (hashOf(key)), its key, its
  /// value and meaningHash of the value, all worked out by the caller.
  struct Entry {
    std::uint64_t hash;
    Text key;
    const Tex* value;
    std::uint64_t valueHash;
  };
  /// The map `built` gives for `entries`, which come in key order (hash, then
  /// key) without equal keys: built at once, without sorting or hashing them.
  [[nodiscard]] static PersistentMap builtInOrder(std::span<const Entry> entries, Arena& arena);
  /// Number of entries (walks the tree; for tests and checks only).
  std::size_t size() const;
  /// Identifies this version: equal identities mean equal contents.
  const void* identity() const { return root_; }
  /// Identifies this version for as long as the program runs: no other
  /// version, of any map on any thread, has its number (0: the empty map).
  std::uint64_t version() const { return root_ ? root_->version : 0; }
  /// A hash of the entries, their values compared without positions: equal
  /// for versions of the same content however they were made.
  std::uint64_t contentHash() const { return root_ ? root_->content : 0; }
  /// Whether both versions hold equal keys with values equal but for positions.
  bool sameContent(const PersistentMap& other) const;

 private:
  struct Node {
    std::uint64_t hash;
    Text key;
    const Tex* value;
    const Node* left;
    const Node* right;
    std::int32_t height;
    std::uint32_t longest;  // the length of the longest key in this subtree
    std::uint64_t share;    // this entry's share of the content hash (shareOf)
    std::uint64_t content;  // the shares of the entries in this subtree, summed
    std::uint64_t version;  // the version of the map whose root this node is; 0 below a root
  };
  /// An entry as a node holds it: its share of the content hash worked out.
  struct Held {
    std::uint64_t hash;
    Text key;
    const Tex* value;
    std::uint64_t share;
  };
  /// More than the height of any tree that fits in memory (an AVL tree of
  /// height h holds at least fib(h + 2) - 1 nodes: over 10^13 at 64).
  static constexpr std::size_t kMaxHeight = 64;
  explicit PersistentMap(const Node* root) : root_(root) {}
  /// <0, 0 or >0 as (hash, key) orders before, equal to or after the node's.
  static int order(std::uint64_t hash, TextView key, const Node* node);
  static Held entryOf(Text key, std::uint64_t hash, const Tex* value);
  /// An entry's share of the content hash: its key's hash mixed with its
  /// value's meaningHash. For one key hash, distinct value hashes give
  /// distinct shares.
  static std::uint64_t shareOf(std::uint64_t hash, std::uint64_t valueHash) {
    return (hash ^ (valueHash * 0x9E3779B97F4A7C15ULL)) * 0xC2B2AE3D27D4EB4FULL;
  }
  /// The map whose root is `root`, freshly made: the root takes a new version number.
  static PersistentMap rootedAt(Node* root);
  static Node* buildRange(const Held* first, std::size_t count, Arena& arena);
  static Node* insertAt(const Node* node, const Held& entry, Arena& arena);
  // Inlined: a node is made at every level of an insertion's path.
  [[gnu::always_inline]] static Node* make(const Held& entry, const Node* left, const Node* right, Arena& arena);
  static Node* make(const Node* from, const Node* left, const Node* right, Arena& arena);
  [[gnu::always_inline]] static Node* balance(const Held& entry, const Node* left, const Node* right, Arena& arena);
  /// `node` made anew over `below`, made from its child on the side `left`
  /// by adding an entry of key length `length` and content `added` more
  /// (the subtree's keys and shares but for that are the node's own); a
  /// rotation where the heights call for one.
  [[gnu::always_inline]] static Node* rebuilt(const Node* node, const Node* below, bool left, std::uint32_t length,
                                              std::uint64_t added, Arena& arena);
  static std::int32_t height(const Node* n) { return n ? n->height : 0; }

  const Node* root_ = nullptr;
};

}  // namespace morvane
