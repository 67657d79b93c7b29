/*
 * Each reader chains two steps with then, the second starting where the first stopped.
 */
#include "registers/unit_readers.hpp"

#include "registers/expand_in_input.hpp"
#include "scan/blanks.hpp"
#include "scan/numbered_register.hpp"
#include "scan/units.hpp"

namespace morvane::registers {

Reply<TextView> unitKeyword(const Cursor& at, Env& env) {
  auto blanks = scan::parseBlanks(at, env);
  return tentative(then(blanks, scan::parseUnit(blanks.next, env), env));
}

Reply<Text> registerUnit(const Cursor& at, Env& env) {
  // Expanding first lets a macro that yields \dimen3 serve as the unit.
  auto expanded = expandMacroInInput(at, env);
  return then(expanded, scan::numberedRegister(expanded.next, env), env);
}

}  // namespace morvane::registers
