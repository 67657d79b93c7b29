// Env: the resources of one conversion that every reader shares: the arena for
// nodes and texts, the error arena, the nesting counter, the failure memo and
// the counters of inserted text. None of it is part of the parser state, so
// backtracking does not restore it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "combinators/definition_cache.hpp"
#include "combinators/document_stream.hpp"
#include "combinators/element_memory.hpp"
#include "combinators/failure_memo.hpp"
#include "combinators/grammar.hpp"
#include "combinators/joints.hpp"
#include "combinators/made_texts.hpp"
#include "combinators/parse_error.hpp"
#include "combinators/read_caches.hpp"
#include "combinators/reading_memo.hpp"
#include "combinators/record_count.hpp"
#include "combinators/reply.hpp"
#include "combinators/rewrite_bound.hpp"
#include "combinators/text_index.hpp"
#include "model/arena.hpp"
#include "model/command_names.hpp"
#include "model/fatal_messages.hpp"
#include "morvane/morvane.hpp"

namespace morvane {

/// A grammar without the readers of later modules: every door is a slot.
inline constexpr Grammar kNoGrammar{};

/// The nesting bound of a conversion whose stack holds it: far deeper than
/// real documents, and it keeps the stack a conversion needs bounded.
inline constexpr std::uint32_t kMaxNesting = 5000;

struct Env {
  Arena& arena;
  ErrorArena errors;
  const Grammar* grammar = &kNoGrammar;
  // The records listed by the caches that endElement forgets or keeps.
  RecordCount listed;
  FailureMemo memo;
  DefinitionCache definitions;
  // Whose memory the arena still hands out, for the caches below.
  ElementMemory elements;
  ReadingMemo readings{elements, &listed};
  ArgumentMemo arguments{readings, arena};
  TextLoopRun parameterRun;  // of definitions' parameter texts
  RewriteBound rewrites;
  SegmentTable segments{&listed};  // every segment a rewrite put in front of the input
  MadeTexts made{elements, &listed};
  BlankRunCache blankRuns;
  LastBlankRun lastBlankRun;
  ControlSequenceCache lastControlSequence;
  // The record of every command name read, which the command nodes refer
  // to: they live as long as the conversion.
  CommandNames commandNames;
  // Whether a command name that begins with "\LET" was given a meaning in
  // this conversion: until one is, no such name has a meaning in any state.
  bool letPrefixedMeaning = false;
  // Whether a \let marker's call put a run of "LET" prefixes in front of the
  // input in this conversion: until one did, no name read runs on into one.
  bool letRunsPut = false;
  std::uint32_t depth = 0;  // nesting counter of groups, arguments and environments
  // The nesting bound in force: kMaxNesting, or less where the conversion's
  // stack cannot hold that many levels.
  std::uint32_t nestingBound = kMaxNesting;
  // The places the remembered item loops keep, innermost loop last: one
  // stack for all of them, so that a loop costs no allocation of its own.
  ValueStack<LoopPlace> loopPlaces;
  // The records the item loops read on through, innermost loop last.
  ValueStack<std::uint32_t> loopRecordsPassed;
  LoopFactsCache loopFacts;
  // The places of closing characters in long texts of the input, for the
  // scanners that read up to one.
  TextIndex textIndex;
  // Which bodies are streamed, their items going to the conversion's sink as
  // they are read; nullptr when the document is read whole.
  DocumentStream* documentStream = nullptr;

  explicit Env(Arena& a) : arena(a), memo(errors, &listed), commandNames(a) {}

  /// The meaning of `command` (a TexCommand) in `state`'s macro table. The
  /// meaning of the last control sequence read is remembered: readers that
  /// try one alternative after another ask for it again and again.
  const Tex* meaningOf(const TexState& state, const Tex* command) {
    ControlSequenceCache& c = lastControlSequence;
    const std::uint64_t macros = state.macroState.version();
    // The node read last is `command` only while its memory is handed out:
    // a later node may lie where it lay.
    const bool last = command == c.reply.value && c.segment && memoryLives(c.element);
    if (last && macros == c.macros) return c.meaning;
    const Tex* meaning = state.macroState.find(command->as<TexCommand>().commandName.view());
    if (last) {
      c.macros = macros;
      c.meaning = meaning;
    }
    return meaning;
  }

  /// Puts `text` in front of the remaining input, at the same position and with
  /// the same state: the one way macro expansion, user environments and the
  /// conditionals rewrite the input. `fromDocument`: the text is the document's
  /// own (a user environment's body put back). Counts towards the rewrite bound.
  /// A control word at the end of the text ends there: "{}" comes between it
  /// and a letter after it (see joints.hpp).
  Cursor rewrite(const Cursor& at, TextView text, bool fromDocument = false) {
    if (needsJoint(text, at.input)) {
      const InputPiece pieces[] = {InputPiece{text}};
      return rewrite(at, pieces, fromDocument);
    }
    rewrites.count(at.input.documentAnchor(), text.size());
    return Cursor{at.input.pushFront(text, fromDocument, arena, &segments), at.state};
  }
  /// `rewrite` with several pieces, some of which may be traps. A control word
  /// at the end of a piece ends with it: "{}" comes between it and a letter at
  /// the start of the next piece, or of the input after the last. Characters
  /// that a piece puts back again (see InputPiece::repeated) are not counted.
  Cursor rewrite(const Cursor& at, std::span<const InputPiece> pieces, bool fromDocument = false) {
    std::vector<InputPiece> joined;
    pieces = withJoints(pieces, at.input, joined);
    std::uint64_t characters = 0;
    for (const InputPiece& p : pieces) characters += p.text.size() - p.repeated;
    rewrites.count(at.input.documentAnchor(), characters);
    return Cursor{at.input.pushPieces(pieces, fromDocument, arena, &segments), at.state};
  }

