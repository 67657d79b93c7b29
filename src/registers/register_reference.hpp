// An explicit reference to a numbered integer register: "count" or "language"
// after a backslash, then its number, as in \count12 or \language 3.
#pragma once

#include "combinators/primitives.hpp"

namespace morvane::registers {

/// After a backslash the caller has read: the name "count" or "language", blanks
/// (dropped) and one or more digits, yielding the backslash, the name and the
/// digits ("count 12" gives "\count12"). Another name fails after consuming it.
Reply<Text> registerReference(const Cursor& at, Env& env);

}  // namespace morvane::registers
