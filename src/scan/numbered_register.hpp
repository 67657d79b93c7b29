// Numbered register references (a backslash, one of eight register names and
// digits, as in \dimen12) and the value mode that such a reference selects.
#pragma once

#include "combinators/primitives.hpp"
#include "scan/keywords.hpp"

namespace morvane::scan {

/// The register names a numbered reference may use; compared whole, case included.
inline constexpr TextView registerKeywords[] = {kWd.view(),   kHt.view(),     kDp.view(),   kDimen.view(),
                                                kSkip.view(), kMuskip.view(), kToks.view(), kBox.view()};

/// The name after a backslash: one or more name characters, or else any one
/// character. Fails, without consuming input, only at the end of the input.
Reply<Text> letterName(const Cursor& at, Env& env);

/// After the name `name`: blanks (dropped) and one or more digits, yielding the
/// reference text. A name outside registerKeywords fails at once (empty message).
Reply<Text> numberedRegisterSuffix(const Cursor& at, Env& env, TextView name);

/// A backslash (no blanks before it), a register name and its number, as one
/// text without blanks: "\dimen 12" gives "\dimen12".
Reply<Text> numberedRegister(const Cursor& at, Env& env);

/// A register reference with the value mode its operand is read in.
struct RegisterMode {
  Text name;  // the reference as given, digits included
  Text mode;  // "strech" or "nostrech"
};

/// Consumes nothing and yields `name` with the value mode of its stem (the text
/// between the backslash and the first digit). The numbered references that
/// numberedRegister reads always have one; any other stem fails, consuming nothing.
Reply<RegisterMode> registerMode(const Cursor& at, Env& env, Text name);

}  // namespace morvane::scan