  /// textIndex.search, the characters of text put back that it passes over
  /// counted towards the rewrite bound: a look-ahead's search.
  CharSearch searchInput(const Input& from, char32_t c) {
    const CharSearch found = textIndex.search(from, c);
    rewrites.countScanned(found.insertedPassed);
    return found;
  }
  /// searchInput for an end text: a raw reader's search.
  CharSearch searchInput(const Input& from, TextView endText) {
    const CharSearch found = textIndex.search(from, endText);
    rewrites.countScanned(found.insertedPassed);
    return found;
  }
  /// Counts the next character of `at` towards the rewrite bound when it is
  /// text put back: a step of a look-ahead or raw reader.
  void countScannedCharacter(const Cursor& at) {
    if (at.input.nextInserted()) rewrites.countScanned(1);
  }
  /// countScannedCharacter for an item that a look-ahead reads at `at`.
  void countScannedItem(const Cursor& at) {
    if (at.input.nextInserted()) rewrites.countScanned(RewriteBound::kScannedItemCharacters);
  }

  /// Starts reading one top-level element of the document.
  void beginElement() {
    if (errors.on()) return;
    elements.begin();
    openElements.push_back(ElementScope{arena.mark(), definitions.recorded(), loopPlaces.size(),
                                        textIndex.needleSearchesStored(), listed.value()});
    memo.setLogging(true);
  }
  /// Ends the element begun last, rendered by now, with `next` where reading
  /// goes on. When nothing that lives on refers to the memory the element used
  /// (the remaining input, the state, the definitions and the failures
  /// remembered, the caches of the last reads), that memory is given back: a
  /// document's peak memory is then about that of its largest element. An
  /// element that leaves text of its own to read (a macro's expansion) stays
  /// open until the elements after it have read that text.
  void endElement(const Cursor& next);

  /// Notes that a blank run with comments ending at `end` is remembered
  /// (blankRuns): a record for the elements' ends where `end` lies in the
  /// memory of an open element (then of the outermost one too).
  void blankRunRemembered(const Input& end) {
    if (!openElements.empty() && end.segment() != nullptr &&
        arena.allocatedSince(openElements.front().mark, end.segment()))
      listed.add();
  }

  /// Keeps for good the memory of the elements begun so far: none of it is
  /// given back any more.
  void keepElements() {
    openElements.clear();
    elements.keepOpen();
    memo.setLogging(false);
  }

  /// The number of the innermost element whose memory may still be given
  /// back (0 while there is none, when what is handed out lives for good):
  /// a cache that keeps something made in the arena notes it, and takes
  /// what it keeps only while memoryLives says so.
  std::uint64_t memoryElement() const { return elements.innermost(); }
  /// Whether the memory handed out while `element` (a memoryElement) was
  /// the innermost element is still handed out: false once that element's
  /// memory was given back.
  bool memoryLives(std::uint64_t element) const { return elements.lives(element); }

  /// The top-level elements whose memory is not given back yet, oldest first.
  /// The lists of failures, loop records, segments made, readings kept and
  /// texts made, as long as the element is open, hold every record listed
  /// before it (each with its number, the count of records then): where
  /// each list stood when the element began is told from the count then.
  struct ElementScope {
    Arena::Mark mark;
    std::size_t definitions;       // definitions recorded before the element
    std::size_t places;            // places of the running loops kept before the element
    std::uint64_t needleSearches;  // needle searches stored before the element
    std::uint64_t listed;          // records listed before the element
  };
  std::vector<ElementScope> openElements;

  /// Before the memory of `scope` is given back: the places that the loops
  /// still running (a streamed body's) kept since the scope began, where
  /// they lie in that memory, are moved to copies of their segments, or no
  /// longer recorded when their state goes too or reading from `next` never
  /// comes back to them.
  void keepPlaces(const ElementScope& scope, const Input& next);

  //=== error shorthands ===//
  ParseError noError(const Cursor& at) const { return errors.empty(at.point()); }
  ParseError merge(const ParseError& a, const ParseError& b) { return errors.on() ? errors.merge(a, b) : a; }

 private:
  /// Whether anything that endElement forgets or keeps for `scope` may have
  /// been recorded since it began: failures or loop records listed, places
  /// kept, segments interned, texts indexed, needle searches stored,
  /// readings or texts made, or a blank run with comments remembered (that
  /// may end in its memory).
  bool recordedSince(const ElementScope& scope) const;
  /// What endElement does for the records of `scope` before its memory is
  /// given back; false, with nothing done, where a failure listed keeps
  /// that memory.
  [[gnu::noinline]] bool forgetRecorded(const ElementScope& scope, const Input& next);
  /// Keeps for good the memory of the elements open (see keepElements) and
  /// drops the loop records behind `next`.
  void abandonElements(const Input& next);
};

/// Raises the nesting counter for one reader's run; past the nesting bound the run stops.
class NestingGuard {
 public:
  explicit NestingGuard(Env& env) : env_(env) {
    if (++env_.depth > env_.nestingBound) [[unlikely]] {
      --env_.depth;
      throw Fatal(messages::nestingTooDeep(env_.nestingBound));
    }
  }
  ~NestingGuard() { --env_.depth; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;

 private:
  Env& env_;
};

}  // namespace morvane
