// The chain's alternatives for \par, the text-symbol commands and \char. Each
// runs on the cursor right after the command's name, once its level's name
// test has passed.
#pragma once

#include "dispatch/command_context.hpp"

namespace morvane::dispatch {

/// \par that reached the dispatch: the blanks after it are read and dropped;
/// yields a TexPar holding two line feeds. Never fails.
Reply<const Tex*> parCommand(const Cursor& afterName, Env& env, const CommandContext& command);

/// A text-symbol command: reads nothing and yields the command without arguments.
Reply<const Tex*> textSymbolCommand(const Cursor& afterName, Env& env, const CommandContext& command);

/// \char and its code: an optional "=", blanks, then a '"' and hexadecimal
/// digits (the character they code), decimal digits (as read), or an optional
/// '`' and backslash and any one character. Yields "\char" with one TexToken
/// holding the blanks and the code. Tentative: fails only at the end of the input.
Reply<const Tex*> charCommand(const Cursor& afterName, Env& env, const CommandContext& command);

}  // namespace morvane::dispatch
