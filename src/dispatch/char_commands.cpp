#include "dispatch/char_commands.hpp"

#include <string>

#include "conditionals/markers.hpp"
#include "scan/blanks.hpp"
#include "scan/char_code.hpp"
#include "scan/char_readers.hpp"
#include "scan/keywords.hpp"
#include "scan/single_chars.hpp"
#include "scan/text_joiner.hpp"

namespace morvane::dispatch {
namespace {

/// X, or nothing when X fails without consuming input (its error kept).
template <class T>
Reply<Unit> optionally(const Cursor& at, const Reply<T>& r) {
  if (r.ok) return succeed(r.next, Unit{}, r.consumed, r.error);
  if (r.consumed) return failAs<Unit>(r);
  return succeed(at, Unit{}, false, r.error);
}

/// '"' and hexadecimal digits, tentatively: the character they code.
Reply<Text> hexadecimalCode(const Cursor& at, Env& env) {
  auto quote = scan::quoteChar(at, env);
  if (!quote.ok) return failAs<Text>(quote);
  return tentative(then(quote, scan::parseHexCode(quote.next, env), env));
}

/// One or more digits, as read.
Reply<Text> decimalCode(const Cursor& at, Env& env) {
  auto first = scan::digitChar(at, env);
  if (!first.ok) return failAs<Text>(first);
  std::u32string digits(1, first.value);
  auto more = manyFold(
      first.next, env, [&](const Cursor& c) { return scan::digitChar(c, env); },
      [&](char32_t c) { digits.push_back(c); });
  auto r = then(first, more, env);
  if (!r.ok) return failAs<Text>(r);
  return succeed(r.next, digits.size() == 1 ? Text::single(first.value, env.arena) : Text::copy(digits, env.arena),
                 true, r.error);
}

/// An optional '`', then an optional backslash and any one character.
Reply<Text> characterCode(const Cursor& at, Env& env) {
  auto quote = optionally(at, scan::backquoteChar(at, env));
  if (!quote.ok) return failAs<Text>(quote);
  return then(quote, scan::optionalBackslashName(quote.next, env), env);
}

Reply<Text> charCode(const Cursor& at, Env& env) {
  return orElse(hexadecimalCode(at, env), env,
                [&] { return orElse(decimalCode(at, env), env, [&] { return characterCode(at, env); }); });
}

}  // namespace

Reply<const Tex*> parCommand(const Cursor& afterName, Env& env, const CommandContext& command) {
  auto blanks = scan::parseBlanks(afterName, env);
  if (!blanks.ok) return tentative(failAs<const Tex*>(blanks));
  const Tex* node = texPar(env.arena, command.start, blanks.next.point(), scan::kParagraphText.text(), command.blank);
  return succeed(blanks.next, node, blanks.consumed, blanks.error);
}

Reply<const Tex*> textSymbolCommand(const Cursor& afterName, Env& env, const CommandContext& command) {
  // Mostly the command read is this very node; it keeps whether its text goes
  // on after the name, which tells whether a letter symbol's word goes on.
  const Tex* node = commandAsRead(command, afterName.point());
  if (node == nullptr)
    node = makeCommand(env.arena, command.start, afterName.point(), command.fullName, NodeList(), command.blank);
  return succeed(afterName, node, false, env.noError(afterName));
}

Reply<const Tex*> charCommand(const Cursor& afterName, Env& env, const CommandContext& command) {
  const Point tokenStart = afterName.point();
  // The "=" and the blanks before it are dropped.
  auto equals = optionally(afterName, conditionals::charEquals(afterName, env));
  auto blanks = then(equals, scan::parseBlanks(equals.next, env), env);
  auto code = then(blanks, charCode(blanks.next, env), env);
  if (!code.ok) return tentative(failAs<const Tex*>(code));
  const Point stop = code.next.point();
  scan::TextJoiner text(env.arena);
  text.append(blanks.value);
  text.append(code.value);
  const Tex* token = texToken(env.arena, tokenStart, stop, text.text(), Text());
  const Tex* node = makeCommand(env.arena, command.start, stop, command.fullName,
                                NodeList::copy({&token, 1}, env.arena), command.blank);
  return succeed(code.next, node, true, code.error);
}

}  // namespace morvane::dispatch
