// Small readers shared by the command and group parsers: file-name characters,
// bracketed texts passed over, texts up to a closing brace, the \fi keyword,
// the argument of \magstep and the failure of a group of the wrong shape.
#pragma once

#include "combinators/primitives.hpp"

namespace morvane::scan {

/// A letter, or else '.'.
Reply<char32_t> fileNameChar(const Cursor& at, Env& env);

/// "[", then every character up to the first "]" (brackets do not nest), the
/// text between them passed over. Tentative: without a "]" it consumes nothing.
Reply<Unit> skipBracketedText(const Cursor& at, Env& env);
/// skipBracketedText, not tentative: once "[" is read, a missing "]" fails after consuming input.
Reply<Unit> skipBracketedTextCommitted(const Cursor& at, Env& env);

/// Every character up to the first '}' (braces do not nest), which is consumed
/// and dropped. Tentative: without a '}' it consumes nothing.
Reply<Text> textToClosingBrace(const Cursor& at, Env& env);
/// textToClosingBrace whose characters are left where they lie when they lie
/// in one text of the input (else copied): a name that runs to a far brace
/// is not copied for each of many openers before it.
Reply<TextView> charsToClosingBrace(const Cursor& at, Env& env);

/// "\fi" that no letter follows. Not tentative: "\else" and "\fix" fail after consuming input.
Reply<Unit> fiKeyword(const Cursor& at, Env& env);

/// One or more digits, or else "half", as read.
Reply<Text> magstepValue(const Cursor& at, Env& env);

/// Fails without consuming input with the message for a group reading that
/// gave no item or several where it needed exactly one.
Reply<Unit> groupPatternFailure(const Cursor& at, Env& env);

}  // namespace morvane::scan
