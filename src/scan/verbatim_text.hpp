// Raw text readers for \verb and the verbatim-like environments: the text is
// taken exactly as it stands, line ends included, and nothing in it is read
// as markup.
#pragma once

#include "combinators/primitives.hpp"

namespace morvane::scan {

/// The body of \verb, read after "\verb": a delimiter that is no letter, then
/// every character up to the next delimiter (both dropped). A star is an
/// ordinary delimiter: \verb has no starred form.
Reply<Text> verbDelimitedText(const Cursor& at, Env& env);

/// Every character before the first `endText`, which is consumed too; fails at
/// the end of the input (after consuming input when a character was read).
Reply<Text> textUpToEnd(const Cursor& at, Env& env, TextView endText);

/// The body of a verbatim environment, read after "\begin{verbatim}".
Reply<Text> verbatimBody(const Cursor& at, Env& env);

/// The end texts of the raw-text environments, each read whole and tentatively,
/// so a partial match consumes nothing.
Reply<TextView> endVerbatim(const Cursor& at, Env& env);
Reply<TextView> endAlltt(const Cursor& at, Env& env);
Reply<TextView> endLstlisting(const Cursor& at, Env& env);
Reply<TextView> endAlgorithmic(const Cursor& at, Env& env);
Reply<TextView> endAlgorithm2e(const Cursor& at, Env& env);

}  // namespace morvane::scan
