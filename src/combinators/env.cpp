#include "combinators/env.hpp"

namespace morvane {

void Env::keepPlaces(const ElementScope& scope, const Input& next) {
  const Arena::Mark& m = scope.mark;
  // Mostly no loop kept a place since the element began.
  for (std::size_t i = scope.places; i < loopPlaces.size(); ++i) {
    LoopPlace& place = loopPlaces[i];
    const Segment* segment = place.segment;
    const bool stateGoes = arena.allocatedSince(m, place.state.macroState.identity()) ||
                           arena.allocatedSince(m, place.state.environmentState.identity());
    if (!place.live || (!stateGoes && (segment == nullptr || !arena.allocatedSince(m, segment)))) continue;
    const Segment* copy = stateGoes || liesBehind(segment, place.offset, next.documentAnchor())
                              ? nullptr
                              : segments.keep(segment, arena, m, openElements.front().mark);
    if (copy != nullptr)
      place.segment = copy;
    else
      place.live = false;
  }
}

bool Env::recordedSince(const ElementScope& scope) const {
  // No copy of a segment waits to be adopted: copies are made only where
  // failures listed or places kept are forgotten, and adopted right after.
  // The lists of failures, loop records, segments, readings and texts made
  // only grow while an element is open (an inner element's end cuts them
  // back to where they stood when it began): where none was added to, as
  // the count of records listed tells, each stands where it stood. One
  // added to and cut back again leaves nothing to forget either. A blank
  // run with comments that ends in the element's memory was remembered
  // since the element began, which the count tells too: no memory given
  // back holds the end of the run remembered (see forgetRecorded).
  return listed.value() != scope.listed || loopPlaces.size() != scope.places || textIndex.indexed() != 0 ||
         textIndex.needleSearchesStored() != scope.needleSearches;
}

bool Env::forgetRecorded(const ElementScope& scope, const Input& next) {
  const Arena::Mark& m = scope.mark;
  const FailureMemo::LogMark log = memo.logBy(scope.listed);
  if (!memo.logReleasable(arena, m, log)) return false;
  memo.forgetLogged(arena, m, log, next, segments, openElements.front().mark);
  keepPlaces(scope, next);
  // Only to save memory: the run with comments holds its own text, and is
  // never asked for again once the segment it ends in (the first
  // boundary's or one below it) is given back.
  if (blankRuns.end.segment() != nullptr && arena.allocatedSince(m, blankRuns.end.segment()))
    blankRuns = BlankRunCache{};
  // The segments interned in the element lie in its memory: they go with it.
  segments.truncate(segments.sizeBy(scope.listed));
  segments.adoptCopies();
  // Only to save memory: the text index keys by segment ids, and the memos
  // take nothing kept in memory given back (see ElementMemory).
  textIndex.forget(arena, m, scope.needleSearches);
  readings.truncate(readings.sizeBy(scope.listed));
  made.truncate(made.sizeBy(scope.listed));
  return true;
}

void Env::abandonElements(const Input& next) {
  openElements.clear();
  elements.keepOpen();
  memo.setLogging(false);
  memo.dropUnreachable(next, loopRecordsPassed);
}

void Env::endElement(const Cursor& next) {
  // Between elements no loop runs: the records behind the reading can go.
  if (openElements.empty()) return memo.dropUnreachable(next.input, loopRecordsPassed);
  // Memory that lives on for good: nothing of the elements still open can be
  // given back any more.
  if (errors.on()) return abandonElements(next.input);
  while (!openElements.empty()) {
    const ElementScope& scope = openElements.back();
    const Arena::Mark& m = scope.mark;
    // Text of the element that is still to be read: kept until it is.
    if (arena.allocatedSince(m, next.input.segment())) return;
    // The state, and the states recorded for definitions read again, live on.
    if (arena.allocatedSince(m, next.state.macroState.identity()) ||
        arena.allocatedSince(m, next.state.environmentState.identity()) ||
        definitions.recorded() != scope.definitions || parameterRun.keepsSince(arena, m))
      return abandonElements(next.input);
    // Mostly the element listed no failure and recorded nothing else that
    // lies in its memory or names it: then there is nothing to forget. Else
    // a failure listed may also keep the memory.
    if (recordedSince(scope) && !forgetRecorded(scope, next.input)) return abandonElements(next.input);
    arguments.clearLog();
    arena.release(m);
    openElements.pop_back();
    elements.end();
  }
  memo.setLogging(false);
  memo.dropUnreachable(next.input, loopRecordsPassed);
}

}  // namespace morvane
