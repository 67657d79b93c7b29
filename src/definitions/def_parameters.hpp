// The parameter text of \def and its relatives: the text between the defined
// name and the body's '{', read into numbered parameters (TexDefArgExp, 0 for
// the "#{" marker) and pieces of literal delimiter text (TexDefArg).
#pragma once

#include <vector>

#include "combinators/primitives.hpp"

namespace morvane::definitions {

/// One item of a parameter text: "#" and a digit, "#" before blanks and the
/// body's '{' (number 0, the brace left unread), a run of inline blanks (" "),
/// a paragraph break, or any one character. Fails, without consuming, only at
/// the end of the input.
Reply<const Tex*> parseDefParameters(const Cursor& at, Env& env);

/// Items up to blanks and '{' (both consumed): the whole parameter text.
Reply<NodeList> defParameterText(const Cursor& at, Env& env);
/// defParameterText read item by item through its loop, as it is read where
/// errors are recorded or the text at hand does not tell it at once.
Reply<NodeList> defParameterTextItemByItem(const Cursor& at, Env& env);

/// macros::defParametersInOrder(0, items), for a parameter text read by
/// defParameterText: the rest of a long text read before is answered from
/// what was found when that text was read.
bool parameterTextInOrder(NodeList items, const Env& env);
/// For each item of `items`, defParametersInOrder(0, ...) of the items from
/// it on: one walk from the end.
std::vector<bool> inOrderFromEach(NodeList items);

}  // namespace morvane::definitions
