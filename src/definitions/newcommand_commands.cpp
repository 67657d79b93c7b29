#include "definitions/newcommand_commands.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

#include "definitions/definition_arguments.hpp"
#include "definitions/definition_body.hpp"
#include "definitions/macro_table.hpp"
#include "definitions/steps.hpp"
#include "macros/control_sequence.hpp"
#include "model/chars.hpp"
#include "scan/text_readers.hpp"

namespace morvane::definitions {
namespace {

bool named(TextView name, std::span<const TextView> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

/// The defined command: '{', blanks, one control sequence, blanks, '}'; else a bare control sequence.
Reply<const Tex*> definedCommand(const Cursor& at, Env& env) {
  auto braced = openedThen<const Tex*>(at, env, U'{', [&](const Cursor& c) { return definedCommandArgument(c, env); });
  return orElse(braced, env, [&] { return tentative(definedControlSequence(at, env)); });
}

/// '[' and a count, else "0".
template <class F>
Reply<Text> countPart(const Cursor& at, Env& env, F&& count) {
  return optionalPart(at, scan::kZero.text(), [&](const Cursor& c) { return openedThen<Text>(c, env, U'[', count); });
}

/// '[' and a default, else none.
template <class F>
Reply<OptionalText> defaultPart(const Cursor& at, Env& env, F&& option) {
  return optionalPart(at, OptionalText{},
                      [&](const Cursor& c) { return openedThen<OptionalText>(c, env, U'[', option); });
}

/// '{' and a body up to its closing brace, else the empty list; its items'
/// hash noted in `hashed` where it was worked out as they were read.
Reply<NodeList> bodyPart(const Cursor& at, Env& env, KnownItems& hashed) {
  return optionalPart(at, NodeList(), [&](const Cursor& c) {
    return openedThen<NodeList>(c, env, U'{', [&](const Cursor& d) { return definitionBodyHashed(d, env, hashed); });
  });
}

/// What comes before the body of a command definition: the name, the count
/// and the default, and where the reading of them stands.
struct DefinitionHead {
  const Tex* name;
  Text count;
  OptionalText defaultArgument;
  Reply<Unit> sofar;
};

/// The body, the meaning made and stored, after `head`.
Reply<const Tex*> definitionAfterHead(const DefinitionHead& head, Env& env, const CommandContext& command) {
  KnownItems hashed;
  auto body = afterBlanks(head.sofar, env, [&](const Cursor& c) { return bodyPart(c, env, hashed); });
  const Tex* meaning =
      makeNewCommand(env.arena, command.start, body.next.point(), head.name, countValue(head.count.view()),
                     head.defaultArgument, body.value, command.blankBefore);
  return then(body, storeMeaning(body.next, env, meaning, blankNode(command, env.arena), hashed), env);
}

/// The head as the common definition writes it, read at once where no
/// errors are recorded: "{", a control sequence whose name ends in the text at
/// hand, "}", then "[" digits "]" or nothing, no default, and the body's '{'
/// next, no blanks between them. Read part by part, these give that name,
/// count and no default, and stand at the '{' having consumed input.
/// nullopt anywhere else.
std::optional<DefinitionHead> quickHead(const Cursor& afterName, Env& env) {
  if (env.errors.on()) return std::nullopt;
  Input in = afterName.input;
  TextView rest = in.segmentRest();
  if (rest.size() < 2 || rest[0] != U'{' || rest[1] != U'\\') return std::nullopt;
  in.advanceInLine(1);
  const Tex* name = macros::controlSequenceInText(in, env, in.point(), Text());
  if (name == nullptr) return std::nullopt;
  rest = in.segmentRest();
  if (rest.empty() || rest[0] != U'}') return std::nullopt;
  in.advanceInLine(1);
  rest = in.segmentRest();
  Text count = scan::kZero.text();
  if (!rest.empty() && rest[0] == U'[') {
    std::size_t close = 1;
    while (close < rest.size() && isDigit(rest[close])) ++close;
    if (close == 1 || close == rest.size() || rest[close] != U']') return std::nullopt;
    count = Text::copy(rest.substr(1, close - 1), env.arena);
    in.advanceInLine(static_cast<std::uint32_t>(close + 1));
    rest = in.segmentRest();
  }
  if (rest.empty() || rest[0] != U'{') return std::nullopt;
  const Cursor atBody{in, afterName.state};
  return DefinitionHead{name, count, OptionalText{}, succeed(atBody, Unit{}, true, env.noError(atBody))};
}

/// The definition shared by \newcommand and \renewcommand.
Reply<const Tex*> commandDefinition(const Cursor& afterName, Env& env, const CommandContext& command) {
  if (const auto head = quickHead(afterName, env)) return definitionAfterHead(*head, env, command);
  return commandDefinitionByParts(afterName, env, command);
}

}  // namespace

Reply<const Tex*> commandDefinitionByParts(const Cursor& afterName, Env& env, const CommandContext& command) {
  const Reply<Unit> start = succeed(afterName, Unit{}, false, env.noError(afterName));
  auto name = afterBlanks(start, env, [&](const Cursor& c) { return definedCommand(c, env); });
  if (!name.ok) return name;
  auto count = afterBlanks(progress(name), env, [&](const Cursor& c) {
    return countPart(c, env, [&](const Cursor& d) { return argumentCountOption(d, env); });
  });
  auto defaultArgument = afterBlanks(progress(count), env, [&](const Cursor& c) {
    return defaultPart(c, env, [&](const Cursor& d) { return defaultArgumentOption(d, env); });
  });
  return definitionAfterHead(DefinitionHead{name.value, count.value, defaultArgument.value, progress(defaultArgument)},
                             env, command);
}

Reply<const Tex*> newcommandCommand(const Cursor& afterName, Env& env, const CommandContext& command) {
  if (!named(command.name, kNewcommandNames)) return scan::emptyFailure<const Tex*>(afterName, env);
  return commandDefinition(afterName, env, command);
}

Reply<const Tex*> renewcommandCommand(const Cursor& afterName, Env& env, const CommandContext& command) {
  if (!named(command.name, kRenewcommandNames)) return scan::emptyFailure<const Tex*>(afterName, env);
  return tentative(commandDefinition(afterName, env, command));
}

Reply<const Tex*> newenvironmentCommand(const Cursor& afterName, Env& env, const CommandContext& command) {
  if (!named(command.name, kNewenvironmentNames)) return scan::emptyFailure<const Tex*>(afterName, env);
  const Reply<Unit> start = succeed(afterName, Unit{}, false, env.noError(afterName));
  // The name is every character up to the first '}', braces not nesting.
  auto name = afterBlanks(start, env, [&](const Cursor& c) {
    return openedThen<Text>(c, env, U'{', [&](const Cursor& d) { return scan::textToClosingBrace(d, env); });
  });
  if (!name.ok) return tentative(failAs<const Tex*>(name));
  auto count = afterBlanks(progress(name), env, [&](const Cursor& c) {
    return countPart(c, env, [&](const Cursor& d) { return argumentCountOptionAfterBlanks(d, env); });
  });
  auto defaultArgument = afterBlanks(progress(count), env, [&](const Cursor& c) {
    return defaultPart(c, env, [&](const Cursor& d) { return defaultArgumentOptionAfterBlanks(d, env); });
  });
  KnownItems unused;
  auto beginCode =
      afterBlanks(progress(defaultArgument), env, [&](const Cursor& c) { return bodyPart(c, env, unused); });
  // The blanks before the end code are read only together with it.
  auto endCode = then(beginCode,
                      optionalPart(beginCode.next, NodeList(),
                                   [&](const Cursor& c) {
                                     auto blanks = scan::parseBlanks(c, env);
                                     return then(blanks, environmentCode(blanks.next, env), env);
                                   }),
                      env);
  const Tex* definition =
      makeNewEnvironment(env.arena, command.start, endCode.next.point(), name.value, countValue(count.value.view()),
                         defaultArgument.value, beginCode.value, endCode.value, command.blankBefore);
  return then(endCode, storeMeaning(endCode.next, env, definition, blankNode(command, env.arena)), env);
}

}  // namespace morvane::definitions
