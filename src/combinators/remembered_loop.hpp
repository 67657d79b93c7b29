// The remembered loop: "X up to Y" whose failure is remembered for the places
// it passed, so that a later loop that reaches one of them fails there at once
// instead of reading the rest of the input again (k unclosed openers would
// otherwise cost k readings of what follows them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "combinators/env.hpp"
#include "combinators/primitives.hpp"

namespace morvane {

/// What a quick hook that reads a run of items (see rememberedManyTillFold) did:
/// whether it read any, and whether a boundary it passed stopped the loop.
struct QuickRun {
  bool read;
  bool stopped;
};

/// The reply of a loop's end test, `end(cursor)` or `end(cursor, absent)`.
template <class E>
using EndReplyOf = typename std::conditional_t<std::is_invocable_v<E&, const Cursor&, bool>,
                                               std::invoke_result<E&, const Cursor&, bool>,
                                               std::invoke_result<E&, const Cursor&>>::type;

/// One run of a remembered loop where no errors are recorded: the places it
/// keeps on `env.loopPlaces`, the records it meets on the way, and what it
/// records when it fails. The places kept are the first, every one after an
/// item that ran loops of its own or rewrote the input, and one in kKeep of
/// the others: a loop that runs into this one's places then meets a kept one
/// after at most kKeep - 1 items that each read a few characters. Loops run
/// inside an item leave the stacks as they found them.
class RememberedLoop {
 public:
  RememberedLoop(const Cursor& at, Env& env, const LoopKind& key, TextView tag)
      : env_(env),
        endTexts_(env.grammar->endTexts),
        facts_(env.loopFacts.of(key, tag, endTexts_, env.elements)),
        places_(env.loopPlaces),
        passedRecords_(env.loopRecordsPassed),
        base_(places_.size()),
        passedBase_(passedRecords_.size()),
        last_(at) {}
  ~RememberedLoop() {
    places_.shrinkTo(base_);
    passedRecords_.shrinkTo(passedBase_);
  }
  RememberedLoop(const RememberedLoop&) = delete;
  RememberedLoop& operator=(const RememberedLoop&) = delete;

  /// Whether the loop stopped before its general reading started.
  bool stopped() const { return stopped_; }

  /// Reads the items at `from` that `quick` can read the cheap way (see
  /// rememberedManyTillFold), passing the same places as the general loop
  /// would, and leaves `from` after them.
  template <class Q>
  void readQuickly(Cursor& from, Q& quick) {
    if constexpr (std::is_invocable_r_v<QuickRun, Q&, Cursor&, Boundary&>) {
      if (passes(from)) {
        stopped_ = true;
        return;
      }
      Boundary boundary{*this};
      const QuickRun run = quick(from, boundary);
      quickConsumed_ = run.read;
      stopped_ = run.stopped;
      fromPassed_ = !run.stopped;
    } else if constexpr (!std::is_pointer_v<std::decay_t<Q>>) {
      for (;;) {
        if (passes(from)) {
          stopped_ = true;
          return;
        }
        if (!quick(from)) {
          fromPassed_ = true;
          return;
        }
        quickConsumed_ = true;
      }
    }
  }

  /// The loop's end test at `c`, after passing the item boundary there: a
  /// failure after consuming input, which stops the loop, where the loop is
  /// known to fail from `c`. An end test `end(c, absent)` is told whether
  /// the loop's own end text is surely absent at `c` (see EndTexts).
  template <class E>
  std::decay_t<EndReplyOf<E>> endAt(E& end, const Cursor& c) {
    if (fromPassed_) {
      fromPassed_ = false;
    } else if (passes(c)) {
      stopped_ = true;
      return fail<typename std::decay_t<EndReplyOf<E>>::Value>(ParseError{}, true);
    }
    if constexpr (std::is_invocable_v<E&, const Cursor&, bool>)
      return end(c, facts_.ownEnd != 0 && (endsHere_ & facts_.ownEnd) == 0);
    else
      return end(c);
  }

  /// The loop's item at `c`, noting how it failed. No item is read after one
  /// that failed: the flags are set once, by the last.
  template <class F>
  auto itemAt(F& item, const Cursor& c) {
    auto x = item(c);
    if (!x.ok) [[unlikely]] {
      itemFailed_ = true;
      itemFailedEmpty_ = !x.consumed;
      if (itemFailedEmpty_) last_ = c;
    }
    return x;
  }

  /// Completes the loop's reply `r`; where it is a failure that tells about
  /// other loops, records it for the places passed.
  void finish(Reply<Unit>& r) {
    if (quickConsumed_) r.consumed = true;
    if (!r.ok) recordFailure(r);
  }

 private:
  /// The quick hook's item boundaries: an item read the cheap way ran no
  /// loops and rewrote nothing, so the place after it is a plain one.
  struct Boundary {
    RememberedLoop& loop;
    [[gnu::always_inline]] bool operator()(const Cursor& c) const { return loop.passesPlain(c); }
  };

  static constexpr std::uint64_t kKeep = 16;

  /// Passes one item boundary; true when the loop is known to fail from there.
  /// Inlined where it is asked: it runs before nearly every item.
  [[gnu::always_inline]] bool passes(const Cursor& c) {
    if (const std::uint32_t record = env_.memo.findLoop(facts_.reader, c); record != FailureMemo::kNoRecord)
      return meetsRecord(record);
    if (!joined_) {
      const bool plain = env_.memo.boundariesPassed() == boundariesBefore_ && env_.rewrites.total() == rewritesBefore_;
      notePlace(c, passed_ == 0 || !plain);
    }
    countBoundary();
    return false;
  }

