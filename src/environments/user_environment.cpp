#include "environments/user_environment.hpp"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combinators/remembered_loop.hpp"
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

/// The begin and end texts, spaced: one test on the begin text decides the
/// space of both.
UserEnvironmentCode spacedCode(UserEnvironmentCode code, Arena& arena) {
  if (startsWithLetter(code.begin)) {
    code.begin = withLeadingSpace(code.begin, arena);
    code.end = withLeadingSpace(code.end, arena);
  }
  return code;
}

/// The code of the definitions used last, as templates: a definition used
/// again is not walked again. A definition is known by the version of the
/// environment table it was found in, a number that no other table of the
/// program is given, and its name; so what a slot holds is never taken for
/// another definition, in this conversion or a later one on the thread. A
/// few slots, and code of a bounded size only, keep what is held small.
class CodeTemplates {
 public:
  /// The templates of `definition`, found under `name` in the table of
  /// version `version`, for `argumentCount` arguments; nullptr for code too
  /// large to keep.
  const std::pair<macros::SubstitutionTemplate, macros::SubstitutionTemplate>* of(std::uint64_t version, TextView name,
                                                                                  const TexNewEnvironment& definition,
                                                                                  std::uint64_t argumentCount) {
    Slot& slot = slots_[slotOf(version, name)];
    if (!slot.entry || slot.entry->version != version || slot.entry->name != name) {
      slot.entry.reset();
      slot.entry.emplace(version, name, definition, argumentCount);
    }
    const auto& code = slot.entry->code;
    if (!code || code->first.argumentCount() != argumentCount) return nullptr;
    return &*code;
  }

 private:
  // Code kept per definition, at most (characters and marks, see
  // SubstitutionTemplate::size): far more than real definitions have.
  static constexpr std::size_t kMaxSize = 1 << 14;
  struct Entry {
    Entry(std::uint64_t v, TextView n, const TexNewEnvironment& definition, std::uint64_t argumentCount)
        : version(v), name(n) {
      code.emplace(macros::SubstitutionTemplate(definition.beginCode, argumentCount),
                   macros::SubstitutionTemplate(definition.endCode, argumentCount));
      if (code->first.size() + code->second.size() > kMaxSize) code.reset();
    }
    std::uint64_t version;
    std::u32string name;
    std::optional<std::pair<macros::SubstitutionTemplate, macros::SubstitutionTemplate>> code;
  };
  struct Slot {
    std::optional<Entry> entry;
  };
  static std::size_t slotOf(std::uint64_t version, TextView name) {
    std::uint64_t h = version * 0x9E3779B97F4A7C15ull;
    for (const char32_t c : name) h = (h ^ c) * 1099511628211ull;
    return static_cast<std::size_t>(h >> 60);
  }
  std::array<Slot, 16> slots_;
};

/// The begin and end code of `definition` with the arguments in place, as
/// userEnvironmentCode makes them; from the definition's templates where it
/// has them.
UserEnvironmentCode rememberedCode(const macros::MacroArguments& arguments, const TexNewEnvironment& definition,
                                   std::uint64_t version, TextView name, Arena& arena) {
  // Made at the first use, so that a thread that converts no user
  // environment holds none.
  thread_local std::unique_ptr<CodeTemplates> templates;
  if (!templates) templates = std::make_unique<CodeTemplates>();
  const std::uint64_t count = arguments.nodes.size() + arguments.padding;
  const auto* code = templates->of(version, name, definition, count);
  if (code == nullptr) return userEnvironmentCode(arguments, definition.beginCode, definition.endCode, arena);
  return spacedCode(UserEnvironmentCode{code->first.fill(arguments, arena), code->second.fill(arguments, arena)},
                    arena);
}

/// The `n` characters of input from `from` appended to `out`: the text of a
/// run of plain elements, each a character or a space and a character.
void appendCharacters(Input from, std::size_t n, std::u32string& out) {
  const TextView rest = from.segmentRest();
  if (rest.size() >= n) {
    out.append(rest.data(), n);
    return;
  }
  for (; n > 0; --n) {
    out.push_back(from.peek());
    from.advance();
  }
}

