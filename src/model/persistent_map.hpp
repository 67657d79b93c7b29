// PersistentMap: an ordered map from texts to nodes whose versions share
// structure. Insertion returns a new version and leaves the old one valid
// (AVL tree with path copying; nodes live in an arena and are never freed
// apart from it), so keeping a state for backtracking costs one pointer.
// Keys are ordered by a hash of the text first and by the text itself only
// among equal hashes: nothing walks the map in key order, and a lookup then
// compares numbers on its way down instead of texts.
#pragma once

#include <cstdint>

#include "model/arena.hpp"
#include "model/text.hpp"

namespace morvane {

struct Tex;

class PersistentMap {
 public:
  PersistentMap() = default;

  /// The node stored under an equal key, or nullptr.
  const Tex* find(TextView key) const;
  /// A new version holding `value` under `key`, replacing any earlier entry of that key.
  [[nodiscard]] PersistentMap insert(Text key, const Tex* value, Arena& arena) const;
  /// Number of entries (walks the tree; for tests and checks only).
  std::size_t size() const;
  /// Identifies this version: equal identities mean equal contents.
  const void* identity() const { return root_; }

 private:
  struct Node {
    std::uint64_t hash;
    Text key;
    const Tex* value;
    const Node* left;
    const Node* right;
    std::int32_t height;
  };
  struct Entry {
    std::uint64_t hash;
    Text key;
    const Tex* value;
  };
  explicit PersistentMap(const Node* root) : root_(root) {}
  static std::uint64_t hashOf(TextView key);
  /// <0, 0 or >0 as (hash, key) orders before, equal to or after the node's.
  static int order(std::uint64_t hash, TextView key, const Node* node);
  static const Node* insertAt(const Node* node, const Entry& entry, Arena& arena);
  static const Node* make(const Entry& entry, const Node* left, const Node* right, Arena& arena);
  static const Node* make(const Node* from, const Node* left, const Node* right, Arena& arena);
  static const Node* balance(const Entry& entry, const Node* left, const Node* right, Arena& arena);
  static std::int32_t height(const Node* n) { return n ? n->height : 0; }

  const Node* root_ = nullptr;
};

}  // namespace morvane
