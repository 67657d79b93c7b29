#include "conditionals/branch_texts.hpp"

#include <vector>

#include "macros/tex_as_txt.hpp"
#include "scan/keywords.hpp"

namespace morvane::conditionals {
namespace {

Reply<const Tex*> unchanged(const Cursor& at, Env& env) { return succeed(at, emptyNode(), false, env.noError(at)); }

}  // namespace

std::size_t elseItemIndex(Items items) {
  const TextView elseWord = scan::elseKeywordText.view();
  std::u32string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    text.clear();
    macros::texAsTxt(*items[i], text);
    if (TextView(text).ends_with(elseWord)) return i;
  }
  return items.size();
}

Cursor putBack(const Cursor& at, Env& env, const BranchText& branch) {
  std::u32string chars = branch.before;
  std::vector<std::size_t> cuts;  // where a piece ends
  for (const Tex* item : branch.items) {
    macros::texAsTxt(*item, chars);
    if (item->kind == TexKind::Command) cuts.push_back(chars.size());
  }
  chars.append(branch.after);
  const Text text = Text::copy(chars, env.arena);
  if (cuts.empty() || (cuts.size() == 1 && cuts[0] == chars.size())) return env.rewrite(at, text.view());
  std::vector<InputPiece> pieces;
  std::size_t from = 0;
  cuts.push_back(chars.size());
  for (std::size_t cut : cuts) {
    if (cut > from) pieces.push_back(InputPiece{text.view().substr(from, cut - from)});
    from = cut;
  }
  return env.rewrite(at, pieces);
}

Reply<const Tex*> iffalseBodyText(const Cursor& at, Env& env, Items items) {
  const std::size_t split = elseItemIndex(items);
  if (split == items.size()) return unchanged(at, env);
  return unchanged(putBack(at, env, BranchText{U"", items.subspan(split), U""}), env);
}

Reply<const Tex*> ifxBodyText(const Cursor& at, Env& env, Items items) {
  const std::size_t split = elseItemIndex(items);
  return unchanged(putBack(at, env, BranchText{U"", split == items.size() ? items : items.subspan(split), U""}), env);
}

Reply<const Tex*> iftrueBodyText(const Cursor& at, Env& env, Items items) {
  return unchanged(putBack(at, env, BranchText{U"", items, U""}), env);
}

}  // namespace morvane::conditionals
