// The reader vocabulary: a Cursor (remaining input and TexState) is what a
// reader runs on, a Reply<T> is how it ends. Four outcomes: ok or failed, each
// with or without consumed input. On failure the caller still holds the cursor
// it started from, which is how backtracking works: nothing is undone in place.
#pragma once

#include "combinators/input.hpp"
#include "combinators/parse_error.hpp"
#include "model/tex_state.hpp"

namespace morvane {

struct Cursor {
  Input input;
  TexState state;
  Point point() const { return input.point(); }
};

template <class T>
struct Reply {
  using Value = T;
  bool ok = false;
  bool consumed = false;
  Cursor next{};  // meaningful when ok
  T value{};
  ParseError error{};
};

/// No value: the result of readers run for their effect on the input.
struct Unit {};

template <class T>
Reply<T> succeed(const Cursor& next, T value, bool consumed, ParseError error) {
  return Reply<T>{true, consumed, next, std::move(value), error};
}
template <class T>
Reply<T> fail(ParseError error, bool consumed) {
  Reply<T> r;
  r.consumed = consumed;
  r.error = error;
  return r;
}
/// The same failure, with another value type.
template <class T, class U>
Reply<T> failAs(const Reply<U>& failed) {
  return fail<T>(failed.error, failed.consumed);
}

}  // namespace morvane
