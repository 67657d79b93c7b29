// End markers shared by the readers of arguments: the end of an optional
// argument, of a group and of a \def parameter text, the look-ahead for the
// end of the enclosing group, and the two failures of the \def argument reader.
#pragma once

#include <span>
#include <vector>

#include "combinators/primitives.hpp"
#include "model/tex.hpp"

namespace morvane::macros {

/// Blanks, then ']'; tentative.
Reply<char32_t> optionalArgumentEnd(const Cursor& at, Env& env);
/// Blanks, then '{'; tentative.
Reply<char32_t> bracedBodyStart(const Cursor& at, Env& env);
/// Blanks, then '}'; not tentative (blanks without a '}' are a failure after consumed input).
Reply<char32_t> argumentGroupEnd(const Cursor& at, Env& env);
/// Whether blanks and '}' come next; never consumes input.
Reply<char32_t> argumentGroupEndAhead(const Cursor& at, Env& env);
/// One or more blank items, then a '{' ahead (left unread); yields "{".
Reply<TextView> blanksBeforeBrace(const Cursor& at, Env& env);

/// The argument lists of one \def call: one node list per parameter.
using ArgumentLists = std::vector<std::vector<const Tex*>>;
/// Blanks and '{' ahead: an empty argument list, consuming nothing.
Reply<ArgumentLists> defArgumentsScanFailure(const Cursor& at, Env& env);
/// n empty argument lists, and one for n of 1 or less.
ArgumentLists emptyArgumentLists(std::int64_t n);
/// The label of the \def argument readers: the message text and a line feed.
std::string_view defArgumentsErrorMessage();
/// Stops the run: "Error in scaning \def argmuments!!!!", a line feed and the printed
/// form of `node` followed by `rest`.
[[noreturn]] void defArgumentsFailure(const Tex* node, std::span<const Tex* const> rest);

}  // namespace morvane::macros
