// The conditionals: \ifcase, \iffalse, \iftrue, \ifnum, \ifmmode, \ifx,
// \ifthenelse, \@ifstar and \@ifnextchar. Each is resolved while the document
// is parsed, by a fixed rule: it reads its test, body or arguments, puts the
// part it keeps back in front of the remaining input (where the element
// parser reads it again with the current state) and leaves a TexEmpty in the
// tree. Every reader runs on the cursor right after the command name, once the
// name has matched, and is tentative as a whole: whatever fails inside it, it
// fails without consuming input, so the keyword chain goes on.
#pragma once

#include "combinators/grammar.hpp"
#include "combinators/primitives.hpp"

namespace morvane::conditionals {

/// The command being resolved, as the keyword chain hands it over.
struct ConditionalCommand {
  Mode mode;             // the parse mode in which the command was met ("tex" or "math")
  TextView name;         // the name without its backslash
  Text blank;            // the command's blankBefore
  const Tex* blankNode;  // a TexEmpty holding that blank text
};

/// A conditional: fails without consuming input unless the name is its own.
using ConditionalReader = Reply<const Tex*> (*)(const Cursor& afterName, Env& env, const ConditionalCommand& command);

/// \ifthenelse{test}{then}{else}: puts back the blanks after the name and the
/// else-part without its braces; yields the blank node.
Reply<const Tex*> ifthenelseCommand(const Cursor& afterName, Env& env, const ConditionalCommand& command);
/// \ifcase: its body up to "\fi" is dropped; yields the blank node.
Reply<const Tex*> ifcaseCommand(const Cursor& afterName, Env& env, const ConditionalCommand& command);
/// \iffalse: puts back its body from the first "\else" on, or nothing; yields the blank node.
Reply<const Tex*> iffalseCommand(const Cursor& afterName, Env& env, const ConditionalCommand& command);
/// \@ifnextchar: compares its test character with the one after its two
/// arguments and puts back the blank, the first (equal) or second argument and one blank.
Reply<const Tex*> ifnextcharCommand(const Cursor& afterName, Env& env, const ConditionalCommand& command);
/// \@ifstar: puts back the blank and the first argument, or after a star the second and " *".
Reply<const Tex*> ifstarCommand(const Cursor& afterName, Env& env, const ConditionalCommand& command);
/// \ifmmode: puts back the blank and, in formulas, the part before "\else",
/// elsewhere the part from "\else" on.
Reply<const Tex*> ifmmodeCommand(const Cursor& afterName, Env& env, const ConditionalCommand& command);
/// \ifnum: compares two one-element operands by "<", ">" or "=" and puts back
/// the blank and the part before "\else" (true) or after it (false).
Reply<const Tex*> ifnumCommand(const Cursor& afterName, Env& env, const ConditionalCommand& command);
/// \ifx: drops its two tokens and puts back its body, or its part from the
/// first "\else" on; yields the blank node.
Reply<const Tex*> ifxCommand(const Cursor& afterName, Env& env, const ConditionalCommand& command);
/// \iftrue: drops the part up to an "\else" before its "\fi", and puts back
/// what follows up to "\fi" (the whole body without an "\else"); yields the blank node.
Reply<const Tex*> iftrueCommand(const Cursor& afterName, Env& env, const ConditionalCommand& command);

}  // namespace morvane::conditionals
