// The facility's operations: character tests, keywords, sequence, ordered
// alternatives, tentative readers, look-ahead, not-followed-by, repetition and
// labels, with the commit rule and error merging of a Parsec-style parser:
// `a` or else `b` tries `b` only when `a` failed without consuming input.
//
// A reader here is any callable taking a `const Cursor&` and returning a
// Reply<T>; grammar code passes lambdas that capture the Env.
#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "combinators/env.hpp"
#include "model/show_text.hpp"

namespace morvane {

template <class F>
using ReplyOf = std::invoke_result_t<F&, const Cursor&>;

//=== errors of the character readers ===//

/// The error of a character test that met `at`'s next character (or the end).
inline ParseError unexpectedHere(const Cursor& at, Env& env) {
  if (!env.errors.on()) return {};
  std::string found;
  if (!at.input.atEnd()) {
    const char32_t c = at.input.peek();
    found = showQuotedText(TextView(&c, 1));
  }
  return env.errors.message(at.point(), MessageKind::SysUnexpected, std::move(found));
}

/// Replaces the expectations of an error made without consuming input by `text`.
template <class T>
Reply<T> labelled(Reply<T> r, Env& env, std::string_view text) {
  if (!r.consumed && env.errors.on() && (!r.ok || r.error.hasMessages())) r.error = env.errors.label(r.error, text);
  return r;
}

//=== character tests ===//

/// One character satisfying `pred`; no expectation of its own.
template <class P>
Reply<char32_t> satisfy(const Cursor& at, Env& env, P&& pred) {
  if (!at.input.atEnd()) {
    const char32_t c = at.input.peek();
    if (pred(c)) {
      Cursor next{at.input.next(), at.state};
      return succeed(next, c, true, env.noError(next));
    }
  }
  return fail<char32_t>(unexpectedHere(at, env), false);
}

/// One character satisfying `pred`, expecting `label`.
template <class P>
Reply<char32_t> satisfyLabelled(const Cursor& at, Env& env, P&& pred, std::string_view label) {
  if (!at.input.atEnd() && pred(at.input.peek())) {
    Cursor next{at.input.next(), at.state};
    return succeed(next, at.input.peek(), true, env.noError(next));
  }
  if (!env.errors.on()) return fail<char32_t>({}, false);
  return fail<char32_t>(env.errors.label(unexpectedHere(at, env), label), false);
}

/// The failure of charReader(at, env, c) where c is not next.
Reply<char32_t> charReaderFailure(const Cursor& at, Env& env, char32_t c);
/// The single character c, expecting c shown between double quotes.
inline Reply<char32_t> charReader(const Cursor& at, Env& env, char32_t c) {
  if (!at.input.atEnd() && at.input.peek() == c) {
    Cursor next{at.input.next(), at.state};
    return succeed(next, c, true, env.noError(next));
  }
  if (!env.errors.on()) return fail<char32_t>({}, false);
  return charReaderFailure(at, env, c);
}

/// Moves `in` past `t` where the input starts with it; otherwise says false
/// and leaves `in` where the first character that differs was met (or at
/// the end), having passed the `matched` characters before it.
inline bool takeText(Input& in, TextView t, std::size_t& matched) {
  // Within one text, a keyword without line feeds or tabs moves the column
  // by its length: compared in place, and passed at once.
  const TextView rest = in.segmentRest();
  // Most keywords are one character.
  if (t.size() == 1 && !rest.empty() && t[0] != U'\n' && t[0] != U'\t') {
    if (rest[0] != t[0]) {
      matched = 0;
      return false;
    }
    in.advanceInLine(1);
    matched = 1;
    return true;
  }
  if (t.size() <= rest.size()) {
    std::size_t i = 0;
    bool inLine = true;
    for (; i < t.size(); ++i) {
      const char32_t c = t[i];
      if (rest[i] != c) break;
      inLine = inLine && c != U'\n' && c != U'\t';
    }
    if (i < t.size()) {
      // Within this text: no text ends on the way to the character that differs.
      for (std::size_t k = 0; k < i; ++k) in.advance();
      matched = i;
      return false;
    }
    if (inLine) {
      if (i > 0) in.advanceInLine(static_cast<std::uint32_t>(i));
      matched = i;
      return true;
    }
  }
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (in.atEnd() || in.peek() != t[i]) {
      matched = i;
      return false;
    }
    in.advance();
  }
  matched = t.size();
  return true;
}

/// The failure of keyword(at, env, t) where `in` met a character that differs
/// after `matched` characters.
Reply<TextView> keywordFailure(const Cursor& at, Env& env, TextView t, const Input& in, std::size_t matched);
/// The keyword t: fails without consuming when its first character is missing,
/// after consuming when a later one is; either error stands at the keyword's start.
inline Reply<TextView> keyword(const Cursor& at, Env& env, TextView t) {
  // Most keywords are asked where their first character is not next.
  if (!t.empty() && !env.errors.on() && (at.input.atEnd() || at.input.peek() != t[0])) return fail<TextView>({}, false);
  Input in = at.input;
  std::size_t matched = 0;
  if (!takeText(in, t, matched)) return keywordFailure(at, env, t, in, matched);
  Cursor next{in, at.state};
  return succeed(next, t, !t.empty(), env.noError(next));
}

//=== sequence and alternatives ===//

/// `then(first, second, env)` made in `second`'s own place.
template <class A, class B>
void thenInPlace(const Reply<A>& first, Reply<B>& second, Env& env) {
  if (second.consumed) return;
  second.consumed = first.consumed;
  if (first.error.hasMessages()) second.error = env.merge(first.error, second.error);
}

/// The reply of "X, then Y": `second` was run on `first.next`.
template <class A, class B>
Reply<B> then(const Reply<A>& first, Reply<B> second, Env& env) {
  thenInPlace(first, second, env);
  return second;
}

