// Environments that the document defined with \newenvironment: the branch of
// the "\begin" alternative for a name found in the environment table.
//
// After the opening marker the environment's arguments are read, its begin
// and end code become texts with the arguments in place, and its body is read
// element by element up to the end marker. The body's nodes are only a first
// reading: what goes into the tree is a second reading of the text made of the
// blanks before "\begin", the begin text, the body's text and the end text,
// put in front of what follows the end marker. Definitions read in the body
// stay in force for that second reading.
#pragma once

#include <cstdint>
#include <span>

#include "combinators/grammar.hpp"
#include "combinators/primitives.hpp"
#include "macros/expand_macro.hpp"
#include "macros/substitution.hpp"

namespace morvane::environments {

/// The arguments after the opening marker (and its blanks). Without a default:
/// `argumentCount` items of `mode`, tentative as a whole. With one: blanks, an
/// optional text in brackets read in mode "def" (or the default), as one
/// TexToken placed just behind it, blanks, then `argumentCount` - 1 items.
Reply<macros::MacroArguments> userEnvironmentArguments(const Cursor& at, Env& env, Mode mode,
                                                       const OptionalText& defaultArgument, std::int64_t argumentCount);

/// The texts that stand for the opening and the closing marker.
struct UserEnvironmentCode {
  macros::Expansion begin;
  macros::Expansion end;
};

/// The begin and end code with the arguments in place. When the begin text
/// starts with a letter, each text gets one space in front. A reference that
/// names no argument becomes a trap, which stops the run only when reading
/// reaches its place.
UserEnvironmentCode userEnvironmentCode(const macros::MacroArguments& arguments, NodeList beginCode, NodeList endCode,
                                        Arena& arena);

/// `rest` with the blanks before "\begin", the begin text, the body's text
/// (the text of its items) and the end text in front of it, at the same
/// position and with the same state. `bodyFromDocument`: the body goes back as
/// document text (see expandUserEnvironment).
Cursor userEnvironmentInput(const Cursor& rest, Env& env, Text blank, const UserEnvironmentCode& code, TextView body,
                            bool bodyFromDocument);

/// The body up to the end marker of `name` (elements of `mode`, the marker
/// looked for before each), the marker itself, and the rewritten input.
/// Yields emptyNode; fails when the input ends before the marker.
Reply<const Tex*> userEnvironmentBody(const Cursor& at, Env& env, Mode mode, TextView name, Text blank,
                                      const UserEnvironmentCode& code, bool bodyFromDocument);

/// Expands the environment `name` by its `definition`, run just after the
/// opening marker; `blank` is the blank text read before "\begin".
/// `openedInDocument`: "\begin" was the document's own text. Only then does
/// the body go back as document text, whose reading counts as progress for the
/// rewrite bound: the body of an environment opened by inserted text (its own
/// begin code, a macro) is inserted text, so an environment that reopens
/// itself always runs into the bound.
Reply<const Tex*> expandUserEnvironment(const Cursor& afterName, Env& env, Mode mode,
                                        const TexNewEnvironment& definition, TextView name, Text blank,
                                        bool openedInDocument);

}  // namespace morvane::environments
