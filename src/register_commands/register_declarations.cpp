/*
 * Parses a register declaration and records it as a registry node through `storeMeaning`. The four
 * commands are thin calls of `newRegisterCommand`, which takes the value reader and the kind from
 * them. Storing comes last, after the name and the value have been read, so that neither can fail
 * once a meaning is stored.
 */
#include "register_commands/register_declarations.hpp"

#include "definitions/macro_table.hpp"
#include "macros/control_sequence.hpp"
#include "registers/values.hpp"
#include "scan/blanks.hpp"
#include "scan/keywords.hpp"
#include "scan/single_chars.hpp"

namespace morvane::register_commands {
namespace {

/// The reader of a declaration's initial value.
using InitialValueReader = Reply<Text> (*)(const Cursor& at, Env& env, ValueMode mode);

/// After "=" the value must follow; without it, a value that cannot be read
/// is no value and nothing of it stays consumed.
Reply<Text> initialValue(const Cursor& at, Env& env, ValueMode mode, InitialValueReader read) {
  auto equals = scan::equalsChar(at, env);
  // An "=" commits the declaration: `\x=` without a readable value fails, while `\x` without one
  // succeeds with an empty text.
  if (equals.ok) return then(equals, read(equals.next, env, mode), env);
  auto value = tentative(read(at, env, mode));
  if (value.ok) return value;
  // The cursor returns to `at`, already past the blanks after the name; both errors are merged,
  // since an "=" or a value could have stood here.
  return succeed(at, Text(), false, env.merge(equals.error, value.error));
}

Reply<const Tex*> newRegisterCommand(const Cursor& afterName, Env& env, const RegisterCommand& command,
                                     InitialValueReader read, Text kind) {
  auto before = scan::parseBlanks(afterName, env);
  auto name = then(before, macros::controlSequenceItem(before.next, env, command.mode), env);
  if (!name.ok) return tentative(failAs<const Tex*>(name));
  auto after = then(name, scan::parseBlanks(name.next, env), env);
  auto value = then(after, initialValue(after.next, env, registers::valueModeOf(command.mode), read), env);
  if (!value.ok) return tentative(failAs<const Tex*>(value));
  const Tex* initial = value.value.empty() ? emptyNode() : makeEmpty(env.arena, value.value);
  // The node spans from the start of the element to the end of the value, or to the end of the
  // blanks after the name when no value was read.
  const Tex* meaning =
      makeRegistry(env.arena, command.start, value.next.point(), name.value, kind, initial, command.blank);
  return then(value, definitions::storeMeaning(value.next, env, meaning, command.blankNode), env);
}

}  // namespace

// Shares its value reader with the dimen and skip declarations; the stored kind is what later
// makes `advanceRegisterMode` choose `Nostrech`.
Reply<const Tex*> newcountCommand(const Cursor& afterName, Env& env, const RegisterCommand& command) {
  return newRegisterCommand(afterName, env, command, &registers::parseRegisterValue, scan::kCount.text());
}

Reply<const Tex*> newdimenCommand(const Cursor& afterName, Env& env, const RegisterCommand& command) {
  return newRegisterCommand(afterName, env, command, &registers::parseRegisterValue, scan::kDimen.text());
}

Reply<const Tex*> newskipCommand(const Cursor& afterName, Env& env, const RegisterCommand& command) {
  return newRegisterCommand(afterName, env, command, &registers::parseRegisterValue, scan::kSkip.text());
}

Reply<const Tex*> newtoksCommand(const Cursor& afterName, Env& env, const RegisterCommand& command) {
  return newRegisterCommand(afterName, env, command, &registers::parseGlueValue, scan::kToken.text());
}

}  // namespace morvane::register_commands
