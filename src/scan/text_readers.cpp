#include "scan/text_readers.hpp"

#include <string>

#include "scan/char_readers.hpp"
#include "scan/keywords.hpp"
#include "scan/names.hpp"
#include "scan/single_chars.hpp"
#include "scan/text_up_to.hpp"

namespace morvane::scan {
Reply<char32_t> fileNameChar(const Cursor& at, Env& env) {
  return orElse(letterChar(at, env), env, [&] { return dotChar(at, env); });
}

Reply<Text> committedBracketedText(const Cursor& at, Env& env) {
  auto open = openBracketChar(at, env);
  if (!open.ok) return failAs<Text>(open);
  if (auto searched = searchedTextUpTo(open.next, env, U"]")) return then(open, *searched, env);
  return then(open, textUpTo(open.next, env, [&](const Cursor& c) { return closeBracketText(c, env); }), env);
}

Reply<Text> bracketedText(const Cursor& at, Env& env) { return tentative(committedBracketedText(at, env)); }

Reply<Text> textToClosingBrace(const Cursor& at, Env& env) {
  if (auto searched = searchedTextUpTo(at, env, U"}")) return tentative(*searched);
  return tentative(textUpTo(at, env, [&](const Cursor& c) { return closeBraceChar(c, env); }));
}

Reply<Unit> fiKeyword(const Cursor& at, Env& env) { return controlWordKeyword(at, env, kCsFi.view()); }

Reply<Text> magstepValue(const Cursor& at, Env& env) {
  auto first = digitChar(at, env);
  if (first.ok) {
    std::u32string digits(1, first.value);
    auto rest = then(first, manyFold(first.next, env, [&](const Cursor& c) { return digitChar(c, env); },
                                     [&](char32_t c) { digits.push_back(c); }),
                     env);
    return succeed(rest.next, Text::copy(digits, env.arena), true, rest.error);
  }
  return orElse(failAs<Text>(first), env, [&]() -> Reply<Text> {
    auto half = keyword(at, env, kHalf.view());
    if (!half.ok) return failAs<Text>(half);
    return succeed(half.next, kHalf.text(), true, half.error);
  });
}

Reply<Unit> groupPatternFailure(const Cursor& at, Env& env) {
  return failWith(at, env, std::string(kGroupPatternMessage));
}

}  // namespace morvane::scan
