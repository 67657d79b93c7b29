#include "macros/control_sequence.hpp"

#include <string>

#include "model/chars.hpp"
#include "scan/blanks.hpp"
#include "scan/char_readers.hpp"
#include "scan/csname.hpp"
#include "scan/names.hpp"

namespace morvane::macros {
namespace {

/// The name after the backslash: one or more name characters, or else any one character.
Reply<Text> controlName(const Cursor& at, Env& env) {
  std::u32string name;
  auto word = manyFold(at, env, [&](const Cursor& c) { return scan::nameChar(c, env); },
                       [&](char32_t c) { name.push_back(c); });
  if (word.consumed) return succeed(word.next, Text::copy(name, env.arena), true, word.error);
  auto one = orElse(failAs<char32_t>(word), env, [&] { return scan::anyCharacter(at, env); });
  if (!one.ok) return failAs<Text>(one);
  return succeed(one.next, Text::single(one.value, env.arena), true, one.error);
}

/// Blanks, a backslash and a name, as a TexCommand.
Reply<const Tex*> plainControlSequence(const Cursor& at, Env& env) {
  const Point start = at.point();
  auto blanks = scan::parseBlanks(at, env);
  auto backslash = then(blanks, scan::backslashChar(blanks.next, env), env);
  if (!backslash.ok) return failAs<const Tex*>(backslash);
  auto name = then(backslash, controlName(backslash.next, env), env);
  if (!name.ok) return failAs<const Tex*>(name);
  std::u32string full = U"\\";
  full.append(name.value.view());
  const Tex* node =
      makeCommand(env.arena, start, name.next.point(), Text::copy(full, env.arena), NodeList(), blanks.value);
  return succeed(name.next, node, true, name.error);
}

}  // namespace

Reply<const Tex*> controlSequenceItem(const Cursor& at, Env& env, Mode mode) {
  (void)mode;  // user macros are expanded here in every mode but "def"
  auto csname = tentative(scan::parseControlSequence(at, env));
  if (csname.ok) return csname;
  return orElse(csname, env, [&] { return plainControlSequence(at, env); });
}

}  // namespace morvane::macros
