#include "definitions/def_commands.hpp"

#include <algorithm>
#include <string>

#include "definitions/def_parameters.hpp"
#include "definitions/definition_arguments.hpp"
#include "definitions/definition_body.hpp"
#include "definitions/macro_table.hpp"
#include "definitions/steps.hpp"
#include "macros/control_sequence.hpp"
#include "macros/definition_text.hpp"
#include "macros/expand_macro.hpp"
#include "scan/csname.hpp"
#include "scan/tokens.hpp"

namespace morvane::definitions {
namespace {

/// The key of a starred call: a backslash and the name without its last star.
std::u32string starlessKey(TextView name) {
  std::u32string key = U"\\";
  key.append(name.substr(0, name.size() - 1));
  return key;
}

/// \let's first command: '{', a control sequence and '}', else a bare control sequence.
Reply<const Tex*> letTargetCommand(const Cursor& at, Env& env) {
  auto braced = openedThen<const Tex*>(at, env, U'{', [&](const Cursor& c) { return definedCommandName(c, env); });
  return orElse(braced, env, [&] { return tentative(definedControlSequence(at, env)); });
}

/// \let's second command: braced, bare, or any one character.
Reply<const Tex*> letSourceCommand(const Cursor& at, Env& env, Mode mode) {
  auto braced = openedThen<const Tex*>(at, env, U'{', [&](const Cursor& c) { return letArguments(c, env, mode); });
  auto bare = orElse(braced, env, [&] { return tentative(macros::letSourceItem(at, env, mode)); });
  return orElse(bare, env, [&] { return tentative(scan::symbolToken(at, env)); });
}

/// An optional '='.
Reply<Unit> optionalEquals(const Cursor& at, Env& env) {
  auto equals = scan::equalsChar(at, env);
  if (equals.ok) return succeed(equals.next, Unit{}, true, equals.error);
  return succeed(at, Unit{}, false, equals.error);
}

/// The command of the marker that names `second`: "\LET" followed by its
/// name without the backslash. The name is kept as a count of "LET" prefixes
/// and the name without them, which it shares with `second`: a chain of
/// \let copies adds one to the count at each copy instead of writing a name
/// three characters longer each time.
const Tex* markerCommand(Env& env, Point start, Point stop, const TexCommand& second) {
  Text rest = second.commandName;
  // A name written with the prefix goes in as its count too.
  const std::size_t written = letPrefixesOf(rest.view());
  const std::uint64_t prefixes = std::uint64_t{second.letPrefixes} + written + 1;
  if (written != 0) {
    std::u32string name = U"\\";
    name += rest.view().substr(1 + 3 * written);
    rest = Text::copy(name, env.arena);
  }
  if (prefixes <= kMaxLetPrefixes)
    return makeLetPrefixedCommand(env.arena, start, stop, static_cast<std::uint32_t>(prefixes), rest,
                                  second.blankBefore);
  // Past what a node counts, the name is written out.
  std::u32string name = U"\\LET";
  name += TextView(writtenName(second)).substr(1);
  return makeCommand(env.arena, start, stop, Text::copy(name, env.arena), NodeList(), second.blankBefore);
}

/// The meaning \let binds: a copy of \let's own macro meaning under the first
/// command, or the marker definition named after the second command.
Reply<const Tex*> letMeaning(const Cursor& at, Env& env, const CommandContext& command, const Tex* own,
                             const Tex* target, const Tex* source) {
  // A meaning of \let that is not a macro (a register) counts as none.
  if (macros::isMacroMeaning(own)) {
    if (own->kind == TexKind::NewCommand) {
      const auto& m = own->as<TexNewCommand>();
      return succeed(at,
                     makeNewCommand(env.arena, m.texStart, m.texStop, target, m.argumentCount, m.defaultArgument,
                                    m.macroBody, m.blankBefore),
                     false, env.noError(at));
    }
    const auto& m = own->as<TexDef>();
    return succeed(at, makeDef(env.arena, m.texStart, m.texStop, target, m.parameterText, m.macroBody, m.blankBefore),
                   false, env.noError(at));
  }
  const bool isCommand =
      source->kind == TexKind::Command && source->as<TexCommand>().commandName.view().starts_with(U"\\");
  if (!isCommand) return scan::failWith<const Tex*>(at, env, std::string(scan::kLetDefPatternMessage));
  const auto& second = source->as<TexCommand>();
  const Point stop = at.point();
  const Tex* marker = markerCommand(env, command.start, stop, second);
  const Tex* meaning = makeDef(env.arena, command.start, stop, target, NodeList(),
                               NodeList::copy(std::span(&marker, 1), env.arena), second.blankBefore);
  return succeed(at, meaning, false, env.noError(at));
}

}  // namespace

bool starredMacroName(TextView name, const TexState& state) {
  if (name.empty() || name.back() != U'*') return false;
  return macros::isMacroMeaning(state.macroState.find(starlessKey(name)));
}

Reply<const Tex*> starredMacroCommand(const Cursor& afterName, Env& env, const CommandContext& command) {
  if (!starredMacroName(command.name, afterName.state)) return scan::emptyFailure<const Tex*>(afterName, env);
  const Tex* meaning = afterName.state.macroState.find(starlessKey(command.name));
  // The star goes back in front of the input: the macro reads its arguments from it.
  const Cursor withStar = env.rewrite(afterName, Text::single(U'*', env.arena).view());
  auto expansion = macros::expandMacro(withStar, env, Mode::Def, meaning);
  if (!expansion.ok) return fail<const Tex*>(expansion.error, false);
  const Cursor next = macros::insertExpansion(expansion.next, env, command.blankBefore, expansion.value);
  return succeed(next, emptyNode(), expansion.consumed, expansion.error);
}

Reply<const Tex*> catcodeCommand(const Cursor& afterName, Env& env, const CommandContext& command) {
  if (command.name == scan::kCatcode.view()) scan::catcodeFailure();
  return scan::emptyFailure<const Tex*>(afterName, env);
}

Reply<const Tex*> letCommand(const Cursor& afterName, Env& env, const CommandContext& command) {
  if (command.name != scan::kLet.view()) return scan::emptyFailure<const Tex*>(afterName, env);
  const Reply<Unit> start = succeed(afterName, Unit{}, false, env.noError(afterName));
  auto target = afterBlanks(start, env, [&](const Cursor& c) { return letTargetCommand(c, env); });
  if (!target.ok) return target;
  auto equals = afterBlanks(progress(target), env, [&](const Cursor& c) { return optionalEquals(c, env); });
  auto source = afterBlanks(equals, env, [&](const Cursor& c) { return letSourceCommand(c, env, command.mode); });
  if (!source.ok) return source;
  auto blanks = then(source, scan::parseBlanks(source.next, env), env);
  const Tex* own = commandMeaning(command, afterName.state);
  auto meaning = then(blanks, letMeaning(blanks.next, env, command, own, target.value, source.value), env);
  if (!meaning.ok) return meaning;
  return then(meaning, storeMeaning(meaning.next, env, meaning.value, blankNode(command, env.arena)), env);
}

Reply<const Tex*> defCommand(const Cursor& afterName, Env& env, const CommandContext& command) {
  if (std::find(std::begin(kDefCommandNames), std::end(kDefCommandNames), command.name) == std::end(kDefCommandNames))
    return scan::emptyFailure<const Tex*>(afterName, env);
  const Reply<Unit> start = succeed(afterName, Unit{}, false, env.noError(afterName));
  auto name = afterBlanks(start, env, [&](const Cursor& c) {
    auto plain = tentative(definedControlSequence(c, env));
    return orElse(plain, env, [&] { return tentative(scan::parseControlSequence(c, env)); });
  });
  if (!name.ok) return tentative(name);
  auto parameters = afterBlanks(progress(name), env, [&](const Cursor& c) { return defParameterText(c, env); });
  if (!parameters.ok) return tentative(failAs<const Tex*>(parameters));
  if (!parameterTextInOrder(parameters.value, env)) scan::defNumberingFailure();
  KnownItems hashed;
  auto body = then(parameters, definitionBodyHashed(parameters.next, env, hashed), env);
  if (!body.ok) return tentative(failAs<const Tex*>(body));
  const Tex* meaning = makeDef(env.arena, command.start, body.next.point(), name.value, parameters.value, body.value,
                               command.blankBefore);
  return then(body, storeMeaning(body.next, env, meaning, blankNode(command, env.arena), hashed), env);
}

}  // namespace morvane::definitions
