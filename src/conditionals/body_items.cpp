#include "conditionals/body_items.hpp"

#include "conditionals/markers.hpp"
#include "parser/element.hpp"

namespace morvane::conditionals {

Reply<Unit> fiBodyItems(const Cursor& at, Env& env, Mode mode, NodeBuffer& items) {
  parser::ElementItems read;
  auto body = rememberedManyTillFold(
      at, env, mode == Mode::Math ? MemoReader::FiBodyItemsMath : MemoReader::FiBodyItemsTex,
      [&](const Cursor& c) {
        env.countScannedItem(c);  // as \iftrue's loops do
        return parser::tryExpr(c, env, mode);
      },
      [&](const Cursor& c) { return parseFiEnd(c, env); }, [&](const Tex* node) { read.push_back(node); }, {},
      [&](Cursor& c, auto& boundary) { return parser::quickPlainItems(c, env, U'\\', read, boundary); });
  if (body.ok)
    for (const Tex* node : read.list(env)) items.push_back(node);
  return body;
}

}  // namespace morvane::conditionals
