#include "conditionals/body_items.hpp"

#include "conditionals/markers.hpp"
#include "parser/element.hpp"

namespace morvane::conditionals {

Reply<Unit> fiBodyItems(const Cursor& at, Env& env, Mode mode, NodeBuffer& items) {
  return rememberedManyTillFold(
      at, env, mode == Mode::Math ? MemoReader::FiBodyItemsMath : MemoReader::FiBodyItemsTex,
      [&](const Cursor& c) { return parser::tryExpr(c, env, mode); },
      [&](const Cursor& c) { return parseFiEnd(c, env); }, [&](const Tex* node) { items.push_back(node); }, {},
      [&](Cursor& c) { return parser::quickPlainItem(c, env, U'\\', items); });
}

}  // namespace morvane::conditionals
