// Macro expansion: one call of a user macro (a TexNewCommand or TexDef
// meaning) turned into text, its arguments read and substituted into the body.
// The caller puts the text in front of the remaining input with Env::rewrite
// (insertExpansion does that with the blank text read before the call).
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "combinators/grammar.hpp"
#include "combinators/primitives.hpp"

namespace morvane::macros {

/// The text of an expansion, in pieces: characters, and in place of a
/// parameter reference that cannot be substituted, a trap that stops the run
/// when reading reaches it. Arena storage.
struct Expansion {
  std::span<const InputPiece> pieces;
};

/// Reads the call's arguments at `afterName` (the character after the macro's
/// name) and yields its expansion. `meaning` is the macro's TexNewCommand or
/// TexDef; any other meaning fails without consuming input (one empty message).
Reply<Expansion> expandMacro(const Cursor& afterName, Env& env, Mode mode, const Tex* meaning);

/// The call of a \newcommand macro without a default, taking one to
/// kQuickArguments arguments, where they follow `afterName` in the text at
/// hand, each a brace group of plain characters (none of them '}', the first
/// not '$') or one plain character other than '}', with no blank before it:
/// what expandMacro gives there in mode "def", read without the item readers,
/// with the boundaries the group loops pass. Only where no errors are
/// recorded, no loop failure is remembered, the text is not noted and no
/// group read there is known to the argument memo; nullopt elsewhere. For
/// the dispatch's call, whose argument memo reading keeps nothing of a call
/// that succeeds: the groups are not logged.
std::optional<Reply<Expansion>> quickMacroCall(const Cursor& afterName, Env& env, const Tex* meaning);
inline constexpr std::size_t kQuickArguments = 9;

/// Whether `meaning` is a user macro (TexNewCommand or TexDef) that expandMacro takes.
inline bool isMacroMeaning(const Tex* meaning) {
  return meaning && (meaning->kind == TexKind::NewCommand || meaning->kind == TexKind::Def);
}

/// `at` with `blank` and then the expansion in front of its input (one rewrite).
Cursor insertExpansion(const Cursor& at, Env& env, Text blank, const Expansion& expansion);

}  // namespace morvane::macros
