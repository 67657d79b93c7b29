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
  const Reply<Text> blanks = scan::parseBlanks(at, env);
  Reply<const Tex*> read = reader(blanks.next);
  thenInPlace(blanks, read, env);
  if (!read.ok) read.consumed = false;
  return read;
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

/// Whether a generic argument can begin at `next`, after its blanks: both
/// its readers start with an opener.
bool opensGenericArgument(const Input& next) {
  if (next.atEnd()) return false;
  const char32_t c = next.peek();
  return c == U'{' || c == U'<' || c == U'>' || c == U'[';
}

/// Whether no generic argument can begin at `in`: where a space or a line
/// feed and then a character that begins neither a blank nor an argument
/// come next within one text, the blanks are that one character.
bool noGenericArgumentAfterOneBlank(const Input& in) {
  const TextView rest = in.segmentRest();
  if (rest.size() < 2 || (rest[0] != U' ' && rest[0] != U'\n') || scan::startsBlank(rest[1])) return false;
  const char32_t c = rest[1];
  return c != U'{' && c != U'<' && c != U'>' && c != U'[';
}

/// Blanks and a glue value, from right after the name; tentative.
Reply<const Tex*> gluePath(const Cursor& afterName, Env& env, const CommandContext& command) {
  const Point start = afterName.point();
  auto blanks = scan::parseBlanks(afterName, env);
  return tentative(then(blanks, glueTokenArgument(blanks.next, env, command, start, blanks.value), env));
}

/// The reading of a table command so far, taken on in place: where it
/// stands, whether it consumed input and its error, as the replies of its
/// steps joined by `then` would have them.
struct ReadSoFar {
  Cursor next;
  bool consumed = false;
  ParseError error;

  /// The error of the step `step`, run at `next`, joined to the reading.
  template <class T>
  ParseError errorWith(const Reply<T>& step, Env& env) const {
    return step.consumed || !error.hasMessages() ? step.error : env.merge(error, step.error);
  }
  /// Goes on after `step`, which succeeded at `next`.
  template <class T>
  void take(const Reply<T>& step, Env& env) {
    error = errorWith(step, env);
    consumed = consumed || step.consumed;
    next = step.next;
  }
};

}  // namespace

bool takesValueArgument(const CommandContext& command) { return takesValueArgument(command, factsOf(command)); }

bool takesValueArgument(const CommandContext& command, const CommandFacts& facts) {
  return takesValueArgument(command.mode, facts);
}

bool takesValueArgument(Mode mode, const CommandFacts& facts) {
  return mode != Mode::Math && !facts.hasArgumentCount() && !facts.hasOptionCount() && !facts.fontSwitch &&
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

bool valueGuessSurelyFails(const Cursor& afterName, Env& env, const CommandContext& command) {
  if (env.errors.on()) return false;
  if (command.services->registerValue != kDispatchServices.registerValue ||
      command.services->glueValue != kDispatchServices.glueValue)
    return false;
  if (afterName.input.atEnd() || isDigit(afterName.input.peek())) return false;
  return registers::valueSurelyAbsent(scan::parseBlanks(afterName, env).next, env);
}

Reply<const Tex*> valueCommandFallback(const Cursor& afterName, Env& env, const CommandContext& command) {
  // Most commands that no table knows have no value after them.
  if (valueGuessSurelyFails(afterName, env, command)) return fail<const Tex*>(ParseError{}, false);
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
  Reply<const Tex*> option =
      afterBlanks(at, env, [&](const Cursor& c) { return parser::parseOptionalArg(c, env, mode); });
  if (option.ok) return option;
  return succeed<const Tex*>(at, nullptr, false, env.merge(option.error, env.noError(at)));
}

Reply<const Tex*> tableCommandElement(const Cursor& at, Env& env, Mode mode) {
  return afterBlanks(at, env, [&](const Cursor& c) { return parser::parseExpr(c, env, mode); });
}

Reply<const Tex*> genericArgument(const Cursor& at, Env& env, Mode mode) {
  // Mostly the arguments are followed by one blank and a word.
  if (!env.errors.on() && noGenericArgumentAfterOneBlank(at.input)) return fail<const Tex*>({}, false);
  // Both readers begin with the same blanks, read once.
  const Reply<Text> blanks = scan::parseBlanks(at, env);
  // Where no opener follows, both fail at once, without consuming input.
  if (!env.errors.on() && !opensGenericArgument(blanks.next.input)) return fail<const Tex*>({}, false);
  // The group, else the optional argument, each tentative after the blanks.
  Reply<const Tex*> group = parser::parseGroupArg(blanks.next, env, mode);
  thenInPlace(blanks, group, env);
  if (group.ok) return group;
  Reply<const Tex*> option = parser::parseOptionalArg(blanks.next, env, mode);
  thenInPlace(blanks, option, env);
  if (!option.ok) option.consumed = false;
  if (!option.consumed) option.error = env.merge(group.error, option.error);
  return option;
}

const Tex* tableCommandWithoutArguments(const Cursor& afterName, Env& env, const CommandContext& command) {
  if (env.errors.on()) return nullptr;
  const CommandFacts& facts = factsOf(command);
  if (facts.hasOptionCount() || facts.hasArgumentCount() ||
      opensGenericArgument(scan::parseBlanks(afterName, env).next.input))
    return nullptr;
  return commandNode(env, command, afterName.point(), NodeList());
}

Reply<const Tex*> tableCommand(const Cursor& afterName, Env& env, const CommandContext& command) {
  if (const Tex* node = tableCommandWithoutArguments(afterName, env, command))
    return succeed(afterName, node, false, ParseError{});
  return tableCommandArguments(afterName, env, command);
}

Reply<const Tex*> tableCommandArguments(const Cursor& afterName, Env& env, const CommandContext& command) {
  const CommandFacts& facts = factsOf(command);

  // The optional arguments are read and dropped; an absent one reads nothing.
  ReadSoFar read{afterName, false, env.noError(afterName)};
  const int options = facts.hasOptionCount() ? facts.optionCount : 0;
  for (int i = 0; i < options; ++i) read.take(tableCommandOption(read.next, env, command.mode), env);

  NodeBuffer arguments;
  if (facts.hasArgumentCount()) {
    // Exactly `count` elements, as one tentative unit.
    for (int i = 0; i < facts.argumentCount; ++i) {
      const Reply<const Tex*> element = tableCommandElement(read.next, env, command.mode);
      if (!element.ok) return fail<const Tex*>(read.errorWith(element, env), false);
      arguments.push_back(element.value);
      read.take(element, env);
    }
  } else {
    // Every generic argument that follows. A generic argument is tentative:
    // the first that fails ends the run without consuming input, and the
    // run's error is that failure's.
    bool any = false;
    for (;;) {
      const Reply<const Tex*> argument = genericArgument(read.next, env, command.mode);
      if (!argument.ok) {
        Reply<Unit> run = fail<Unit>(argument.error, any);
        read.error = read.errorWith(run, env);
        read.consumed = read.consumed || any;
        break;
      }
      if (!argument.consumed) noProgress();
      arguments.push_back(argument.value);
      read.next = argument.next;
      any = true;
    }
  }

  const Tex* node = commandNode(env, command, read.next.point(), NodeList::copy(arguments, env.arena));
  return succeed(read.next, node, read.consumed, read.error);
}

}  // namespace morvane::dispatch
