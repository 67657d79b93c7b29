/*
 * Adapts the single-character readers and the argument-item reader to the reply types that
 * register and definition commands expect, dropping what was read where only its presence matters.
 * No state is kept between calls beyond one constant node.
 */
#include "registers/scanners.hpp"

#include "macros/argument_item.hpp"
#include "model/chars.hpp"
#include "scan/char_readers.hpp"
#include "scan/keywords.hpp"
#include "scan/names.hpp"
#include "scan/single_chars.hpp"

namespace morvane::registers {
namespace {

// Static storage keeps the pointer from blankLineEmpty valid after the call, with no arena
// involved.
const TexEmpty kBlankLineEmpty{{TexKind::Empty}, scan::kParagraphText.text()};

}  // namespace

Reply<char32_t> registerNameChar(const Cursor& at, Env& env) { return scan::nameChar(at, env); }

Reply<char32_t> boxRegisterNameChar(const Cursor& at, Env& env) { return scan::nameChar(at, env); }

Reply<char32_t> environmentNameChar(const Cursor& at, Env& env) {
  // The same characters as nameChar; only the order of the expectations differs.
  if (!env.errors.on()) return satisfy(at, env, [](char32_t c) { return isNameChar(c); });
  // The three sets are disjoint, so this chain accepts the same characters as the single test
  // above.
  auto r = scan::starChar(at, env);
  r = orElse(r, env, [&] { return scan::atChar(at, env); });
  return orElse(r, env, [&] { return scan::letterChar(at, env); });
}

Reply<OptionalText> emptyDefaultClose(const Cursor& at, Env& env) {
  auto r = scan::closeBracketChar(at, env);
  if (!r.ok) return failAs<OptionalText>(r);
  return succeed(r.next, OptionalText::just(Text()), true, r.error);
}

Reply<const Tex*> defaultArgumentItem(const Cursor& at, Env& env) {
  return tentative(macros::defArgumentItem(at, env));
}

Reply<const Tex*> registerDigits(const Cursor& at, Env& env) {
  // Read apart from the rest so that at least one digit is required: in "12a" this takes "1" and
  // the fold takes "2".
  auto first = scan::digitChar(at, env);
  if (!first.ok) return failAs<const Tex*>(first);
  auto rest = manyFold(
      first.next, env, [&](const Cursor& c) { return scan::digitChar(c, env); }, [](char32_t) {});
  auto r = then(first, rest, env);
  return succeed(r.next, emptyNode(), true, r.error);
}

Reply<const Tex*> returnEmptyNode(const Cursor& at, Env& env) {
  return succeed(at, emptyNode(), false, env.noError(at));
}

const Tex* blankLineEmpty() { return &kBlankLineEmpty; }

}  // namespace morvane::registers
