// The readers at the ends of the item chains: any one character as a symbol,
// a run of blanks as a space, and the closing brace ahead of a group's end.
#pragma once

#include "combinators/primitives.hpp"
#include "model/tex.hpp"

namespace morvane::scan {

/// Blanks, then any one character (line ends, braces and backslashes included),
/// as a TexSymbol with the blanks as its blankBefore. Fails only where no
/// character follows the blanks, so a chain ending with it always progresses.
Reply<const Tex*> symbolToken(const Cursor& at, Env& env);

/// Blanks whose text is not empty, as a TexSpace (blankBefore " "). Empty blank
/// text fails, after consuming input when a comment was read.
Reply<const Tex*> spaceToken(const Cursor& at, Env& env);

/// Blanks, then '}'. Not tentative: its users wrap it in a tentative look-ahead.
Reply<char32_t> closingBraceAhead(const Cursor& at, Env& env);

}  // namespace morvane::scan
