/*
 * Gives the register primitives one common result: what follows the name is parsed, and the
 * command's blank node becomes the value of the reply. The parsing is left to the reader each
 * command calls or is handed, while the ignored prefix reads blanks alone.
 */
#include "register_commands/register_primitives.hpp"

#include "definitions/definition_arguments.hpp"
#include "scan/blanks.hpp"

namespace morvane::register_commands {
namespace {

/// The reply of a reader whose value is dropped, with the command's blank node as its value.
Reply<const Tex*> keepingTheBlank(Reply<const Tex*> r, const RegisterCommand& command) {
  // A failed reply passes through unchanged, with whatever consumption its reader reported.
  if (r.ok) r.value = command.blankNode;
  return r;
}

}  // namespace

Reply<const Tex*> countRegisterCommand(const Cursor& afterName, Env& env, const RegisterCommand& command) {
  return keepingTheBlank(definitions::registerNumberAfterBlanks(afterName, env), command);
}

Reply<const Tex*> dimenRegisterCommand(const Cursor& afterName, Env& env, const RegisterCommand& command,
                                       NodeReader skipValue) {
  return keepingTheBlank(skipValue(afterName, env, command.mode), command);
}

Reply<const Tex*> ignoredPrefixCommand(const Cursor& afterName, Env& env, const RegisterCommand& command) {
  auto blanks = scan::parseBlanks(afterName, env);
  return succeed(blanks.next, command.blankNode, blanks.consumed, blanks.error);
}

}  // namespace morvane::register_commands
