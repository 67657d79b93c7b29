// Marker and keyword readers: blanks, dropped, then one fixed keyword or one
// short value. The three markers ("\fi" with and without the letter test,
// "\else") end the item loops of conditional bodies: they consume nothing when
// they fail, so the loop reads the next item from the same place, its blanks
// included. The fourth, "=", is an argument piece of \char.
#pragma once

#include "combinators/primitives.hpp"

namespace morvane::conditionals {

/// Blanks and "\fi" that no letter follows; tentative. Ends the bodies of
/// \ifx, \ifnum, \ifmmode, \iffalse and \ifcase.
Reply<Unit> parseFiEnd(const Cursor& at, Env& env);

/// Blanks and "\fi", a letter may follow; tentative. Yields "\fi".
Reply<Text> parseFi(const Cursor& at, Env& env);

/// Blanks and "\else", a letter may follow; tentative. Yields "\else".
Reply<Text> parseElse(const Cursor& at, Env& env);

/// Blanks and "="; tentative. Yields '='.
Reply<char32_t> charEquals(const Cursor& at, Env& env);

}  // namespace morvane::conditionals
