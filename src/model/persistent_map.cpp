#include "model/persistent_map.hpp"

#include <algorithm>
#include <vector>

namespace morvane {

const Tex* PersistentMap::find(TextView key) const {
  const Node* n = root_;
  while (n) {
    int c = key.compare(n->key.view());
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

PersistentMap PersistentMap::insert(Text key, const Tex* value, Arena& arena) const {
  return PersistentMap(insertAt(root_, key, value, arena));
}

const PersistentMap::Node* PersistentMap::make(Text key, const Tex* value, const Node* left,
                                               const Node* right, Arena& arena) {
  return arena.make<Node>(Node{key, value, left, right, 1 + std::max(height(left), height(right))});
}

const PersistentMap::Node* PersistentMap::balance(Text key, const Tex* value, const Node* l,
                                                  const Node* r, Arena& arena) {
  const std::int32_t hl = height(l), hr = height(r);
  if (hl > hr + 1) {
    if (height(l->left) >= height(l->right))
      return make(l->key, l->value, l->left, make(key, value, l->right, r, arena), arena);
    const Node* lr = l->right;
    return make(lr->key, lr->value, make(l->key, l->value, l->left, lr->left, arena),
                make(key, value, lr->right, r, arena), arena);
  }
  if (hr > hl + 1) {
    if (height(r->right) >= height(r->left))
      return make(r->key, r->value, make(key, value, l, r->left, arena), r->right, arena);
    const Node* rl = r->left;
    return make(rl->key, rl->value, make(key, value, l, rl->left, arena),
                make(r->key, r->value, rl->right, r->right, arena), arena);
  }
  return make(key, value, l, r, arena);
}

const PersistentMap::Node* PersistentMap::insertAt(const Node* node, Text key, const Tex* value,
                                                   Arena& arena) {
  if (!node) return make(key, value, nullptr, nullptr, arena);
  int c = key.view().compare(node->key.view());
  if (c == 0) return make(key, value, node->left, node->right, arena);
  if (c < 0) return balance(node->key, node->value, insertAt(node->left, key, value, arena), node->right, arena);
  return balance(node->key, node->value, node->left, insertAt(node->right, key, value, arena), arena);
}

}  // namespace morvane
