#include "registers/register_reference.hpp"

#include <algorithm>
#include <string>

#include "scan/blanks.hpp"
#include "scan/char_readers.hpp"
#include "scan/keywords.hpp"
#include "scan/numbered_register.hpp"

namespace morvane::registers {

Reply<Text> registerReference(const Cursor& at, Env& env) {
  // The name is the whole run of name characters (or one other character), so
  // "counter1" and "count*1" are no references.
  auto name = scan::letterName(at, env);
  if (!name.ok) return name;
  const TextView n = name.value.view();
  if (std::find(std::begin(scan::kCountAndLanguage), std::end(scan::kCountAndLanguage), n) ==
      std::end(scan::kCountAndLanguage)) {
    return then(name, scan::emptyFailure<Text>(name.next, env), env);
  }
  auto blanks = then(name, scan::parseBlanks(name.next, env), env);
  std::u32string text = U"\\";
  text.append(n);
  auto first = then(blanks, scan::digitChar(blanks.next, env), env);
  if (!first.ok) return failAs<Text>(first);
  text.push_back(first.value);
  auto digits = then(first,
                     manyFold(first.next, env, [&](const Cursor& c) { return scan::digitChar(c, env); },
                              [&](char32_t c) { text.push_back(c); }),
                     env);
  return succeed(digits.next, Text::copy(text, env.arena), true, digits.error);
}

}  // namespace morvane::registers
