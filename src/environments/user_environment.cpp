#include "environments/user_environment.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "combinators/remembered_loop.hpp"
#include "environments/memo_kinds.hpp"
#include "environments/plain_environment.hpp"
#include "macros/argument_ends.hpp"
#include "macros/argument_item.hpp"
#include "macros/memo_kinds.hpp"
#include "macros/tex_as_txt.hpp"
#include "model/chars.hpp"
#include "parser/element.hpp"
#include "registers/scanners.hpp"
#include "scan/blanks.hpp"
#include "scan/single_chars.hpp"

namespace morvane::environments {
namespace {

/// `count` items of `mode` after `run`, each tentatively, appended to `into`.
/// Not tentative as a whole. A count of 0 or less reads nothing; a huge count
/// runs into the end of the input, item by item.
Reply<Unit> argumentItems(Reply<Unit> run, Env& env, Mode mode, std::int64_t count, std::vector<const Tex*>& into) {
  for (std::int64_t i = 0; i < count; ++i) {
    auto item = then(run, tentative(macros::argumentItem(run.next, env, mode)), env);
    if (!item.ok) return failAs<Unit>(item);
    into.push_back(item.value);
    run = succeed(item.next, Unit{}, item.consumed, item.error);
  }
  return run;
}

/// "[", then items of mode "def" up to blanks and "]", as their text; the
/// default when no "[" comes next. The items run as one tentative unit, so
/// after a "[" that nothing closes only the "[" counts as read. The loop is
/// that of a macro call's optional argument in mode "def" and is remembered
/// with it: an unclosed "[" after each of many openers would otherwise have
/// each read the rest of the input.
Reply<Text> optionalText(const Cursor& at, Env& env, Text defaultText) {
  auto open = scan::openBracketChar(at, env);
  if (!open.ok) return succeed(at, defaultText, false, open.error);
  std::vector<const Tex*> items;
  auto loop = rememberedManyTillFold(
      open.next, env, macros::memo::kOptionalItemsDef,
      [&](const Cursor& c) { return registers::defaultArgumentItem(c, env); },
      [&](const Cursor& c) { return macros::optionalArgumentEnd(c, env); },
      [&](const Tex* node) { items.push_back(node); });
  auto text = then(open, tentative(loop), env);
  if (!text.ok) return failAs<Text>(text);
  return succeed(text.next, Text::copy(macros::texListAsTxt(items), env.arena), true, text.error);
}

Reply<macros::MacroArguments> argumentsWithDefault(const Cursor& at, Env& env, Mode mode, Text defaultText,
                                                   std::int64_t argumentCount) {
  auto before = scan::parseBlanks(at, env);
  auto optional = then(before, optionalText(before.next, env, defaultText), env);
  if (!optional.ok) return failAs<macros::MacroArguments>(optional);
  macros::MacroArguments arguments;
  const Point place = optional.next.point();
  arguments.nodes.push_back(texToken(env.arena, place, place, optional.value, Text()));
  // The blanks after the optional argument are dropped even when no mandatory
  // argument follows.
  auto after = then(optional, scan::parseBlanks(optional.next, env), env);
  // The count less the optional argument, wrapping like the count itself.
  const auto rest = static_cast<std::int64_t>(static_cast<std::uint64_t>(argumentCount) - 1);
  auto items =
      argumentItems(succeed(after.next, Unit{}, after.consumed, after.error), env, mode, rest, arguments.nodes);
  if (!items.ok) return failAs<macros::MacroArguments>(items);
  return succeed(items.next, std::move(arguments), items.consumed, items.error);
}

/// One code list with the arguments in place, in pieces.
macros::Expansion codeText(const macros::MacroArguments& arguments, NodeList code, Arena& arena) {
  macros::ExpansionBuilder out(arena);
  for (const Tex* node : code) macros::substituteArguments(arguments, *node, out);
  return out.finish();
}

/// Whether a text begins with a letter; a text that begins with a trap does not.
bool startsWithLetter(const macros::Expansion& text) {
  if (text.pieces.empty()) return false;
  const InputPiece& first = text.pieces.front();
  return first.trap == nullptr && !first.text.empty() && isLetter(first.text.front());
}

macros::Expansion withLeadingSpace(const macros::Expansion& text, Arena& arena) {
  const std::size_t n = text.pieces.size() + 1;
  InputPiece* pieces = arena.array<InputPiece>(n);
  pieces[0] = InputPiece{Text::single(U' ', arena).view(), nullptr};
  std::copy(text.pieces.begin(), text.pieces.end(), pieces + 1);
  return macros::Expansion{std::span<const InputPiece>(pieces, n)};
}

/// Texts put in front of the input by one rewrite, all of one kind.
struct Layer {
  std::vector<InputPiece> pieces;
  bool fromDocument;
};

/// Puts `layers` in front of `rest`, the last one in front: one rewrite per
/// layer, and at least one. An input that starts with a trap stops the run at
/// once, so a layer that starts with one is put in with the layer above it,
/// and its stop comes only when reading reaches it.
Cursor rewriteLayers(const Cursor& rest, Env& env, std::span<const Layer> layers) {
  Cursor next = rest;
  bool counted = false;
  std::vector<InputPiece> below;  // a trap waiting for the layer above
  for (std::size_t i = 0; i < layers.size(); ++i) {
    std::vector<InputPiece> pieces;
    for (const InputPiece& p : layers[i].pieces)
      if (p.trap || !p.text.empty()) pieces.push_back(p);
    pieces.insert(pieces.end(), below.begin(), below.end());
    below.clear();
    if (pieces.empty()) continue;
    if (pieces.front().trap && i + 1 < layers.size()) {
      below = std::move(pieces);
      continue;
    }
    next = env.rewrite(next, pieces, layers[i].fromDocument);
    counted = true;
  }
  if (!counted) next = env.rewrite(next, TextView());
  return next;
}

}  // namespace

Reply<macros::MacroArguments> userEnvironmentArguments(const Cursor& at, Env& env, Mode mode,
                                                       const OptionalText& defaultArgument,
                                                       std::int64_t argumentCount) {
  if (defaultArgument.present) return argumentsWithDefault(at, env, mode, defaultArgument.text, argumentCount);
  macros::MacroArguments arguments;
  auto items = argumentItems(succeed(at, Unit{}, false, env.noError(at)), env, mode, argumentCount, arguments.nodes);
  if (!items.ok) return tentative(failAs<macros::MacroArguments>(items));
  return succeed(items.next, std::move(arguments), items.consumed, items.error);
}

UserEnvironmentCode userEnvironmentCode(const macros::MacroArguments& arguments, NodeList beginCode, NodeList endCode,
                                        Arena& arena) {
  UserEnvironmentCode code{codeText(arguments, beginCode, arena), codeText(arguments, endCode, arena)};
  // One test on the begin text decides the space of both texts.
  if (startsWithLetter(code.begin)) {
    code.begin = withLeadingSpace(code.begin, arena);
    code.end = withLeadingSpace(code.end, arena);
  }
  return code;
}

Cursor userEnvironmentInput(const Cursor& rest, Env& env, Text blank, const UserEnvironmentCode& code,
                            std::span<const Tex* const> body, bool bodyFromDocument) {
  const Text bodyText = Text::copy(macros::texListAsTxt(body), env.arena);
  const InputPiece blankPiece{blank.view(), nullptr};
  const InputPiece bodyPiece{bodyText.view(), nullptr};
  std::vector<Layer> layers;
  if (!bodyFromDocument) {
    Layer all{{blankPiece}, false};
    all.pieces.insert(all.pieces.end(), code.begin.pieces.begin(), code.begin.pieces.end());
    all.pieces.push_back(bodyPiece);
    all.pieces.insert(all.pieces.end(), code.end.pieces.begin(), code.end.pieces.end());
    layers.push_back(std::move(all));
  } else {
    // The body goes back as document text, so that what its second reading
    // expands (macros the body uses before it defines them) is not counted
    // against the rewrite bound as one run; the begin and end texts stay
    // inserted text.
    layers.push_back(Layer{{code.end.pieces.begin(), code.end.pieces.end()}, false});
    layers.push_back(Layer{{bodyPiece}, true});
    Layer front{{blankPiece}, false};
    front.pieces.insert(front.pieces.end(), code.begin.pieces.begin(), code.begin.pieces.end());
    layers.push_back(std::move(front));
  }
  return rewriteLayers(rest, env, layers);
}

Reply<const Tex*> userEnvironmentBody(const Cursor& at, Env& env, Mode mode, TextView name, Text blank,
                                      const UserEnvironmentCode& code, bool bodyFromDocument) {
  // The same loop as a plain environment's body: its remembered failures serve both.
  std::vector<const Tex*> items;
  auto body = rememberedManyTillFold(
      at, env, mode == Mode::Math ? memo::kEnvironmentItemsMath : memo::kEnvironmentItemsTex,
      [&](const Cursor& c) { return parser::tryExpr(c, env, mode); },
      [&](const Cursor& c) { return userEnvironmentEndAhead(c, env, name); },
      [&](const Tex* node) { items.push_back(node); }, name);
  if (!body.ok) return failAs<const Tex*>(body);
  // Both blank texts of the marker are dropped.
  auto close = then(body, environmentEndMarker(body.next, env, name), env);
  if (!close.ok) return failAs<const Tex*>(close);
  return succeed(userEnvironmentInput(close.next, env, blank, code, items, bodyFromDocument), emptyNode(), true,
                 close.error);
}

Reply<const Tex*> expandUserEnvironment(const Cursor& afterName, Env& env, Mode mode,
                                        const TexNewEnvironment& definition, TextView name, Text blank,
                                        bool openedInDocument) {
  auto blanks = scan::parseBlanks(afterName, env);
  auto arguments =
      then(blanks,
           userEnvironmentArguments(blanks.next, env, mode, definition.defaultArgument, definition.argumentCount), env);
  if (!arguments.ok) return failAs<const Tex*>(arguments);
  const UserEnvironmentCode code =
      userEnvironmentCode(arguments.value, definition.beginCode, definition.endCode, env.arena);
  return then(arguments, userEnvironmentBody(arguments.next, env, mode, name, blank, code, openedInDocument), env);
}

}  // namespace morvane::environments
