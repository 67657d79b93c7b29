#include "render/remove_comments.hpp"

namespace morvane::render {
namespace {

enum class Treatment { Keep, Drop, EmptyText, Contents };

Treatment treatmentOf(TexKind kind) {
  if (removedWithComments(kind)) return Treatment::Drop;
  switch (kind) {
    case TexKind::Comment:
      return Treatment::EmptyText;
    case TexKind::Tex:
    case TexKind::Braces:
    case TexKind::Math:
    case TexKind::MathDisp:
    case TexKind::Group:
      return Treatment::Contents;
    default:
      return Treatment::Keep;
  }
}

bool sameList(NodeList a, NodeList b) { return a.begin() == b.begin() && a.size() == b.size(); }

// The node that stands for `node` in the result, or nullptr when it is dropped.
// A node whose cleaning changes nothing is returned itself.
const Tex* cleanNode(const Tex* node, Arena& arena) {
  switch (treatmentOf(node->kind)) {
    case Treatment::Keep:
      return node;
    case Treatment::Drop:
      return nullptr;
    case Treatment::EmptyText: {
      const auto& c = node->as<TexTextNode>();
      if (c.texText.empty()) return node;
      return texComment(arena, c.texStart, c.texStop, Text(), c.blankBefore);
    }
    case Treatment::Contents:
      break;
  }
  if (node->kind == TexKind::Tex) {
    const auto& root = node->as<TexRoot>();
    const NodeList contents = removeComments(root.contents, arena);
    if (sameList(contents, root.contents)) return node;
    return makeRoot(arena, root.texStart, root.texStop, contents);
  }
  const auto& d = node->as<TexDelimited>();
  const NodeList contents = removeComments(d.contents, arena);
  if (sameList(contents, d.contents)) return node;
  return makeDelimited(arena, d.kind, d.texStart, d.texStop, d.openText, d.closeText, contents, d.blankBefore);
}

}  // namespace

NodeList removeComments(NodeList nodes, Arena& arena) {
  // The result array is made only at the first node that changes; until then
  // the argument list itself is the result.
  const Tex** result = nullptr;
  std::uint32_t count = 0;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const Tex* cleaned = cleanNode(nodes[i], arena);
    if (result == nullptr) {
      if (cleaned == nodes[i]) continue;
      result = arena.array<const Tex*>(nodes.size());
      for (std::size_t j = 0; j < i; ++j) result[count++] = nodes[j];
    }
    if (cleaned != nullptr) result[count++] = cleaned;
  }
  if (result == nullptr) return nodes;
  return NodeList(result, count);
}

}  // namespace morvane::render
