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
  if (!t.empty() && !env.errors.on() && (at.input.atEnd() || at.input.peek() != t[0]))
    return fail<TextView>({}, false);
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
    pending = x.error;
    havePending = x.error.hasMessages();
  }
}

/// rememberedGroupReply where the argument memo is in use.
template <class F>
[[gnu::noinline]] Reply<const Tex*> askedGroupReply(const Cursor& at, Env& env, MemoReader reader, F&& read) {
  const std::uint8_t offers = ArgumentMemo::offersOf(env.documentStream);
  if (const Reply<const Tex*>* known = env.arguments.find(reader, at, offers, env.depth)) {
    env.memo.passBoundary();  // as the loop of the group read again would
    return *known;
  }
  if (!env.arguments.logging()) return read();
  // What else a reading could change: the rewrite bound's count, and the
  // document stream's offers (an environment met takes the offer open).
  const std::uint64_t rewrites = env.rewrites.total();
  Reply<const Tex*> r = read();
  if (r.ok && env.rewrites.total() == rewrites && ArgumentMemo::offersOf(env.documentStream) == offers)
    env.arguments.log(reader, at, offers, r, env.depth);
  return r;
}

/// The group that `read()` reads at `at`, `reader` naming it in the argument
/// memo: a reply that a failed reading of a command kept there is handed
/// back, and one read while such a reading runs is logged (see ArgumentMemo).
template <class F>
Reply<const Tex*> rememberedGroupReply(const Cursor& at, Env& env, MemoReader reader, F&& read) {
  if (env.errors.on() || !env.arguments.inUse()) return read();
  return askedGroupReply(at, env, reader, read);
}

/// What a quick hook that reads a run of items (see rememberedManyTillFold) did:
/// whether it read any, and whether a boundary it passed stopped the loop.
struct QuickRun {
  bool read;
  bool stopped;
};

/// "X up to Y" whose failure is remembered for the places the loop passed.
/// What a reading from a place meets depends only on the place, the state
/// and the item reader (with its mode), not on which loop asked: loops that
/// share an item reader (see itemReaderOf) share the records. A record holds
/// the end texts that came up at the item boundaries from its place to where
/// the reading failed, so that an enclosing loop, of any kind, that reaches
/// a recorded place fails there at once when its own end never came up,
/// instead of reading the rest of the input again (k unclosed openers would
/// otherwise cost k readings of what follows them). Where its end may have
/// come up, it reads on as it would have. Used only where no errors are
/// recorded: the remembered failure carries no error.
/// `tag` tells the loop's end text apart where the key does not (an
/// environment's name, a formula's closer; see loopEndTexts).
/// `quick(cursor)` may read an item the cheap way: where it knows that `end`
/// fails at the cursor without consuming input and can tell the item that
/// `item` would read, it hands that to the loop's own `onItem`, moves the
/// cursor past it and says true; otherwise it says false and leaves the cursor.
/// A hook `quick(cursor, boundary)` reads such items one after another: after
/// each it moves the cursor past it and calls `boundary(cursor)`, which passes
/// that item boundary as the loop would and says true when the loop is known
/// to fail from there (then the hook stops); it stops too where it can read no
/// item, and says what it did as a QuickRun. The items it reads must not run
/// loops of their own nor rewrite the input.
template <class F, class E, class G, class Q>
Reply<Unit> rememberedManyTillFoldWithoutErrors(const Cursor& at, Env& env, MemoReader key, F&& item, E&& end,
                                                G&& onItem, TextView tag, Q&& quick);

template <class F, class E, class G, class Q = bool (*)(Cursor&)>
Reply<Unit> rememberedManyTillFold(const Cursor& at, Env& env, MemoReader key, F&& item, E&& end, G&& onItem,
                                   TextView tag = {}, Q&& quick = nullptr) {
  if (env.errors.on()) return manyTillFold(at, env, item, end, onItem);
  return rememberedManyTillFoldWithoutErrors(at, env, key, item, end, onItem, tag, quick);
}

