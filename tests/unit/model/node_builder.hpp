// Builds test nodes in one arena: texts from literals and node lists.
#pragma once

#include <initializer_list>
#include <span>

#include "model/tex.hpp"

namespace morvane::test {

struct NodeBuilder {
  Arena arena;
  Text t(std::u32string_view s) { return Text::copy(s, arena); }
  NodeList list(std::initializer_list<const Tex*> nodes) {
    return NodeList::copy(std::span<const Tex* const>(nodes.begin(), nodes.size()), arena);
  }
};

}  // namespace morvane::test
