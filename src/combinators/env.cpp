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

void Env::endElement(const Cursor& next) {
  // Between elements no loop runs: the records behind the reading can go.
  if (openElements.empty()) return memo.dropUnreachable(next.input, loopRecordsPassed);
  // Memory that lives on for good: nothing of the elements still open can be
  // given back any more.
  const auto abandon = [this, &next] {
    openElements.clear();
    elements.keepOpen();
    memo.setLogging(false);
    memo.dropUnreachable(next.input, loopRecordsPassed);
  };
  if (errors.on()) return abandon();
  while (!openElements.empty()) {
    const ElementScope& scope = openElements.back();
    const Arena::Mark& m = scope.mark;
    // Text of the element that is still to be read: kept until it is.
    if (arena.allocatedSince(m, next.input.segment())) return;
    // The state, and the states recorded for definitions read again, live on.
    if (arena.allocatedSince(m, next.state.macroState.identity()) ||
        arena.allocatedSince(m, next.state.environmentState.identity()) ||
        definitions.recorded() != scope.definitions || !memo.logReleasable(arena, m, scope.log) ||
        parameterRun.keepsSince(arena, m))
      return abandon();
    memo.forgetLogged(arena, m, scope.log, next.input, segments, openElements.front().mark);
    keepPlaces(scope, next.input);
    // Only to save memory: the run with comments holds its own text, and is
    // never asked for again once the segment it ends in (the first
    // boundary's or one below it) is given back.
    if (blankRuns.end.segment() != nullptr && arena.allocatedSince(m, blankRuns.end.segment()))
      blankRuns = BlankRunCache{};
    // The segments interned in the element lie in its memory: they go with it.
    segments.truncate(scope.segments);
    segments.adoptCopies();
    // Only to save memory: the text index keys by segment ids, and the memos
    // take nothing kept in memory given back (see ElementMemory).
    textIndex.forget(arena, m, scope.needleSearches);
    readings.truncate(scope.readings);
    made.truncate(scope.made);
    arguments.clearLog();
    arena.release(m);
    openElements.pop_back();
    elements.end();
  }
  memo.setLogging(false);
  memo.dropUnreachable(next.input, loopRecordsPassed);
}

}  // namespace morvane
