#include "model/persistent_map.hpp"

#include <algorithm>
#include <atomic>
#include <vector>

#include "model/compare.hpp"
#include "model/name_index.hpp"

namespace morvane {

namespace {

/// The last version number given; versions made on several threads share it.
std::atomic<std::uint64_t> lastVersion{0};

}  // namespace

std::uint64_t PersistentMap::hashOf(TextView key) { return hashName(key); }

int PersistentMap::order(std::uint64_t hash, TextView key, const Node* node) {
  if (hash != node->hash) return hash < node->hash ? -1 : 1;
  // Equal hashes are nearly always equal keys: that is told at once.
  if (sameText(key, node->key.view())) return 0;
  return key.compare(node->key.view());
}

const Tex* PersistentMap::find(TextView key, std::uint64_t hash) const {
  const Node* n = root_;
  while (n) {
    const int c = order(hash, key, n);
    if (c == 0) return n->value;
    n = c < 0 ? n->left : n->right;
  }
  return nullptr;
}

std::size_t PersistentMap::size() const {
  std::size_t count = 0;
  std::vector<const Node*> stack;
  if (root_) stack.push_back(root_);
  while (!stack.empty()) {
    const Node* n = stack.back();
    stack.pop_back();
    ++count;
    if (n->left) stack.push_back(n->left);
    if (n->right) stack.push_back(n->right);
  }
  return count;
}

bool PersistentMap::sameContent(const PersistentMap& other) const {
  if (root_ == other.root_) return true;
  if (contentHash() != other.contentHash()) return false;
  // Both trees hold their entries in the same key order: walk them side by side.
  std::vector<const Node*> left, right;
  const Node* a = root_;
  const Node* b = other.root_;
  for (;;) {
    for (; a; a = a->left) left.push_back(a);
    for (; b; b = b->left) right.push_back(b);
    if (left.empty() || right.empty()) return left.empty() && right.empty();
    a = left.back();
    b = right.back();
    left.pop_back();
    right.pop_back();
    if (a->hash != b->hash || a->share != b->share || a->key.view() != b->key.view()) return false;
    if (a->value != b->value && (!a->value || !b->value || !sameMeaning(*a->value, *b->value))) return false;
    a = a->right;
    b = b->right;
  }
}

PersistentMap::Held PersistentMap::entryOf(Text key, std::uint64_t hash, const Tex* value) {
  return Held{hash, key, value, shareOf(hash, value ? meaningHash(*value) : 0)};
}

PersistentMap PersistentMap::insert(Text key, std::uint64_t hash, const Tex* value, Arena& arena) const {
  return rootedAt(insertAt(root_, entryOf(key, hash, value), arena));
}

PersistentMap PersistentMap::insert(Text key, std::uint64_t hash, const Tex* value, std::uint64_t valueHash,
                                    Arena& arena) const {
  return rootedAt(insertAt(root_, Held{hash, key, value, shareOf(hash, valueHash)}, arena));
}

PersistentMap PersistentMap::rootedAt(Node* root) {
  // Only a root is ever asked its number (a node below a root never becomes
  // one: every insertion makes its path, the root included, anew).
  if (root) root->version = lastVersion.fetch_add(1, std::memory_order_relaxed) + 1;
  return PersistentMap(root);
}

PersistentMap PersistentMap::built(std::span<const Item> items, Arena& arena) {
  std::vector<Held> entries;
  entries.reserve(items.size());
  for (const Item& item : items) entries.push_back(entryOf(item.key, item.hash, item.value));
  // Stable, so that of equal keys the one given last ends its run.
  std::stable_sort(entries.begin(), entries.end(), [](const Held& a, const Held& b) {
    if (a.hash != b.hash) return a.hash < b.hash;
    return a.key.view().compare(b.key.view()) < 0;
  });
  std::size_t kept = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const bool last = i + 1 == entries.size() || entries[i + 1].hash != entries[i].hash ||
                      !sameText(entries[i + 1].key.view(), entries[i].key.view());
    if (last) entries[kept++] = entries[i];
  }
  return rootedAt(buildRange(entries.data(), kept, arena));
}

