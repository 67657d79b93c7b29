#include "dispatch/fallbacks.hpp"

#include "model/chars.hpp"
#include "model/command_names.hpp"
#include "model/node_buffer.hpp"
#include "parser/arguments.hpp"
#include "parser/element.hpp"
#include "parser/groups.hpp"
#include "scan/blanks.hpp"
#include "scan/char_readers.hpp"

namespace morvane::dispatch {
namespace {

// The value fallback only guesses that a command takes a value: its value
// must not cut off the start of the word after it ("3 ptolemy").
constexpr registers::KeywordEnds kGuessedValueEnds = registers::KeywordEnds::AtWordEnd;

/// Blanks (dropped), then `reader` from after them; tentative.
template <class F>
Reply<const Tex*> afterBlanks(const Cursor& at, Env& env, F&& reader) {
  auto blanks = scan::parseBlanks(at, env);
  return tentative(then(blanks, reader(blanks.next), env));
}

const Tex* commandNode(Env& env, const CommandContext& command, Point stop, NodeList arguments) {
  // The name read keeps its record, or its count of "LET" prefixes.
  if (command.read && command.read->letPrefixes != 0)
    return makeLetPrefixedCommand(env.arena, command.start, stop, command.read->letPrefixes, command.fullName,
                                  arguments, command.blank);
  if (command.read && command.read->nameRecord)
    return makeCommand(env.arena, command.start, stop, *command.read->nameRecord, arguments, command.blank);
  return makeCommand(env.arena, command.start, stop, command.fullName, arguments, command.blank);
}

/// Digits right after the name (dropped), then a dimension argument; tentative.
Reply<const Tex*> valuePath(const Cursor& afterName, Env& env, const CommandContext& command) {
  auto digits = manyFold(
      afterName, env, [&](const Cursor& c) { return scan::digitChar(c, env); }, [](char32_t) {});
  if (!digits.ok) return tentative(failAs<const Tex*>(digits));
  return tentative(then(digits, dimensionArgument(digits.next, env, command), env));
}

/// Whether, without errors to show, both ways of the value fallback surely
/// fail after `afterName` without reading anything: the value readers are
/// the registers' own, no digit follows the name, and no value can begin
/// after the blanks that both ways read first (the value readers read no
/// further blanks there).
bool valueSurelyAbsentAfter(const Cursor& afterName, Env& env, const CommandContext& command) {
  if (command.services->registerValue != kDispatchServices.registerValue ||
      command.services->glueValue != kDispatchServices.glueValue)
    return false;
  if (afterName.input.atEnd() || isDigit(afterName.input.peek())) return false;
  return registers::valueSurelyAbsent(scan::parseBlanks(afterName, env).next, env);
}

/// Whether a generic argument can begin at `next`, after its blanks: both
/// its readers start with an opener.
bool opensGenericArgument(const Input& next) {
  if (next.atEnd()) return false;
  const char32_t c = next.peek();
  return c == U'{' || c == U'<' || c == U'>' || c == U'[';
}

/// Blanks and a glue value, from right after the name; tentative.
Reply<const Tex*> gluePath(const Cursor& afterName, Env& env, const CommandContext& command) {
  const Point start = afterName.point();
  auto blanks = scan::parseBlanks(afterName, env);
  return tentative(then(blanks, glueTokenArgument(blanks.next, env, command, start, blanks.value), env));
}

}  // namespace

bool takesValueArgument(const CommandContext& command) { return takesValueArgument(command, factsOf(command)); }

bool takesValueArgument(const CommandContext& command, const CommandFacts& facts) {
  return command.mode != Mode::Math && !facts.hasArgumentCount() && !facts.hasOptionCount() && !facts.fontSwitch &&
         !facts.rendererCommand;
}

Reply<const Tex*> dimensionArgument(const Cursor& at, Env& env, const CommandContext& command) {
  const Point start = at.point();
  auto blanks = scan::parseBlanks(at, env);
  auto value = then(
      blanks,
      command.services->registerValue(blanks.next, env, registers::valueModeOf(command.mode), kGuessedValueEnds), env);
  if (!value.ok) return failAs<const Tex*>(value);
  const Tex* node = texDimention(env.arena, start, value.next.point(), value.value, blanks.value);
  return succeed(value.next, node, value.consumed, value.error);
}

Reply<const Tex*> glueTokenArgument(const Cursor& at, Env& env, const CommandContext& command, Point start,
                                    Text blank) {
  auto value = command.services->glueValue(at, env, registers::valueModeOf(command.mode), kGuessedValueEnds);
  if (!value.ok) return failAs<const Tex*>(value);
  const Tex* node = texToken(env.arena, start, value.next.point(), value.value, blank);
  return succeed(value.next, node, value.consumed, value.error);
}

Reply<const Tex*> valueCommandFallback(const Cursor& afterName, Env& env, const CommandContext& command) {
  // Most commands that no table knows have no value after them.
  if (!env.errors.on() && valueSurelyAbsentAfter(afterName, env, command)) return fail<const Tex*>(ParseError{}, false);
  auto argument = orElse(valuePath(afterName, env, command), env, [&] { return gluePath(afterName, env, command); });
  if (!argument.ok) return tentative(argument);
  const Tex* node = commandNode(env, command, argument.next.point(), NodeList::copy({&argument.value, 1}, env.arena));
  return succeed(argument.next, node, argument.consumed, argument.error);
}

Reply<const Tex*> plainCommand(const Cursor& afterName, Env& env, const CommandContext& command) {
  // Mostly the command read is this very node: from the element start to
  // right after its name, with the same name and blanks.
  const Point stop = afterName.point();
  const TexCommand* read = commandAsRead(command, stop);
  const Tex* node = read ? read : commandNode(env, command, stop, NodeList());
  return succeed(afterName, node, false, env.noError(afterName));
}

Reply<const Tex*> tableCommandOption(const Cursor& at, Env& env, Mode mode) {
  auto option = afterBlanks(at, env, [&](const Cursor& c) { return parser::parseOptionalArg(c, env, mode); });
  return orElse(option, env, [&] { return succeed<const Tex*>(at, nullptr, false, env.noError(at)); });
}

Reply<const Tex*> tableCommandElement(const Cursor& at, Env& env, Mode mode) {
  return afterBlanks(at, env, [&](const Cursor& c) { return parser::parseExpr(c, env, mode); });
}

Reply<const Tex*> genericArgument(const Cursor& at, Env& env, Mode mode) {
  // Both readers begin with the same blanks, read once.
  const Reply<Text> blanks = scan::parseBlanks(at, env);
  // Where no opener follows, both fail at once, without consuming input.
  if (!env.errors.on() && !opensGenericArgument(blanks.next.input)) return fail<const Tex*>({}, false);
  auto group = tentative(then(blanks, parser::parseGroupArg(blanks.next, env, mode), env));
  return orElse(group, env,
                [&] { return tentative(then(blanks, parser::parseOptionalArg(blanks.next, env, mode), env)); });
}

Reply<const Tex*> tableCommand(const Cursor& afterName, Env& env, const CommandContext& command) {
  const CommandFacts facts = factsOf(command);
  // Without errors to show: a name that neither table lists, before no
  // opener, takes no argument and reads nothing.
  if (!env.errors.on() && !facts.hasOptionCount() && !facts.hasArgumentCount() &&
      !opensGenericArgument(scan::parseBlanks(afterName, env).next.input))
    return succeed(afterName, commandNode(env, command, afterName.point(), NodeList()), false, ParseError{});

  // The optional arguments are read and dropped; an absent one reads nothing.
  Reply<Unit> read = succeed(afterName, Unit{}, false, env.noError(afterName));
  const int options = facts.hasOptionCount() ? facts.optionCount : 0;
  for (int i = 0; i < options; ++i) {
    auto option = tableCommandOption(read.next, env, command.mode);
    read = then(read, succeed(option.next, Unit{}, option.consumed, option.error), env);
  }

  NodeBuffer arguments;
  if (facts.hasArgumentCount()) {
    // Exactly `count` elements, as one tentative unit.
    Reply<Unit> elements = read;
    for (int i = 0; i < facts.argumentCount; ++i) {
      auto element = tableCommandElement(elements.next, env, command.mode);
      if (!element.ok) return tentative(failAs<const Tex*>(then(elements, element, env)));
      arguments.push_back(element.value);
      elements = then(elements, succeed(element.next, Unit{}, element.consumed, element.error), env);
    }
    read = elements;
  } else {
    auto generic = manyFold(
        read.next, env, [&](const Cursor& c) { return genericArgument(c, env, command.mode); },
        [&](const Tex* node) { arguments.push_back(node); });
    read = then(read, generic, env);
  }

  const Tex* node = commandNode(env, command, read.next.point(), NodeList::copy(arguments, env.arena));
  return succeed(read.next, node, read.consumed, read.error);
}

}  // namespace morvane::dispatch
