#include "conditionals/body_items.hpp"

#include "combinators/remembered_loop.hpp"
#include "conditionals/markers.hpp"
#include "conditionals/memo_kinds.hpp"
#include "parser/element.hpp"

namespace morvane::conditionals {
namespace {

/// The value of a loop item that was a run taken whole: the run itself goes
/// on the loop's list of runs.
constexpr TexEmpty kRunMarker{{TexKind::Empty}, Text()};

}  // namespace

Reply<const Tex*> takenRun(const Cursor& at, Env& env, RunKind kind, BodyItems& runs) {
  const Run* run = runAt(at, env, kind);
  if (!run) return fail<const Tex*>(ParseError{}, false);
  const Cursor next = afterRun(at, *run);
  const TextView rest = at.input.segmentRest();
  runs.push_back(
      BodyItem{nullptr, rest.substr(0, static_cast<std::size_t>(run->to - rest.data())), at.input.note(), run});
  return succeed(next, static_cast<const Tex*>(&kRunMarker), true, ParseError{});
}

bool isRunMarker(const Tex* node) { return node == &kRunMarker; }

Reply<Unit> fiBodyItems(const Cursor& at, Env& env, Mode mode, BodyItems& items) {
  parser::ElementItems read;
  BodyItems runs;
  auto element = [&](const Cursor& c) {
    env.countScannedItem(c);  // as \iftrue's loops do
    auto run = takenRun(c, env, RunKind::Elements, runs);
    return run.ok ? run : parser::tryExpr(c, env, mode);
  };
  auto body = rememberedManyTillFold(
      at, env, mode == Mode::Math ? memo::kFiBodyItemsMath : memo::kFiBodyItemsTex, element,
      [&](const Cursor& c) { return parseFiEnd(c, env); }, [&](const Tex* node) { read.push_back(node); }, {},
      [&](Cursor& c, auto& boundary) {
        // A run where the loop begins is taken as its first item.
        if (auto run = takenRun(c, env, RunKind::Elements, runs); run.ok) {
          read.push_back(run.value);
          c = run.next;
          return QuickRun{true, boundary(c)};
        }
        return parser::quickPlainItems(c, env, U'\\', read, boundary);
      });
  if (body.ok) {
    std::size_t run = 0;
    for (const Tex* node : read.list(env)) items.push_back(isRunMarker(node) ? runs[run++] : BodyItem::of(node));
  }
  return body;
}

}  // namespace morvane::conditionals
