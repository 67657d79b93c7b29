// Small readers of macro expansion shared with the scanners and the \def
// argument reader: one character of a control-word name, and the tests for an
// opening brace.
#pragma once

#include "combinators/primitives.hpp"

namespace morvane::macros {

/// One name character: '*', else '@', else a letter (expecting "letter").
/// Fails without consuming input at any other character and at the end.
Reply<char32_t> controlWordName(const Cursor& at, Env& env);

/// '{' as the very next character, consuming nothing; no blanks are skipped.
Reply<char32_t> openBraceAhead(const Cursor& at, Env& env);

/// The one-character text "{" read as a keyword (its users look ahead with it).
Reply<TextView> openBraceKeyword(const Cursor& at, Env& env);

}  // namespace morvane::macros