PersistentMap PersistentMap::builtInOrder(std::span<const Entry> entries, Arena& arena) {
  std::vector<Held> held;
  held.reserve(entries.size());
  for (const Entry& e : entries) held.push_back(Held{e.hash, e.key, e.value, shareOf(e.hash, e.valueHash)});
  return rootedAt(buildRange(held.data(), held.size(), arena));
}

PersistentMap::Node* PersistentMap::buildRange(const Held* first, std::size_t count, Arena& arena) {
  if (count == 0) return nullptr;
  // Halves whose sizes differ by one at most: their heights differ by one at most.
  const std::size_t middle = count / 2;
  const Node* left = buildRange(first, middle, arena);
  const Node* right = buildRange(first + middle + 1, count - middle - 1, arena);
  return make(first[middle], left, right, arena);
}

inline PersistentMap::Node* PersistentMap::make(const Held& e, const Node* left, const Node* right, Arena& arena) {
  const std::uint64_t content = e.share + (left ? left->content : 0) + (right ? right->content : 0);
  const std::uint32_t longest =
      std::max({static_cast<std::uint32_t>(e.key.size()), left ? left->longest : 0, right ? right->longest : 0});
  return arena.make<Node>(Node{e.hash, e.key, e.value, left, right, 1 + std::max(height(left), height(right)), longest,
                               e.share, content, 0});
}

PersistentMap::Node* PersistentMap::make(const Node* from, const Node* left, const Node* right, Arena& arena) {
  return make(Held{from->hash, from->key, from->value, from->share}, left, right, arena);
}

inline PersistentMap::Node* PersistentMap::balance(const Held& e, const Node* l, const Node* r, Arena& arena) {
  const std::int32_t hl = height(l), hr = height(r);
  if (hl > hr + 1) {
    if (height(l->left) >= height(l->right)) return make(l, l->left, make(e, l->right, r, arena), arena);
    const Node* lr = l->right;
    return make(lr, make(l, l->left, lr->left, arena), make(e, lr->right, r, arena), arena);
  }
  if (hr > hl + 1) {
    if (height(r->right) >= height(r->left)) return make(r, make(e, l, r->left, arena), r->right, arena);
    const Node* rl = r->left;
    return make(rl, make(e, l, rl->left, arena), make(r, rl->right, r->right, arena), arena);
  }
  return make(e, l, r, arena);
}

inline PersistentMap::Node* PersistentMap::rebuilt(const Node* n, const Node* below, bool left, std::uint32_t length,
                                                   std::uint64_t added, Arena& arena) {
  const Node* l = left ? below : n->left;
  const Node* r = left ? n->right : below;
  const std::int32_t hl = height(l), hr = height(r);
  if (hl > hr + 1 || hr > hl + 1) return balance(Held{n->hash, n->key, n->value, n->share}, l, r, arena);
  // Without a rotation the subtree holds the node's keys and the entry's:
  // its longest key and its content follow from the node's own, without
  // looking at the other child or at the keys.
  return arena.make<Node>(Node{n->hash, n->key, n->value, l, r, 1 + std::max(hl, hr), std::max(n->longest, length),
                               n->share, n->content + added, 0});
}

PersistentMap::Node* PersistentMap::insertAt(const Node* root, const Held& entry, Arena& arena) {
  // Down from the root to the entry's place, noting the path; then up again,
  // each node of the path made anew over the subtree made below it and
  // balanced there.
  const Node* path[kMaxHeight];
  bool left[kMaxHeight];
  std::size_t depth = 0;
  Node* made = nullptr;
  // What the entry adds to the content of every subtree on the path (the
  // sums wrap around: an entry replaced takes its own share away).
  std::uint64_t added = entry.share;
  for (const Node* n = root; n;) {
    const int c = order(entry.hash, entry.key.view(), n);
    if (c == 0) {
      made = make(entry, n->left, n->right, arena);
      added = entry.share - n->share;
      break;
    }
    path[depth] = n;
    left[depth] = c < 0;
    ++depth;
    n = c < 0 ? n->left : n->right;
  }
  if (!made) made = make(entry, nullptr, nullptr, arena);
  const auto length = static_cast<std::uint32_t>(entry.key.size());
  while (depth > 0) {
    --depth;
    made = rebuilt(path[depth], made, left[depth], length, added, arena);
  }
  return made;
}

}  // namespace morvane
