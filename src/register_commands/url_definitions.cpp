#include "register_commands/url_definitions.hpp"

#include "definitions/definition_arguments.hpp"
#include "definitions/macro_table.hpp"
#include "macros/argument_item.hpp"
#include "macros/control_sequence.hpp"
#include "model/node_buffer.hpp"
#include "scan/blanks.hpp"
#include "scan/char_readers.hpp"
#include "scan/keywords.hpp"
#include "scan/single_chars.hpp"

namespace morvane::register_commands {
namespace {

/// After "{": a control sequence, blanks and "}".
Reply<const Tex*> urldefBracedCommand(const Cursor& at, Env& env, Mode mode) {
  auto command = macros::controlSequenceItem(at, env, mode);
  if (!command.ok) return command;
  return then(command, definitions::closingBraceValue(command.next, env, command.value), env);
}

/// The items of a braced address text, read as an argument group whose
/// blanks before the "}" are left out of its items.
Reply<NodeList> bracedUrlText(const Cursor& at, Env& env, Mode mode) {
  // Only a test for "{": the group is read from `at` again, not from `open.next`, because
  // bracedGroup takes the brace itself.
  auto open = scan::openBraceChar(at, env);
  if (!open.ok) return failAs<NodeList>(open);
  auto group = macros::bracedGroup(at, env, mode);
  if (!group.ok) return failAs<NodeList>(group);
  return succeed(group.next, group.value->as<TexDelimited>().contents, true, group.error);
}

/// "|", then items up to blanks and "|".
Reply<NodeList> barredUrlText(const Cursor& at, Env& env, Mode mode) {
  auto open = scan::barChar(at, env);
  if (!open.ok) return failAs<NodeList>(open);
  NodeBuffer items;
  // An item that fails part way gives its input back. The nodes gather in a local buffer, so they
  // are copied to the arena before returning.
  auto loop = then(open,
                   manyTillFold(
                       open.next, env, [&](const Cursor& c) { return tentative(macros::argumentItem(c, env, mode)); },
                       [&](const Cursor& c) { return definitions::barDelimiterEnd(c, env); },
                       [&](const Tex* node) { items.push_back(node); }),
                   env);
  if (!loop.ok) return failAs<NodeList>(loop);
  return succeed(loop.next, NodeList::copy(items, env.arena), true, loop.error);
}

}  // namespace

Reply<const Tex*> urldefCommandArgument(const Cursor& at, Env& env, Mode mode) {
  // Tentative, so that the braced form starts over from the same `at`: for "{\myurl}" the bare
  // form fails at "{" and the second one takes it.
  auto plain = tentative(macros::controlSequenceItem(at, env, mode));
  return orElse(plain, env, [&] {
    auto open = scan::openBraceChar(at, env);
    if (!open.ok) return failAs<const Tex*>(open);
    return then(open, urldefBracedCommand(open.next, env, mode), env);
  });
}

Reply<NodeList> urldefUrlText(const Cursor& at, Env& env, Mode mode) {
  auto braced = tentative(bracedUrlText(at, env, mode));
  return orElse(braced, env, [&] { return barredUrlText(at, env, mode); });
}

Reply<const Tex*> urldefCommand(const Cursor& afterName, Env& env, const RegisterCommand& command) {
  auto blanks = scan::parseBlanks(afterName, env);
  auto defined = then(blanks, urldefCommandArgument(blanks.next, env, command.mode), env);
  // Blanks and earlier arguments may be consumed by now; each early return is made tentative so
  // that the caller still stands right after the name.
  if (!defined.ok) return tentative(defined);
  auto url = then(defined, urldefCommandArgument(defined.next, env, command.mode), env);
  if (!url.ok) return tentative(url);
  auto text = then(url, urldefUrlText(url.next, env, command.mode), env);
  if (!text.ok) return tentative(failAs<const Tex*>(text));

  const Point stop = text.next.point();
  const auto& urlCommand = url.value->as<TexCommand>();
  const Tex* braces = texBraces(env.arena, command.start, stop, scan::kOpenBrace.text(), scan::kCloseBrace.text(),
                                text.value, command.blank);
  const Tex* body = makeCommand(env.arena, command.start, stop, urlCommand.commandName,
                                NodeList::copy({&braces, 1}, env.arena), urlCommand.blankBefore);
  const Tex* meaning = makeNewCommand(env.arena, command.start, stop, defined.value, 0, OptionalText{},
                                      NodeList::copy({&body, 1}, env.arena), command.blank);
  return then(text, definitions::storeMeaning(text.next, env, meaning, command.blankNode), env);
}

}  // namespace morvane::register_commands
