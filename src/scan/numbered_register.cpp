/*
 * Reads a backslash, a register name and digits into one reference text, and maps such a text to
 * the mode of its operand. numberedRegister chains letterName and numberedRegisterSuffix, while
 * registerMode inspects a finished text and reads no input. Two tables are involved:
 * registerKeywords limits what can be read as a reference, and kRegisterModes also has rows for
 * "count" and "language".
 */
#include "scan/numbered_register.hpp"

#include <algorithm>
#include <string>

#include "scan/blanks.hpp"
#include "scan/char_readers.hpp"
#include "scan/names.hpp"

namespace morvane::scan {
namespace {

struct StemMode {
  TextView stem;
  bool strech;  // the operand may have "plus" and "minus" parts
};
// Stems are looked up by equality: the order of the rows decides nothing.
constexpr StemMode kRegisterModes[] = {{kBox.view(), false},   {kCount.view(), false}, {kDimen.view(), true},
                                       {kDp.view(), true},     {kHt.view(), true},     {kLanguage.view(), false},
                                       {kMuskip.view(), true}, {kSkip.view(), true},   {kToks.view(), false},
                                       {kWd.view(), true}};

bool isRegisterKeyword(TextView name) {
  return std::find(std::begin(registerKeywords), std::end(registerKeywords), name) != std::end(registerKeywords);
}

}  // namespace

Reply<Text> letterName(const Cursor& at, Env& env) {
  auto first = nameChar(at, env);
  if (!first.ok) {
    // Going through orElse keeps the expectations of nameChar in the error when the input is at
    // its end.
    auto any = orElse(failAs<char32_t>(first), env, [&] { return anyCharacter(at, env); });
    if (!any.ok) return failAs<Text>(any);
    return succeed(any.next, Text::single(any.value, env.arena), true, any.error);
  }
  std::u32string name(1, first.value);
  // Takes the longest run: "dimen12" stops before the "1", while "dimenx" is one name and so no
  // register keyword.
  auto rest = manyFold(
      first.next, env, [&](const Cursor& c) { return nameChar(c, env); }, [&](char32_t c) { name.push_back(c); });
  auto r = then(first, rest, env);
  return succeed(r.next, Text::copy(name, env.arena), true, r.error);
}

Reply<Text> numberedRegisterSuffix(const Cursor& at, Env& env, TextView name) {
  // Tested before the blanks, so a name outside the list leaves them unread. In numberedRegister
  // the backslash and the name are consumed by then, so the whole read still fails after consuming
  // input.
  if (!isRegisterKeyword(name)) return emptyFailure<Text>(at, env);
  auto blanks = parseBlanks(at, env);
  std::u32string text = U"\\";
  text.append(name);
  auto first = then(blanks, digitChar(blanks.next, env), env);
  if (!first.ok) return failAs<Text>(first);
  // The blanks never enter `text`; at least one digit is required, and the fold below adds the
  // others.
  text.push_back(first.value);
  auto digits = then(
      first,
      manyFold(
          first.next, env, [&](const Cursor& c) { return digitChar(c, env); }, [&](char32_t c) { text.push_back(c); }),
      env);
  return succeed(digits.next, Text::copy(text, env.arena), true, digits.error);
}

Reply<Text> numberedRegister(const Cursor& at, Env& env) {
  auto backslash = backslashChar(at, env);
  if (!backslash.ok) return failAs<Text>(backslash);
  auto name = then(backslash, letterName(backslash.next, env), env);
  if (!name.ok) return failAs<Text>(name);
  return then(name, numberedRegisterSuffix(name.next, env, name.value), env);
}

Reply<RegisterMode> registerMode(const Cursor& at, Env& env, Text name) {
  const TextView text = name.view();
  // substr(1) would be out of range on an empty text.
  const TextView afterBackslash = text.empty() ? text : text.substr(1);
  const auto digit =
      std::find_if(afterBackslash.begin(), afterBackslash.end(), [](char32_t c) { return c >= U'0' && c <= U'9'; });
  // "\dimen12" gives the stem "dimen" and so "strech". Without a digit the search ends at the end
  // of the text, and the stem is all that follows the backslash.
  const TextView stem = afterBackslash.substr(0, static_cast<std::size_t>(digit - afterBackslash.begin()));
  for (const StemMode& row : kRegisterModes) {
    if (row.stem == stem) {
      const Text mode = row.strech ? kStrech.text() : kNostrech.text();
      return succeed(at, RegisterMode{name, mode}, false, env.noError(at));
    }
  }
  return emptyFailure<RegisterMode>(at, env);
}

}  // namespace morvane::scan
