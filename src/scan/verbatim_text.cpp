/*
 * Reads text that must not be parsed as markup, by handing an end character or end text to the
 * searching readers of text_up_to.hpp. The body readers consume their end; the end readers test
 * for it at the cursor alone.
 */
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
  // Reads from the same place as the letter check, which only looks ahead.
  auto open = then(noLetter, anyCharacter(at, env), env);
  if (!open.ok) return failAs<Text>(open);
  // The delimiter just read also closes: "|a|b" gives "a" and leaves "b", and "||" gives an empty
  // text.
  return then(open, textUpToChar(open.next, env, open.value), env);
}

Reply<Text> textUpToEnd(const Cursor& at, Env& env, TextView endText) { return textUpToText(at, env, endText); }

Reply<Text> verbatimBody(const Cursor& at, Env& env) { return textUpToEnd(at, env, kEndVerbatim.view()); }

Reply<TextView> endVerbatim(const Cursor& at, Env& env) { return tentative(keyword(at, env, kEndVerbatim.view())); }
Reply<TextView> endAlltt(const Cursor& at, Env& env) { return tentative(keyword(at, env, kEndAlltt.view())); }
Reply<TextView> endLstlisting(const Cursor& at, Env& env) { return tentative(keyword(at, env, kEndLstlisting.view())); }
Reply<TextView> endAlgorithmic(const Cursor& at, Env& env) {
  return tentative(keyword(at, env, kEndAlgorithmic.view()));
}
Reply<TextView> endAlgorithm2e(const Cursor& at, Env& env) {
  return tentative(keyword(at, env, kEndAlgorithm2e.view()));
}

}  // namespace morvane::scan
