// Raw-text alternatives of the element parser, tried first in every mode:
// verbatim (with its inline form \verb), alltt, lstlisting and the two
// algorithm listing forms. The text between the opening and the first
// complete closing text goes into the node exactly as read; nothing in it is
// parsed and nothing nests.
#pragma once

#include "combinators/grammar.hpp"
#include "combinators/primitives.hpp"

namespace morvane::environments {

/// Alternative 1: "\begin{verbatim}" up to "\end{verbatim}", else the inline
/// form \verb, as a TexVerbatim.
Reply<const Tex*> verbatimAlternative(const Cursor& afterBlanks, Env& env, Mode mode, Point elementStart, Text blank);
/// The inline form: "\verb", a delimiter that is no letter, and the text up to
/// the same character (a star is an ordinary delimiter).
Reply<Text> verbCommand(const Cursor& at, Env& env);

/// Alternative 2: "\begin{alltt}" up to "\end{alltt}", as a TexVerbatimAllTT.
Reply<const Tex*> allttEnvironment(const Cursor& afterBlanks, Env& env, Mode mode, Point elementStart, Text blank);
/// Alternative 3: "\begin{lstlisting}" up to "\end{lstlisting}", as a TexVerbatimListing.
Reply<const Tex*> lstlistingEnvironment(const Cursor& afterBlanks, Env& env, Mode mode, Point elementStart, Text blank);
/// Alternatives 4 and 5 open with the end text itself: a stray
/// "\end{algorithmic}" (or "\end{algorithm2e}") takes everything up to the
/// next one, as a TexVerbatimListing.
Reply<const Tex*> algorithmicBody(const Cursor& afterBlanks, Env& env, Mode mode, Point elementStart, Text blank);
Reply<const Tex*> algorithm2eBody(const Cursor& afterBlanks, Env& env, Mode mode, Point elementStart, Text blank);

}  // namespace morvane::environments
