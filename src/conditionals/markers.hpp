// Marker and keyword readers: blanks, dropped, then one fixed keyword or one
// short value. The three markers ("\fi" with and without the letter test,
// "\else") end the item loops of conditional bodies: they consume nothing when
// they fail, so the loop reads the next item from the same place, its blanks
// included. The other three are argument pieces of \char, \rule and \font.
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

/// Blanks and "]"; not tentative: after blanks a missing "]" fails after consuming input.
Reply<Text> ruleOptionEnd(const Cursor& at, Env& env);

/// Blanks, then one or more digits (as read) or else "half"; not tentative.
Reply<Text> parseMagstep(const Cursor& at, Env& env);

}  // namespace morvane::conditionals
