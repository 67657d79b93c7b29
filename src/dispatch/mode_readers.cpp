/*
 * Adapts a register read to the node reply type by discarding the value it yields.
 */
#include "dispatch/mode_readers.hpp"

#include "registers/values.hpp"

namespace morvane::dispatch {

Reply<const Tex*> skipRegisterValue(const Cursor& at, Env& env, Mode mode) {
  auto value = registers::parseRegisterValue(at, env, registers::valueModeOf(mode));
  if (!value.ok) return failAs<const Tex*>(value);
  // The read's consumed flag and error outlive the dropped value.
  return succeed(value.next, emptyNode(), value.consumed, value.error);
}

}  // namespace morvane::dispatch
