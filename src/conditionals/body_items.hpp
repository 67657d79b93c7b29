// The body of the conditionals that read elements up to "\fi": \ifcase,
// \iffalse, \ifnum, \ifmmode and \ifx. A conditional inside the body is one
// element, resolved where it stands with its own "\fi", so only a "\fi" that
// no nested conditional, group, formula or environment took ends the body.
//
// Failures are remembered. An unclosed conditional reads the rest of the
// input and fails; the enclosing one then takes its command as plain text and
// reads on over the same places. The loop fails at once at a place where a
// loop of these bodies failed before (they end at the same marker, so the
// outcome from a place depends on the place, the state and the mode alone),
// and a conditional fails at once where it failed before: k unclosed
// conditionals cost one reading of what follows them, not 2^k.
#pragma once

#include "combinators/grammar.hpp"
#include "combinators/primitives.hpp"
#include "conditionals/branch_texts.hpp"

namespace morvane::conditionals {

/// Elements of `mode` appended to `items` until "\fi" (with the blanks before
/// it, consumed and dropped). Fails at the end of the input. A run of a
/// branch (see branch_notes.hpp) is one item.
Reply<Unit> fiBodyItems(const Cursor& at, Env& env, Mode mode, BodyItems& items);

/// An item of a loop of `kind`: the run at `at`, appended to `runs`, with a
/// marker node for its value (see isRunMarker). Fails without consuming
/// input where no run can be taken.
Reply<const Tex*> takenRun(const Cursor& at, Env& env, RunKind kind, BodyItems& runs);
/// Whether `node` is the value of a run taken by takenRun.
bool isRunMarker(const Tex* node);

/// Runs `read`, a conditional whose body is read by fiBodyItems, at the place
/// after its name unless it is known to fail there.
template <class F>
Reply<const Tex*> rememberedConditional(const Cursor& afterName, Env& env, Mode mode, MemoKind tex, MemoKind math,
                                        F&& read) {
  return env.memo.run<const Tex*>(mode == Mode::Math ? math : tex, afterName, std::forward<F>(read));
}

}  // namespace morvane::conditionals
