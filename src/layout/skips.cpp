/*
 * Reads the arguments of skips, colours and \newarrow, and builds a node of its own only for
 * coloured text. The plain readers check a value or a run of groups and yield a fixed or passed-on
 * node. The two coloured-text commands first read their colours, then hand that reply to
 * colouredText, which reads the text group and wraps it. Failures are made tentative on the way
 * out, so a caller can try another reader from the same place.
 */
#include "layout/skips.hpp"

#include "layout/readers.hpp"
#include "macros/argument_item.hpp"
#include "parser/arguments.hpp"
#include "parser/groups.hpp"
#include "registers/scanners.hpp"
#include "scan/blanks.hpp"
#include "scan/keywords.hpp"
#include "scan/text_readers.hpp"

namespace morvane::layout {
namespace {

/// Blanks, then one group read in `mode`.
Reply<const Tex*> blanksAndGroup(const Cursor& at, Env& env, Mode mode) {
  auto blanks = scan::parseBlanks(at, env);
  return then(blanks, parser::parseGroupArg(blanks.next, env, mode), env);
}

/// Blanks, then the optional model "[text]"; a "[" without a "]" fails after consuming input.
Reply<Unit> colourModel(const Cursor& at, Env& env) {
  auto blanks = scan::parseBlanks(at, env);
  const Cursor& c = blanks.next;
  auto model = scan::skipBracketedTextCommitted(c, env);
  if (!model.ok && model.consumed) return then(blanks, failAs<Unit>(model), env);
  // A missing model has consumed nothing at this point, so it becomes a success at `c`: for
  // "\color{red}" the group is then read right after the blanks.
  return then(blanks, optionally(c, model), env);
}

/// The text group after the colour groups: a TexCommand `name` around it.
Reply<const Tex*> colouredText(const Reply<const Tex*>& colours, Env& env, Mode mode, Point start, Text blank,
                               Text name) {
  // The colour reply is checked here, so callers may pass a failed one straight in.
  if (!colours.ok) return tentative(colours);
  auto text = then(colours, blanksAndGroup(colours.next, env, mode), env);
  if (!text.ok) return tentative(text);
  // `text` is a local variable, so the one-element span over its value must be copied into the
  // arena before the node can keep it.
  const Tex* node = makeCommand(env.arena, start, text.next.point(), name,
                                NodeList::copy(std::span(&text.value, 1), env.arena), blank);
  return succeed(text.next, node, true, text.error);
}

}  // namespace

// `tentative` comes before the check, so the retyped failure consumes nothing either.
// hspaceArguments works the same way and differs only in the node it yields.
Reply<const Tex*> vskipArguments(const Cursor& at, Env& env, Mode mode) {
  auto value = tentative(registerValue(at, env, mode));
  if (!value.ok) return failAs<const Tex*>(value);
  return succeed(value.next, registers::blankLineEmpty(), value.consumed, value.error);
}

Reply<const Tex*> hspaceArguments(const Cursor& at, Env& env, Mode mode) {
  auto value = tentative(registerValue(at, env, mode));
  if (!value.ok) return failAs<const Tex*>(value);
  return succeed(value.next, emptyNode(), value.consumed, value.error);
}

Reply<const Tex*> newarrowArguments(const Cursor& at, Env& env, Mode mode) {
  // A success that has read nothing lets the first round of the loop work like the others. In
  // "{To}{}{a}{}{a}>" the five groups and the ">" make the six items; if one is missing, the whole
  // reading fails.
  Reply<const Tex*> item = succeed(at, emptyNode(), false, env.noError(at));
  for (int i = 0; i < 6; ++i) {
    item = then(item, macros::argumentItem(item.next, env, mode), env);
    if (!item.ok) return tentative(item);
  }
  return succeed(item.next, emptyNode(), item.consumed, item.error);
}

Reply<const Tex*> definecolorArguments(const Cursor& at, Env& env, Mode mode) {
  auto name = blanksAndGroup(at, env, mode);
  if (!name.ok) return tentative(name);
  auto model = then(name, blanksAndGroup(name.next, env, mode), env);
  if (!model.ok) return tentative(model);
  auto spec = then(model, parser::skipGroupArg(model.next, env, mode), env);
  return tentative(spec);
}

Reply<const Tex*> colorArguments(const Cursor& at, Env& env, Mode mode) {
  auto model = colourModel(at, env);
  if (!model.ok) return tentative(failAs<const Tex*>(model));
  return tentative(then(model, parser::skipGroupArg(model.next, env, mode), env));
}

Reply<const Tex*> textcolorCommand(const Cursor& at, Env& env, Mode mode, Point start, Text blank, TextView name) {
  // Any other name is refused before input is read, so the failure leaves the command to other
  // readers.
  const bool owned = name == scan::kTextcolor.view() || name == scan::kColorbox.view();
  if (!owned) return scan::emptyFailure<const Tex*>(at, env);
  auto model = colourModel(at, env);
  if (!model.ok) return tentative(failAs<const Tex*>(model));
  auto colour = then(model, blanksAndGroup(model.next, env, mode), env);
  return colouredText(colour, env, mode, start, blank, commandNameText(name, env));
}

Reply<const Tex*> fcolorboxCommand(const Cursor& at, Env& env, Mode mode, Point start, Text blank, TextView name) {
  if (name != scan::kFcolorbox.view()) return scan::emptyFailure<const Tex*>(at, env);
  auto frame = blanksAndGroup(at, env, mode);
  if (!frame.ok) return tentative(frame);
  // For "\fcolorbox{red}{blue}{x}" the groups "red" and "blue" are dropped, and "{x}" becomes the
  // one argument.
  auto background = then(frame, blanksAndGroup(frame.next, env, mode), env);
  return colouredText(background, env, mode, start, blank, scan::kCsColorbox.text());
}

}  // namespace morvane::layout
