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
  return then(open, textUpTo(open.next, env, [&](const Cursor& c) { return closeBracketText(c, env); }), env);
}

Reply<Text> bracketedText(const Cursor& at, Env& env) { return tentative(committedBracketedText(at, env)); }

Reply<Text> textToClosingBrace(const Cursor& at, Env& env) {
  if (!env.errors.on()) {
    // A brace inside the text that holds the start (an environment's name
    // mostly is): the characters before it, passed as they would be read.
    const TextView rest = at.input.segmentRest();
    const std::size_t brace = rest.find(U'}');
    if (brace != TextView::npos) {
      const TextView text = rest.substr(0, brace);
      Input in = at.input;
      in.advanceOver(rest.substr(0, brace + 1));  // the text and the brace
      return succeed(Cursor{in, at.state}, Text::copy(text, env.arena), true, ParseError{});
    }
  }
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