/// "X or else Y": `second()` runs only when `first` failed without consuming input.
template <class T, class F>
Reply<T> orElse(Reply<T> first, Env& env, F&& second) {
  if (first.ok || first.consumed) return first;
  Reply<T> s = second();
  if (!s.consumed) s.error = env.merge(first.error, s.error);
  return s;
}

/// Ordered alternatives that are each tried from the same place and undone
/// when they fail: the first success is the result; the errors of the
/// failures before it are merged, and are the error when all fail.
template <class T>
class Alternatives {
 public:
  Alternatives(const Cursor& at, Env& env) : env_(env), running_(env.noError(at)) {}
  /// Takes one alternative's reply; true when it succeeded (then `result()` is it).
  bool tried(const Reply<T>& reply) {
    if (reply.ok) {
      result_ = reply;
      return true;
    }
    running_ = env_.merge(running_, reply.error);
    return false;
  }
  const Reply<T>& result() const { return result_; }
  /// The failure when no alternative succeeded: without consumed input.
  Reply<T> failed() const { return fail<T>(running_, false); }

 private:
  Env& env_;
  ParseError running_;
  Reply<T> result_;
};

/// Tentative: a failure after consuming input becomes one without.
template <class T>
Reply<T> tentative(Reply<T> r) {
  if (!r.ok) r.consumed = false;
  return r;
}

/// Look-ahead: a success hands back the cursor it started from, with an empty error.
template <class T>
Reply<T> lookAhead(const Cursor& at, Env& env, Reply<T> r) {
  if (r.ok) {
    r.consumed = false;
    r.next = at;
    r.error = env.noError(at);
  }
  return r;
}

/// Not followed by X: fails (without consuming) when X succeeds, naming X's value,
/// shown by `show`, as unexpected at the position after it.
template <class F, class S>
Reply<Unit> notFollowedBy(const Cursor& at, Env& env, F&& reader, S&& show) {
  auto r = reader(at);
  if (r.ok) {
    if (!env.errors.on()) return fail<Unit>({}, false);
    return fail<Unit>(env.errors.message(r.next.point(), MessageKind::Unexpected, show(r.value)), false);
  }
  return succeed(at, Unit{}, false, r.error);
}

/// Raises the fatal stop of a repetition whose item succeeded without consuming input.
[[noreturn]] void noProgress();

/// Zero or more X: `onItem(value)` for each item read.
template <class F, class G>
Reply<Unit> manyFold(const Cursor& at, Env& env, F&& item, G&& onItem) {
  (void)env;
  Cursor cur = at;
  bool consumed = false;
  for (;;) {
    auto r = item(cur);
    if (!r.ok) {
      if (r.consumed) return fail<Unit>(r.error, true);
      return succeed(cur, Unit{}, consumed, r.error);
    }
    if (!r.consumed) noProgress();
    onItem(r.value);
    cur = r.next;
    consumed = true;
  }
}

/// X up to Y: before each X, Y is tried; Y's success ends the loop (its value dropped).
template <class F, class E, class G>
Reply<Unit> manyTillFold(const Cursor& at, Env& env, F&& item, E&& end, G&& onItem) {
  Cursor cur = at;
  bool consumed = false;
  bool havePending = false;  // an error to merge in front of the next empty outcome
  ParseError pending{};
  auto withPending = [&](const ParseError& e) { return havePending ? env.merge(pending, e) : e; };
  for (;;) {
    auto e = end(cur);
    if (e.ok) {
      if (e.consumed) return succeed(e.next, Unit{}, true, e.error);
      return succeed(e.next, Unit{}, consumed, withPending(e.error));
    }
    if (e.consumed) return fail<Unit>(e.error, true);
    auto x = item(cur);
    if (!x.ok) {
      if (x.consumed) return fail<Unit>(x.error, true);
      return fail<Unit>(withPending(env.merge(e.error, x.error)), consumed);
    }
    if (!x.consumed) noProgress();
    onItem(x.value);
    cur = x.next;
    consumed = true;
    // Only an error with messages is merged: the one to keep.
    havePending = x.error.hasMessages();
    if (havePending) pending = x.error;
  }
}

/// rememberedGroupReply where the argument memo is in use.
template <class F>
[[gnu::noinline]] Reply<const Tex*> askedGroupReply(const Cursor& at, Env& env, MemoKind reader, F&& read) {
  const std::uint8_t offers = ArgumentMemo::offersOf(env.documentStream);
  if (const Reply<const Tex*>* known = env.arguments.find(reader, at, offers, env.depth)) {
    env.memo.passBoundary();  // as the loop of the group read again would
    return *known;
  }
  if (!env.arguments.logging()) return read();
  // What else a reading could change: the rewrite bound's count, and the
  // document stream's offers (an environment met takes the offer open).
  const std::uint64_t rewrites = env.rewrites.total();
  // The reading's reply is made in the caller's place.
  return [&] {
    Reply<const Tex*> r = read();
    if (r.ok && env.rewrites.total() == rewrites && ArgumentMemo::offersOf(env.documentStream) == offers)
      env.arguments.log(reader, at, offers, r, env.depth);
    return r;
  }();
}

/// The group that `read()` reads at `at`, `reader` naming it in the argument
/// memo: a reply that a failed reading of a command kept there is handed
/// back, and one read while such a reading runs is logged (see ArgumentMemo).
template <class F>
Reply<const Tex*> rememberedGroupReply(const Cursor& at, Env& env, MemoKind reader, F&& read) {
  if (env.errors.on() || !env.arguments.inUse()) return read();
  return askedGroupReply(at, env, reader, read);
}

}  // namespace morvane
