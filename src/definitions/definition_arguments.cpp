/*
 * Reads the small arguments of definition commands as chains of replies: each reader starts at the
 * `next` of the one before, and `then` joins the two results. Shared helpers skip leading blanks,
 * close a command with '}' and collect digits; the exported readers combine them with item readers
 * from the macro and register code. Which part of a chain is wrapped in `tentative` decides
 * whether a failure gives its input back, so moving that wrapper changes what callers can still
 * try.
 */
#include "definitions/definition_arguments.hpp"

#include <string>
#include <vector>

#include "combinators/remembered_loop.hpp"
#include "macros/argument_ends.hpp"
#include "macros/control_sequence.hpp"
#include "macros/memo_kinds.hpp"
#include "macros/tex_as_txt.hpp"
#include "registers/scanners.hpp"

namespace morvane::definitions {
namespace {

/// Blanks (dropped), then `reader`.
template <class F>
auto afterBlanks(const Cursor& at, Env& env, F&& reader) {
  auto blanks = scan::parseBlanks(at, env);
  return then(blanks, reader(blanks.next), env);
}

/// A control sequence read by `head`, tentatively, then blanks and '}'.
template <class F>
Reply<const Tex*> commandThenBrace(const Cursor& at, Env& env, F&& head) {
  // Only the head is tentative: once a command has been read, a missing '}' fails with that input
  // consumed.
  auto command = tentative(head(at));
  if (!command.ok) return command;
  return then(command, closingBraceValue(command.next, env, command.value), env);
}

/// One or more digits, consumed; `keep` collects them.
template <class F>
Reply<Unit> digits(const Cursor& at, Env& env, F&& keep) {
  // The first digit is read apart from the loop, so that no digit at all is a failure.
  auto first = scan::digitChar(at, env);
  if (!first.ok) return failAs<Unit>(first);
  keep(first.value);
  return then(first,
              manyFold(
                  first.next, env, [&](const Cursor& c) { return scan::digitChar(c, env); }, keep),
              env);
}

}  // namespace

Reply<const Tex*> definedControlSequence(const Cursor& at, Env& env) {
  if (!env.errors.on()) {
    // A copy is advanced, so when the quick reading gives nothing the full reader below still
    // starts at `at`.
    Input in = at.input;
    if (const Tex* command = macros::controlSequenceInText(in, env, at.point(), Text()))
      return succeed(Cursor{in, at.state}, command, true, ParseError{});
  }
  return macros::defControlSequenceItem(at, env);
}

Reply<const Tex*> definedCommandName(const Cursor& at, Env& env) {
  return commandThenBrace(at, env, [&](const Cursor& c) { return definedControlSequence(c, env); });
}

Reply<const Tex*> definedCommandArgument(const Cursor& at, Env& env) {
  return afterBlanks(at, env, [&](const Cursor& c) { return definedCommandName(c, env); });
}

Reply<Text> argumentCountOption(const Cursor& at, Env& env) {
  std::u32string text;
  auto run = digits(at, env, [&](char32_t c) { text.push_back(c); });
  if (!run.ok) return failAs<Text>(run);
  // The digits are copied into the arena because `text` ends with this call; "02 ]" yields "02",
  // leading zero kept.
  return then(run, closingBracketValue(run.next, env, Text::copy(text, env.arena)), env);
}

Reply<Text> argumentCountOptionAfterBlanks(const Cursor& at, Env& env) {
  return afterBlanks(at, env, [&](const Cursor& c) { return argumentCountOption(c, env); });
}

std::int64_t countValue(TextView digits) {
  // Unsigned, so that overflow wraps instead of being undefined: "12" goes 1, then 12, while
  // "18446744073709551615" ends as -1. An empty text gives 0; characters other than digits are not
  // checked for.
  std::uint64_t value = 0;
  for (char32_t c : digits) value = value * 10 + static_cast<std::uint64_t>(c - U'0');
  return static_cast<std::int64_t>(value);  // two's complement: wraps as the count does
}

Reply<OptionalText> defaultArgumentOption(const Cursor& at, Env& env) {
  std::vector<const Tex*> items;
  // The loop of a macro call's optional argument in mode "def" (the same
  // items and end), and remembered with it: an unclosed "[" before each of
  // many definitions would otherwise have each read the rest of the input.
  auto loop = rememberedManyTillFold(
      at, env, macros::memo::kOptionalItemsDef, [&](const Cursor& c) { return registers::defaultArgumentItem(c, env); },
      [&](const Cursor& c) { return macros::optionalArgumentEnd(c, env); },
      [&](const Tex* node) { items.push_back(node); });
  // Items may have been read before the ']' proved missing; the failure gives them all back.
  if (!loop.ok) return tentative(failAs<OptionalText>(loop));
  const OptionalText text = OptionalText::just(Text::copy(macros::texListAsTxt(items), env.arena));
  return succeed(loop.next, text, loop.consumed, loop.error);
}

// The blanks lie outside the tentative part, so after them a failed option still counts as having
// consumed input.
Reply<OptionalText> defaultArgumentOptionAfterBlanks(const Cursor& at, Env& env) {
  return afterBlanks(at, env, [&](const Cursor& c) { return defaultArgumentOption(c, env); });
}

Reply<const Tex*> letArguments(const Cursor& at, Env& env, Mode mode) {
  return commandThenBrace(at, env, [&](const Cursor& c) { return macros::letSourceItem(c, env, mode); });
}

Reply<const Tex*> registerNumberAfterBlanks(const Cursor& at, Env& env) {
  return afterBlanks(at, env, [&](const Cursor& c) { return registers::registerDigits(c, env); });
}

Reply<char32_t> barDelimiterEnd(const Cursor& at, Env& env) {
  // The blanks are inside the tentative part: where no '|' follows, they are given back too.
  return tentative(afterBlanks(at, env, [&](const Cursor& c) { return scan::barChar(c, env); }));
}

}  // namespace morvane::definitions