/// Texts put in front of the input by one rewrite, all of one kind: the
/// pieces of a few lists, one list after another.
struct Layer {
  std::array<std::span<const InputPiece>, 4> parts;
  bool fromDocument;
};

/// Puts `layers` in front of `rest`, the last one in front: one rewrite per
/// layer, and at least one. An input that starts with a trap stops the run at
/// once, so a layer that starts with one is put in with the layer above it,
/// and its stop comes only when reading reaches it.
Cursor rewriteLayers(const Cursor& rest, Env& env, std::span<const Layer> layers) {
  Cursor next = rest;
  bool counted = false;
  std::size_t total = 0;
  for (const Layer& layer : layers)
    for (const auto& part : layer.parts) total += part.size();
  std::vector<InputPiece> pieces;
  pieces.reserve(total);
  std::vector<InputPiece> below;  // a trap waiting for the layer above
  for (std::size_t i = 0; i < layers.size(); ++i) {
    pieces.clear();
    for (const auto& part : layers[i].parts)
      for (const InputPiece& p : part)
        if (p.trap || !p.text.empty()) pieces.push_back(p);
    pieces.insert(pieces.end(), below.begin(), below.end());
    below.clear();
    if (pieces.empty()) continue;
    if (pieces.front().trap && i + 1 < layers.size()) {
      std::swap(below, pieces);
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
  return spacedCode(UserEnvironmentCode{codeText(arguments, beginCode, arena), codeText(arguments, endCode, arena)},
                    arena);
}

Cursor userEnvironmentInput(const Cursor& rest, Env& env, Text blank, const UserEnvironmentCode& code, TextView body,
                            bool bodyFromDocument) {
  const Text bodyText = Text::copy(body, env.arena);
  const InputPiece blankPiece[] = {InputPiece{blank.view(), nullptr}};
  const InputPiece bodyPiece[] = {InputPiece{bodyText.view(), nullptr}};
  if (!bodyFromDocument) {
    const Layer all[] = {Layer{{blankPiece, code.begin.pieces, bodyPiece, code.end.pieces}, false}};
    return rewriteLayers(rest, env, all);
  }
  // The body goes back as document text, so that what its second reading
  // expands (macros the body uses before it defines them) is not counted
  // against the rewrite bound as one run; the begin and end texts stay
  // inserted text.
  const Layer layers[] = {Layer{{code.end.pieces}, false}, Layer{{bodyPiece}, true},
                          Layer{{blankPiece, code.begin.pieces}, false}};
  return rewriteLayers(rest, env, layers);
}

Reply<const Tex*> userEnvironmentBody(const Cursor& at, Env& env, Mode mode, TextView name, Text blank,
                                      const UserEnvironmentCode& code, bool bodyFromDocument) {
  // The same loop as a plain environment's body: its remembered failures
  // serve both. The items are needed only as text.
  parser::ElementItems items;
  auto body = collectedItems(at, env, mode, name, items);
  if (!body.ok) return failAs<const Tex*>(body);
  std::u32string text;
  items.forEachItem([&](const Tex* node) { macros::texListAsTxt(std::span<const Tex* const>(&node, 1), text); },
                    [&](const Input& from, std::size_t characters) { appendCharacters(from, characters, text); });
  // Both blank texts of the marker are dropped.
  auto close = then(body, environmentEndMarker(body.next, env, name), env);
  if (!close.ok) return failAs<const Tex*>(close);
  return succeed(userEnvironmentInput(close.next, env, blank, code, text, bodyFromDocument), emptyNode(), true,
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
      rememberedCode(arguments.value, definition, afterName.state.environmentState.version(), name, env.arena);
  return then(arguments, userEnvironmentBody(arguments.next, env, mode, name, blank, code, openedInDocument), env);
}

}  // namespace morvane::environments
