/*
 * Builds the failure replies of the character and keyword readers, and throws the fatal stop of a
 * repetition without progress.
 */
#include "combinators/primitives.hpp"

namespace morvane {

void noProgress() { throw Fatal(std::string(messages::kNoProgress)); }

Reply<char32_t> charReaderFailure(const Cursor& at, Env& env, char32_t c) {
  return fail<char32_t>(env.errors.label(unexpectedHere(at, env), showQuotedText(TextView(&c, 1))), false);
}

Reply<TextView> keywordFailure(const Cursor& at, Env& env, TextView t, const Input& in, std::size_t matched) {
  // A partial match counts as consumed, so orElse() will not try its second reader.
  if (!env.errors.on()) return fail<TextView>({}, matched > 0);
  std::string found;
  if (!in.atEnd()) {
    const char32_t c = in.peek();
    found = showQuotedText(TextView(&c, 1));
  }
  // For keyword abc on input abx, the message names x but stands at a.
  ParseError e = env.errors.message(at.point(), MessageKind::SysUnexpected, std::move(found));
  e = env.errors.add(e, MessageKind::Expecting, showQuotedText(t));
  return fail<TextView>(e, matched > 0);
}

}  // namespace morvane
