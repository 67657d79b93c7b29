#include "macros/expand_macro.hpp"

#include <vector>

#include "combinators/remembered_loop.hpp"
#include "macros/argument_ends.hpp"
#include "macros/argument_item.hpp"
#include "macros/def_arguments.hpp"
#include "macros/group_body.hpp"
#include "macros/macro_arguments.hpp"
#include "macros/memo_kinds.hpp"
#include "macros/substitution.hpp"
#include "macros/tex_as_txt.hpp"
#include "scan/blanks.hpp"
#include "scan/char_readers.hpp"
#include "scan/keywords.hpp"
#include "scan/single_chars.hpp"

namespace morvane::macros {
namespace {

/// The blanks read after the name before the arguments: none when the macro
/// takes arguments and its body is empty, or when its body ends with a command.
Reply<Text> blankRule(const Cursor& at, Env& env, bool takesArguments, NodeList body) {
  const bool readBlanks = body.empty() ? !takesArguments : body[body.size() - 1]->kind != TexKind::Command;
  return readBlanks ? scan::parseBlanks(at, env) : scan::returnEmpty(at, env);
}

/// "[", then items up to blanks and ']', as their text; without '[' the default.
Reply<Text> optionalArgumentText(const Cursor& at, Env& env, Mode mode, Text defaultText) {
  auto open = scan::openBracketChar(at, env);
  if (!open.ok) {
    if (open.consumed) return failAs<Text>(open);
    return succeed(at, defaultText, false, open.error);
  }
  std::vector<const Tex*> items;
  // Remembered like a group's items: an unclosed "[" before each of many calls
  // would otherwise have each call read the rest of the input.
  const LoopKind& kind = memoForMode(mode, memo::kOptionalItemsTex, memo::kOptionalItemsMath, memo::kOptionalItemsDef);
  auto loop = then(open,
                   rememberedManyTillFold(
                       open.next, env, kind, [&](const Cursor& c) { return tentative(argumentItem(c, env, mode)); },
                       [&](const Cursor& c) { return optionalArgumentEnd(c, env); },
                       [&](const Tex* node) { items.push_back(node); }),
                   env);
  if (!loop.ok) return failAs<Text>(loop);
  return succeed(loop.next, Text::copy(texListAsTxt(items), env.arena), true, loop.error);
}

/// The arguments of a \newcommand call whose first argument is optional, one
/// tentative unit: blanks, the optional argument (or the default), blanks, the rest.
Reply<Unit> argumentsWithDefault(const Cursor& at, Env& env, Mode mode, const TexNewCommand& meaning,
                                 MacroArguments& into) {
  auto before = scan::parseBlanks(at, env);
  auto optional = then(before, optionalArgumentText(before.next, env, mode, meaning.defaultArgument.text), env);
  if (!optional.ok) return tentative(failAs<Unit>(optional));
  const Point place = optional.next.point();
  into.nodes.push_back(texToken(env.arena, place, place, optional.value, Text()));
  auto after = then(optional, scan::parseBlanks(optional.next, env), env);
  // The count less the optional argument, wrapping like the count itself.
  const auto rest = static_cast<std::int64_t>(static_cast<std::uint64_t>(meaning.argumentCount) - 1);
  return tentative(then(after, macroArguments(after.next, env, rest, mode, into), env));
}

/// The body of `meaning`, a macro called at `afterName` with `count`
/// arguments, with `arguments` in place: filled into its template where the
/// calls' memory holds one for it, else substituted node by node.
template <class Meaning, class Arguments, class Substitute>
Expansion bodyWith(const Cursor& afterName, Env& env, const Meaning& meaning, std::uint64_t count,
                   const Arguments& arguments, Substitute substitute) {
  const std::uint64_t version = afterName.state.macroState.version();
  if (const SubstitutionTemplate* body = bodyTemplate(version, meaning, meaning.macroBody, count))
    return body->fill(arguments, env.arena);
  ExpansionBuilder out(env.arena);
  for (const Tex* node : meaning.macroBody) substitute(arguments, *node, out);
  return out.finish();
}

Reply<Expansion> expandNewCommand(const Cursor& afterName, Env& env, Mode mode, const TexNewCommand& meaning) {
  auto blanks = blankRule(afterName, env, meaning.argumentCount != 0, meaning.macroBody);
  MacroArguments arguments;
  auto read =
      then(blanks,
           meaning.defaultArgument.present ? argumentsWithDefault(blanks.next, env, mode, meaning, arguments)
                                           : macroArguments(blanks.next, env, meaning.argumentCount, mode, arguments),
           env);
  if (!read.ok) return failAs<Expansion>(read);
  const std::uint64_t count = arguments.nodes.size() + arguments.padding;
  return succeed(read.next, bodyWith(afterName, env, meaning, count, arguments, substituteArguments), read.consumed,
                 read.error);
}

/// The body of a \def macro called at `afterName` with `arguments` in place.
Expansion defExpansion(const Cursor& afterName, Env& env, const TexDef& meaning, const ArgumentLists& arguments) {
  return bodyWith(afterName, env, meaning, arguments.size(), arguments, substituteDelimitedArguments);
}

Reply<Expansion> expandDef(const Cursor& afterName, Env& env, Mode mode, const TexDef& meaning) {
  auto blanks = blankRule(afterName, env, defParameterCount(meaning.parameterText) != 0, meaning.macroBody);
  // Without errors to show, an empty parameter text reads no argument lists
  // and leaves the input after the blanks.
  if (meaning.parameterText.empty() && !env.errors.on() && blanks.ok)
    return succeed(blanks.next, defExpansion(afterName, env, meaning, ArgumentLists{}), blanks.consumed, ParseError{});
  auto arguments =
      labelled(defArgumentParser(blanks.next, env, mode, meaning.parameterText), env, scan::kArgumentsExpectation);
  auto read = then(blanks, std::move(arguments), env);
  if (!read.ok) return failAs<Expansion>(read);
  return succeed(read.next, defExpansion(afterName, env, meaning, read.value), read.consumed, read.error);
}

}  // namespace

Reply<Expansion> expandMacro(const Cursor& afterName, Env& env, Mode mode, const Tex* meaning) {
  if (!isMacroMeaning(meaning)) return scan::emptyFailure<Expansion>(afterName, env);
  if (meaning->kind == TexKind::NewCommand) return expandNewCommand(afterName, env, mode, meaning->as<TexNewCommand>());
  return expandDef(afterName, env, mode, meaning->as<TexDef>());
}

std::optional<Reply<Expansion>> quickMacroCall(const Cursor& afterName, Env& env, const Tex* meaning) {
  if (env.errors.on() || meaning == nullptr || meaning->kind != TexKind::NewCommand) return std::nullopt;
  const auto& macro = meaning->as<TexNewCommand>();
  if (macro.defaultArgument.present || macro.argumentCount < 1 ||
      macro.argumentCount > static_cast<std::int64_t>(kQuickArguments))
    return std::nullopt;
  // A group read past the nesting bound stops the run, and a loop record
  // could end a group's loop early: the exact readers see to those.
  if (env.memo.loopRecords() != 0 || afterName.input.note() != nullptr || env.depth >= env.nestingBound)
    return std::nullopt;
  const TextView rest = afterName.input.segmentRest();
  const auto count = static_cast<std::size_t>(macro.argumentCount);
  TextView arguments[kQuickArguments];
  std::uint64_t boundaries = 0;
  Input in = afterName.input;
  std::size_t p = 0;
  const std::uint8_t offers = ArgumentMemo::offersOf(env.documentStream);
  for (std::size_t i = 0; i < count; ++i) {
    if (p == rest.size()) return std::nullopt;
    const char32_t c = rest[p];
    if (c != U'{') {
      // One character: the symbol argumentItem takes at once ('}' would end the arguments).
      if (!plainCharacter(c) || c == U'}') return std::nullopt;
      arguments[i] = rest.substr(p, 1);
      in.advanceInLine(1);
      ++p;
      continue;
    }
    // A group: neither known to the argument memo nor to the failure memo
    // there, its body plain characters up to the '}' (a '$' first would be
    // tried as the lone "$" forms).
    const Cursor at{in, afterName.state};
    if (env.arguments.find(memo::kGroupItemDef, at, offers, env.depth + 1) != nullptr ||
        env.memo.find(memo::kGroupItemDef, at) != nullptr)
      return std::nullopt;
    std::size_t close = p + 1;
    while (close < rest.size() && rest[close] != U'}' && plainCharacter(rest[close])) ++close;
    if (close == rest.size() || rest[close] != U'}' || (close > p + 1 && rest[p + 1] == U'$')) return std::nullopt;
    arguments[i] = rest.substr(p + 1, close - p - 1);
    // The loop's boundaries: one before each item and one at the '}'.
    boundaries += close - p;
    in.advanceInLine(static_cast<std::uint32_t>(close + 1 - p));
    p = close + 1;
  }
  env.memo.passBoundaries(boundaries);
  const std::span<const TextView> texts(arguments, count);
  return succeed(Cursor{in, afterName.state}, bodyWith(afterName, env, macro, count, texts, substituteTexts), true,
                 ParseError{});
}

Cursor insertExpansion(const Cursor& at, Env& env, Text blank, const Expansion& expansion) {
  // Most expansions have a few pieces: they are gathered on the stack.
  InputPiece few[8];
  std::vector<InputPiece> many;
  InputPiece* pieces = few;
  if (expansion.pieces.size() + 1 > std::size(few)) {
    many.resize(expansion.pieces.size() + 1);
    pieces = many.data();
  }
  std::size_t count = 0;
  if (!blank.empty()) pieces[count++] = InputPiece{blank.view(), nullptr};
  for (const InputPiece& p : expansion.pieces)
    if (p.trap || !p.text.empty()) pieces[count++] = p;
  // Nothing to put in front (an empty body): the rewrite still counts, and the
  // input stays exactly where the call ended.
  if (count == 0) return env.rewrite(at, TextView());
  return env.rewrite(at, std::span<const InputPiece>(pieces, count));
}

}  // namespace morvane::macros
