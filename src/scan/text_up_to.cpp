#include "scan/text_up_to.hpp"

namespace morvane::scan {

std::optional<Reply<Text>> searchedTextUpTo(const Cursor& at, Env& env, TextView needle) {
  if (env.errors.on() || at.input.atEnd()) return std::nullopt;
  const RestSearch search = env.textSearch.search(at.input, needle);
  if (search.outcome == RestSearch::Outcome::Trap) return std::nullopt;
  // A character is read before the input ends.
  if (search.outcome == RestSearch::Outcome::Absent) return fail<Text>(ParseError{}, true);
  // The text before the needle, then the needle, passed as the characters
  // would be read one by one.
  Input in = at.input;
  std::u32string text;
  const auto pass = [&in](std::uint64_t count, std::u32string* into) {
    while (count > 0) {
      const TextView rest = in.segmentRest();
      const TextView part = rest.substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(count, rest.size())));
      if (into != nullptr) into->append(part);
      in.advanceOver(part);
      count -= part.size();
    }
  };
  const TextView first = in.segmentRest();
  // Mostly the text lies in one segment, and is copied once.
  const bool inFirst = search.before <= first.size();
  pass(search.before, inFirst ? nullptr : &text);
  pass(needle.size(), nullptr);
  const Cursor next{in, at.state};
  const Text found = Text::copy(inFirst ? first.substr(0, search.before) : TextView(text), env.arena);
  return succeed(next, found, true, env.noError(next));
}

}  // namespace morvane::scan
