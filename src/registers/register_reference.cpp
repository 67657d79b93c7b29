#include "registers/register_reference.hpp"

#include <algorithm>
#include <string>

#include "model/chars.hpp"
#include "scan/blanks.hpp"
#include "scan/char_readers.hpp"
#include "scan/keywords.hpp"
#include "scan/names.hpp"
#include "scan/numbered_register.hpp"

namespace morvane::registers {

namespace {

/// Whether the name at `in` (not at its end) is neither
/// "count" nor "language", told from at most nine characters.
bool namesNoReference(const Input& in) {
  char32_t name[9];
  const std::size_t length = scan::peekName(in, name);
  return length == 0 || std::find(std::begin(scan::kCountAndLanguage), std::end(scan::kCountAndLanguage),
                                  TextView(name, length)) == std::end(scan::kCountAndLanguage);
}

}  // namespace

Reply<Text> registerReference(const Cursor& at, Env& env) {
  // Without errors to show, any other name (or a single character that is no
  // name character) fails after consuming it, known without reading it.
  if (!env.errors.on() && !at.input.atEnd() && namesNoReference(at.input)) return fail<Text>(ParseError{}, true);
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
                     manyFold(
                         first.next, env, [&](const Cursor& c) { return scan::digitChar(c, env); },
                         [&](char32_t c) { text.push_back(c); }),
                     env);
  return succeed(digits.next, Text::copy(text, env.arena), true, digits.error);
}

}  // namespace morvane::registers
