// Readers of one argument or element built on the element parser: the
// optional bracket argument, the bracket token of other modes, the next
// non-empty element, and the mode-bound readers that drop what they read.
#pragma once

#include "combinators/grammar.hpp"
#include "combinators/primitives.hpp"

namespace morvane::parser {

/// Looks past blanks for ']'; never consumes input.
Reply<char32_t> closingBracketAhead(const Cursor& at, Env& env);
/// Blanks and '[' as a TexToken "["; not tentative.
Reply<const Tex*> parseBracketToken(const Cursor& at, Env& env);
/// In mode "tex": blanks, '[', elements up to blanks and ']', the ']', as a
/// TexBraces; in any other mode: `parseBracketToken`.
Reply<const Tex*> parseOptionalArg(const Cursor& at, Env& env, Mode mode);
/// parseOptionalArg run tentatively.
inline Reply<const Tex*> tryOptionalArg(const Cursor& at, Env& env, Mode mode) {
  return tentative(parseOptionalArg(at, env, mode));
}
/// The next element of `mode` that is not an empty TexEmpty.
Reply<const Tex*> parseNonEmpty(const Cursor& at, Env& env, Mode mode);
/// Blanks and one group argument, both dropped; yields emptyNode.
Reply<const Tex*> skipGroupArg(const Cursor& at, Env& env, Mode mode);

}  // namespace morvane::parser
