#include "scan/verbatim_text.hpp"

#include <string>

#include "scan/char_readers.hpp"
#include "scan/keywords.hpp"
#include "scan/names.hpp"
#include "scan/text_up_to.hpp"

namespace morvane::scan {

Reply<Text> verbDelimitedText(const Cursor& at, Env& env) {
  auto noLetter = notFollowedByLetter(at, env);
  if (!noLetter.ok) return failAs<Text>(noLetter);
  auto open = then(noLetter, anyCharacter(at, env), env);
  if (!open.ok) return failAs<Text>(open);
  const char32_t delimiter = open.value;
  std::u32string text;
  auto body = then(open,
                   manyTillFold(
                       open.next, env,
                       [&](const Cursor& c) {
                         env.countScannedCharacter(c);
                         return anyCharacter(c, env);
                       },
                       [&](const Cursor& c) { return charReader(c, env, delimiter); },
                       [&](char32_t c) { text.push_back(c); }),
                   env);
  if (!body.ok) return failAs<Text>(body);
  return succeed(body.next, Text::copy(text, env.arena), true, body.error);
}

Reply<Text> textUpToEnd(const Cursor& at, Env& env, TextView endText) {
  // Where no error can be shown and the rest of the input is one text with
  // nothing below it, a rest without the end text is known to fail before it
  // is read character by character: each unclosed verbatim environment would
  // otherwise cost a full reading of what follows it.
  // With a rest that holds the end text, the reading stops after its first
  // place, with the text before it: found by one search, not by trying the
  // end text after each character.
  if (!env.errors.on() && at.input.restInOneText()) {
    const TextView rest = at.input.segmentRest();
    const std::size_t found = rest.find(endText);
    if (at.input.nextInserted()) env.rewrites.countScanned(found == TextView::npos ? rest.size() : found);
    if (found == TextView::npos) return fail<Text>(ParseError{}, true);
    Input in = at.input;
    in.advanceOver(rest.substr(0, found + endText.size()));
    const Cursor next{in, at.state};
    return succeed(next, Text::copy(rest.substr(0, found), env.arena), true, env.noError(next));
  }
  return textUpTo(at, env, [&](const Cursor& c) { return tentative(keyword(c, env, endText)); });
}

Reply<Text> verbatimBody(const Cursor& at, Env& env) { return textUpToEnd(at, env, kEndVerbatim.view()); }

Reply<TextView> endVerbatim(const Cursor& at, Env& env) { return tentative(keyword(at, env, kEndVerbatim.view())); }
Reply<TextView> endAlltt(const Cursor& at, Env& env) { return tentative(keyword(at, env, kEndAlltt.view())); }
Reply<TextView> endLstlisting(const Cursor& at, Env& env) {
  return tentative(keyword(at, env, kEndLstlisting.view()));
}
Reply<TextView> endAlgorithmic(const Cursor& at, Env& env) {
  return tentative(keyword(at, env, kEndAlgorithmic.view()));
}
Reply<TextView> endAlgorithm2e(const Cursor& at, Env& env) {
  return tentative(keyword(at, env, kEndAlgorithm2e.view()));
}

}  // namespace morvane::scan
