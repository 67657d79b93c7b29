// Small sequencing helpers of the definition commands: where a reading stands,
// blanks before a step, an opening character before a step, and optional
// parts that fall back to a default.
#pragma once

#include "combinators/primitives.hpp"
#include "scan/blanks.hpp"

namespace morvane::definitions {

/// Where a reading stands: its cursor, whether it consumed, its error.
template <class T>
Reply<Unit> progress(const Reply<T>& r) {
  return succeed(r.next, Unit{}, r.consumed, r.error);
}

/// After `sofar`: blanks (dropped), then `reader`.
template <class F>
auto afterBlanks(const Reply<Unit>& sofar, Env& env, F&& reader) {
  auto blanks = then(sofar, scan::parseBlanks(sofar.next, env), env);
  return then(blanks, reader(blanks.next), env);
}

/// The character `open`, then `inner` (yielding a T), tentatively as a whole.
template <class T, class F>
Reply<T> openedThen(const Cursor& at, Env& env, char32_t open, F&& inner) {
  auto c = charReader(at, env, open);
  if (!c.ok) return failAs<T>(c);
  return tentative(then(c, inner(c.next), env));
}

/// A tentative part that yields `fallback`, consuming nothing, when it fails.
template <class T, class F>
Reply<T> optionalPart(const Cursor& at, T fallback, F&& part) {
  Reply<T> r = tentative(part(at));
  if (r.ok) return r;
  return succeed(at, std::move(fallback), false, r.error);
}

}  // namespace morvane::definitions
