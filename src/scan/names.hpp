// Name scanners: one character of a control-word name, the tests that end a
// control word, and the end test of \par. The inline blank
// (`inlineBlankChar`) is the blank scanner's.
#pragma once

#include "combinators/primitives.hpp"

namespace morvane::scan {

/// One name character: a letter, else '*', else '@'. Fails without consuming
/// input, expecting "letter", "*" and "@".
Reply<char32_t> nameChar(const Cursor& at, Env& env);

/// Succeeds without consuming input unless a letter is next; a letter fails,
/// naming it as unexpected at the position after it.
Reply<Unit> notFollowedByLetter(const Cursor& at, Env& env);

/// The keyword `word` that no letter follows ("\fi" but not "\fix"). Fails
/// without consuming input only when the first character differs.
Reply<Unit> controlWordKeyword(const Cursor& at, Env& env, TextView word);

/// Succeeds without consuming input unless a letter is next (so "\parbox" is no
/// \par); its value is the paragraph text, two line feeds.
Reply<Text> parWordEnd(const Cursor& at, Env& env);

}  // namespace morvane::scan