/// rememberedManyTillFold where no errors are recorded. Its one reply is
/// made in the caller's place: every way out returns the same variable.
template <class F, class E, class G, class Q>
Reply<Unit> rememberedManyTillFoldWithoutErrors(const Cursor& at, Env& env, MemoReader key, F&& item, E&& end,
                                                G&& onItem, TextView tag, Q&& quick) {
  // The places kept: the first, every one after an item that ran loops of
  // its own or rewrote the input, and one in kKeep of the others. A loop
  // that runs into this one's places then meets a kept one after at most
  // kKeep - 1 items that each read a few characters.
  constexpr std::uint64_t kKeep = 16;
  std::uint64_t plainSince = 0;  // places passed since the last kept, after plain items
  std::uint64_t boundariesBefore = 0;
  std::uint64_t rewritesBefore = 0;
  const LoopFacts facts = env.loopFacts.of(key, tag);
  const MemoReader reader = facts.reader;
  const std::uint64_t ownEnd = facts.ownEnd;
  const std::uint64_t maker = facts.maker;
  // This loop's places lie on env.loopPlaces from `base` on; loops run inside
  // an item leave the stack as they found it.
  ValueStack<LoopPlace>& places = env.loopPlaces;
  ValueStack<std::uint32_t>& passedRecords = env.loopRecordsPassed;
  const std::size_t base = places.size();
  const std::size_t passedBase = passedRecords.size();
  struct Unwind {
    ValueStack<LoopPlace>& places;
    std::size_t base;
    ValueStack<std::uint32_t>& records;
    std::size_t recordsBase;
    ~Unwind() {
      places.shrinkTo(base);
      records.shrinkTo(recordsBase);
    }
  } unwind{places, base, passedRecords, passedBase};
  std::size_t passed = 0;  // item boundaries passed
  // The first record met: the places from there on are recorded already.
  bool joined = false;
  FailureMemo::LoopFailure rest{};
  bool stoppedAtStart = false;  // failed at once at the first place
  bool startConsumed = true;
  Cursor last = at;  // the place where the loop's item failed without consuming input
  bool keptLast = false;  // whether the last place passed was kept
  // Notes a place passed where no record is and none was met before: kept
  // when `keep` says so or it is the kKeep-th plain one since the last kept.
  auto notePlace = [&](const Cursor& c, bool keep) {
    if (keep || ++plainSince >= kKeep) {
      places.push_back(LoopPlace{c, 0, true});
      plainSince = 0;
      keptLast = true;
    } else {
      keptLast = false;
    }
    places.back().endTexts |= endtexts::at(c.input);
  };
  auto countBoundary = [&] {
    ++passed;
    env.memo.passBoundary();
    boundariesBefore = env.memo.boundariesPassed();
    rewritesBefore = env.rewrites.total();
  };
  // Passes one item boundary; true when the loop is known to fail from there.
  // Inlined where it is asked: it runs before nearly every item.
  auto pass = [&](const Cursor& c) __attribute__((always_inline)) {
    if (const std::uint32_t record = env.memo.findLoop(reader, c); record != FailureMemo::kNoRecord) {
      const FailureMemo::LoopFailure& known = env.memo.loopRecord(record);
      const bool fails = known.hasFailed(maker) || (ownEnd != 0 && (known.endTexts & ownEnd) == 0);
      if (fails && passed == 0) {
        stoppedAtStart = true;
        startConsumed = known.consumed;
      }
      if (!joined) {
        joined = true;
        rest = known;
      }
      if (fails) return true;
      passedRecords.push_back(record);
    } else if (!joined) {
      const bool plain =
          env.memo.boundariesPassed() == boundariesBefore && env.rewrites.total() == rewritesBefore;
      notePlace(c, passed == 0 || !plain);
    }
    countBoundary();
    return false;
  };
  bool stopped = false;       // failed at once at a recorded place
  bool itemFailed = false;    // the last item read failed
  bool itemFailedEmpty = false;  // the last item read failed without consuming input
  // The items read the cheap way pass the same places as the general loop would.
  Cursor from = at;
  bool quickConsumed = false;
  bool fromPassed = false;  // `from` was passed already
  // An item boundary after an item read the cheap way: that item ran no
  // loops and rewrote nothing, so the place is a plain one.
  auto passPlain = [&](const Cursor& c) {
    if (joined || env.memo.findLoop(reader, c) != FailureMemo::kNoRecord) return pass(c);
    notePlace(c, false);
    countBoundary();
    return false;
  };
  if constexpr (std::is_invocable_r_v<QuickRun, Q&, Cursor&, decltype(passPlain)&>) {
    if (pass(from)) {
      stopped = true;
    } else {
      const QuickRun run = quick(from, passPlain);
      quickConsumed = run.read;
      stopped = run.stopped;
      fromPassed = !run.stopped;
    }
  } else if constexpr (!std::is_pointer_v<std::decay_t<Q>>) {
    for (;;) {
      if (pass(from)) {
        stopped = true;
        break;
      }
      if (!quick(from)) {
        fromPassed = true;
        break;
      }
      quickConsumed = true;
    }
  }
  using EndReply = std::decay_t<ReplyOf<E>>;
  // Each reply is made in the loop's own place, not copied there.
  auto endOrKnownFailure = [&](const Cursor& c) -> EndReply {
    if (fromPassed) {
      fromPassed = false;
    } else if (pass(c)) {
      stopped = true;
      return fail<typename EndReply::Value>(ParseError{}, true);  // stops the loop as a failure
    }
    return end(c);
  };
  auto itemOrFailure = [&](const Cursor& c) {
    auto x = item(c);
    itemFailed = !x.ok;
    itemFailedEmpty = !x.ok && !x.consumed;
    if (itemFailedEmpty) last = c;
    return x;
  };
  Reply<Unit> r = stopped ? fail<Unit>(ParseError{}, true)
                          : manyTillFold(from, env, itemOrFailure, endOrKnownFailure, onItem);
  if (quickConsumed) r.consumed = true;
  if (r.ok) return r;
  if (stoppedAtStart) r.consumed = startConsumed;
  // A loop stopped by its own end test (which failed after consuming input:
  // neither a recorded place nor its item stopped it) tells nothing about
  // other loops.
  if (!stopped && !itemFailed) return r;
  // From the recorded places read through, this loop is known to fail too.
  for (std::size_t i = passedBase; i < passedRecords.size(); ++i) env.memo.addLoopFailed(passedRecords[i], maker);
  if (places.size() == base) return r;
  // The place where the item failed empty reads no item from there.
  if (itemFailedEmpty && !stopped && !joined) {
    if (keptLast) places.back().consumed = false;
    else places.push_back(LoopPlace{last, endtexts::at(last.input), false});
  }
  // Each kept place's record holds the end texts from it to where the reading stopped.
  std::uint64_t after = joined ? rest.endTexts : 0;
  for (std::size_t i = places.size(); i-- > base;) {
    after |= places[i].endTexts;
    if (places[i].live)
      env.memo.recordLoop(reader, places[i].at, FailureMemo::LoopFailure{after, {maker}, places[i].consumed});
  }
  return r;
}

}  // namespace morvane
