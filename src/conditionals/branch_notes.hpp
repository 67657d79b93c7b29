// Branch notes: what is known about a text that a conditional put back (a
// branch). A branch is read again where it was put, and the branch of a
// conditional nested in another is read again at every level, so two facts
// are kept with it:
//  - where it lies: a branch is written in a region of the arena that may
//    have room at both ends, and a branch made of an earlier one with text
//    before or after it is written around the earlier one in place, so that
//    nested branches cost the characters they add, not all of them again;
//  - where it reads as a run of plain items for the loops that read the
//    conditionals' bodies: a loop that meets such a run takes the run's text
//    at once instead of reading it item by item (see takeRun).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "combinators/primitives.hpp"

namespace morvane::conditionals {

/// The loops that take runs: the element loop of a body up to "\fi", and the
/// argument-item loops of \iftrue up to "\fi" and up to "\else".
enum class RunKind : std::uint8_t { Elements, ArgumentsToFi, ArgumentsToElse };
inline constexpr std::size_t kRunKinds = 3;

/// A run: from every item boundary in [from, to), the loop of its kind reads
/// items up to `to` that each read alike whatever follows them (a plain
/// character with at most one space before it, and where the kind allows it a
/// control sequence without a meaning that would read on), none of which ends
/// the loop, and the last of which is a character. Runs hold no line feed and
/// no tab.
///
/// A loop that takes a run passes none of the places inside it, and notes no
/// end texts met there for the records of its failure (see FailureMemo). None
/// is missed: the records of \iftrue's loops are told by their kind alone,
/// and at the places of an element run the only end texts are "\else" and
/// "\or", which end no loop of the element parser.
struct Run {
  const char32_t* from = nullptr;
  const char32_t* to = nullptr;
  const char32_t* lastElse = nullptr;  // Elements: where its last "\else" element ends, or nullptr
  // Where its last letter symbol after which the text counts as ending ends
  // (see TextNote::endsBefore), or nullptr: never the end of the run.
  const char32_t* lastTextEnd = nullptr;
};

/// The note of a branch (see Segment::note): every noted text is a branch.
/// Reached only through segments, whose readers see a const note; growing a
/// branch in place changes what the note says about the characters written,
/// never those characters.
struct BranchNote : TextNote {
  mutable char32_t* begin;  // the characters written so far
  mutable char32_t* end;
  std::uint64_t macros;  // the version of the macro table in which the runs were told
  mutable Run runs[kRunKinds];
};

/// Characters of a branch.
struct BranchText {
  const BranchNote* note;
  TextView chars;
};

/// A branch holding `chars`, its runs told in `state`. The same characters
/// in the same state give the same branch (see MadeTexts). `endsBefore`:
/// offsets in `chars`, each in (0, chars.size()), before which its text
/// counts as ending (see TextNote::endsBefore); a branch with such places is
/// always a new one.
BranchText newBranch(TextView chars, const TexState& state, Env& env, std::span<const std::size_t> endsBefore = {});

/// `before`, then the characters `inner` of `note`, then `after`, as
/// characters of a branch, where `inner` reaches the ends of `note`'s text
/// that grow: written around `inner` in place where there is room and the
/// runs were told in `state`, else copied into a new branch with room to
/// grow. The same parts give the same characters, even once `inner` no longer
/// reaches those ends; otherwise nothing (`note` is nullptr). Where `inner`
/// counts as ending stays so; `endsBefore` adds such places (as newBranch's,
/// offsets in the whole text, none in `inner`), and then the text is always
/// made again.
BranchText grownBranch(const TextNote& note, TextView before, TextView inner, TextView after, const TexState& state,
                       Env& env, std::span<const std::size_t> endsBefore = {});

/// The run of `kind` that a loop at `at` can take: `at` is at an item
/// boundary inside the run, in a segment that holds the rest of it, and the
/// state is the one in which the run was told. Never where errors are shown
/// or at the deepest nesting (where the element parser stops the run).
const Run* runAt(const Cursor& at, const Env& env, RunKind kind);

/// The cursor after the run `run` taken at `at` (see runAt).
Cursor afterRun(const Cursor& at, const Run& run);

/// The first "\else" element among the elements of the run text `chars`
/// (read from its start), as offsets [start, end) in `chars`; start is
/// chars.size() when there is none.
struct ElseElement {
  std::size_t start;
  std::size_t end;
};
ElseElement firstElseElement(TextView chars, const Run& run);

}  // namespace morvane::conditionals