  /// `passes` after an item read the cheap way.
  [[gnu::always_inline]] bool passesPlain(const Cursor& c) {
    if (joined_ || env_.memo.findLoop(facts_.reader, c) != FailureMemo::kNoRecord) return passes(c);
    notePlace(c, false);
    countBoundary();
    return false;
  }

  /// Passes a place that holds `record`: the first record met stands for
  /// the places from there on. True when the loop is known to fail there.
  bool meetsRecord(std::uint32_t record) {
    const FailureMemo::LoopFailure& known = env_.memo.loopRecord(record);
    const bool fails = known.hasFailed(facts_.maker) || (facts_.ownEnd != 0 && (known.endTexts & facts_.ownEnd) == 0);
    if (fails && passed_ == 0) {
      stoppedAtStart_ = true;
      startConsumed_ = known.consumed;
    }
    if (!joined_) {
      joined_ = true;
      joinedEndTexts_ = known.endTexts;
      // No place is noted from here on: the end texts here are not known.
      endsHere_ = ~std::uint64_t{0};
    }
    if (fails) return true;
    passedRecords_.push_back(record);
    countBoundary();
    return false;
  }

  /// Notes a place passed where no record is and none was met before: kept
  /// when `keep` says so or it is the kKeep-th plain one since the last kept.
  [[gnu::always_inline]] void notePlace(const Cursor& c, bool keep) {
    if (keep || ++plainSince_ >= kKeep) {
      places_.push_back(LoopPlace{c, 0, true});
      plainSince_ = 0;
      keptLast_ = true;
    } else {
      keptLast_ = false;
    }
    endsHere_ = endTexts_.at(c.input);
    places_.back().endTexts |= endsHere_;
  }

  [[gnu::always_inline]] void countBoundary() {
    ++passed_;
    env_.memo.passBoundary();
    boundariesBefore_ = env_.memo.boundariesPassed();
    rewritesBefore_ = env_.rewrites.total();
  }

  /// Records the failure `r` of this loop for the places it kept and the
  /// records it read through.
  void recordFailure(Reply<Unit>& r);

  Env& env_;
  const EndTexts& endTexts_;
  const LoopFacts facts_;
  ValueStack<LoopPlace>& places_;  // this loop's from base_ on
  ValueStack<std::uint32_t>& passedRecords_;
  const std::size_t base_;
  const std::size_t passedBase_;
  std::uint64_t plainSince_ = 0;  // places passed since the last kept, after plain items
  std::uint64_t boundariesBefore_ = 0;
  std::uint64_t rewritesBefore_ = 0;
  std::size_t passed_ = 0;                      // item boundaries passed
  bool joined_ = false;                         // a record was met: the places from there on are recorded already
  std::uint64_t joinedEndTexts_ = 0;            // the end texts of the first record met
  std::uint64_t endsHere_ = ~std::uint64_t{0};  // the end texts at the place passed last; all where not known
  bool stoppedAtStart_ = false;                 // failed at once at the first place
  bool startConsumed_ = true;
  Cursor last_;                   // the place where the loop's item failed without consuming input
  bool keptLast_ = false;         // whether the last place passed was kept
  bool stopped_ = false;          // failed at once at a recorded place
  bool itemFailed_ = false;       // the last item read failed
  bool itemFailedEmpty_ = false;  // the last item read failed without consuming input
  bool quickConsumed_ = false;    // the quick hook read items
  bool fromPassed_ = false;       // the place the general reading starts from was passed already
};

/// "X up to Y" whose failure is remembered for the places the loop passed.
/// What a reading from a place meets depends only on the place, the state
/// and the item reader (with its mode), not on which loop asked: loops that
/// share an item reader (see LoopKind) share the records. A record holds
/// the end texts that came up at the item boundaries from its place to where
/// the reading failed, so that an enclosing loop, of any kind, that reaches
/// a recorded place fails there at once when its own end never came up.
/// Where its end may have come up, it reads on as it would have. Used only
/// where no errors are recorded: the remembered failure carries no error.
/// `tag` tells the loop's end text apart where the key does not (an
/// environment's name, a formula's closer; see LoopEnd).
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
Reply<Unit> rememberedManyTillFoldWithoutErrors(const Cursor& at, Env& env, const LoopKind& key, F&& item, E&& end,
                                                G&& onItem, TextView tag, Q&& quick) {
  RememberedLoop loop(at, env, key, tag);
  Cursor from = at;
  loop.readQuickly(from, quick);
  auto endAt = [&](const Cursor& c) { return loop.endAt(end, c); };
  auto itemAt = [&](const Cursor& c) { return loop.itemAt(item, c); };
  // The one reply, made in the caller's place.
  Reply<Unit> r = loop.stopped() ? fail<Unit>(ParseError{}, true) : manyTillFold(from, env, itemAt, endAt, onItem);
  loop.finish(r);
  return r;
}

/// `end` may also be `end(cursor, absent)`: where `absent` is true, the end
/// texts the loop notes at the cursor say that the loop's own end text
/// (see LoopEnd) does not begin there, after blanks; `end` must then fail
/// without consuming input, as it would have, and may do so at once.
template <class F, class E, class G, class Q = bool (*)(Cursor&)>
Reply<Unit> rememberedManyTillFold(const Cursor& at, Env& env, const LoopKind& key, F&& item, E&& end, G&& onItem,
                                   TextView tag = {}, Q&& quick = nullptr) {
  if (env.errors.on()) {
    if constexpr (std::is_invocable_v<E&, const Cursor&, bool>) {
      auto unknown = [&](const Cursor& c) { return end(c, false); };
      return manyTillFold(at, env, item, unknown, onItem);
    } else {
      return manyTillFold(at, env, item, end, onItem);
    }
  }
  return rememberedManyTillFoldWithoutErrors(at, env, key, item, end, onItem, tag, quick);
}

}  // namespace morvane
