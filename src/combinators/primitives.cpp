#include "combinators/primitives.hpp"

namespace morvane {

void noProgress() { throw Fatal(std::string(messages::kNoProgress)); }

Reply<char32_t> charReader(const Cursor& at, Env& env, char32_t c) {
  if (!at.input.atEnd() && at.input.peek() == c) {
    Cursor next{at.input.next(), at.state};
    return succeed(next, c, true, env.noError(next));
  }
  if (!env.errors.on()) return fail<char32_t>({}, false);
  return fail<char32_t>(env.errors.label(unexpectedHere(at, env), showQuotedText(TextView(&c, 1))), false);
}

Reply<TextView> keyword(const Cursor& at, Env& env, TextView t) {
  Input in = at.input;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (in.atEnd() || in.peek() != t[i]) {
      if (!env.errors.on()) return fail<TextView>({}, i > 0);
      std::string found;
      if (!in.atEnd()) {
        const char32_t c = in.peek();
        found = showQuotedText(TextView(&c, 1));
      }
      ParseError e = env.errors.message(at.point(), MessageKind::SysUnexpected, std::move(found));
      e = env.errors.add(e, MessageKind::Expecting, showQuotedText(t));
      return fail<TextView>(e, i > 0);
    }
    in.advance();
  }
  Cursor next{in, at.state};
  return succeed(next, t, !t.empty(), env.noError(next));
}

}  // namespace morvane
