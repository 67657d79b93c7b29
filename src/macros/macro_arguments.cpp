/*
 * Gathers call arguments item by item until the count is met or the enclosing group ends, and
 * counts parameters in a \def text.
 */
#include "macros/macro_arguments.hpp"

#include "macros/argument_ends.hpp"
#include "macros/argument_item.hpp"

namespace morvane::macros {

Reply<Unit> macroArguments(const Cursor& at, Env& env, std::int64_t count, Mode mode, MacroArguments& into) {
  Cursor cur = at;
  bool consumed = false;
  ParseError pending = env.noError(at);  // the error of the last item, for an empty outcome after it
  for (std::int64_t remaining = count; remaining != 0;) {
    auto end = tentative(lookAhead(cur, env, argumentGroupEnd(cur, env)));
    if (end.ok) {
      // With a count of 3 and one argument read, remaining is 2, so padding becomes 2; a negative
      // count leaves padding untouched.
      if (remaining > 0) into.padding = static_cast<std::uint64_t>(remaining);
      // The end was only looked at, so cur still stands before it.
      return succeed(cur, Unit{}, consumed, env.merge(pending, end.error));
    }
    auto item = tentative(argumentItem(cur, env, mode));
    if (!item.ok) return fail<Unit>(env.merge(pending, env.merge(end.error, item.error)), consumed);
    into.nodes.push_back(item.value);
    cur = item.next;
    consumed = true;
    pending = item.error;
    if (remaining > 0) --remaining;
  }
  return succeed(cur, Unit{}, consumed, pending);
}

std::size_t defParameterCount(std::span<const Tex* const> parameterText) {
  std::size_t count = 0;
  // Delimiter nodes are skipped: "#1.#2" counts 2.
  for (const Tex* node : parameterText)
    if (node->kind == TexKind::DefArgExp) ++count;
  return count;
}

}  // namespace morvane::macros
