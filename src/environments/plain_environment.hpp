// Environments: the "\begin" alternative of the element parser. The name in
// braces (every character up to the first "}") is looked up in the
// environment table: an environment that the document defined is expanded,
// any other is a plain environment, whose body is read element by element in
// the current mode up to its end marker and held in a TexGroup.
#pragma once

#include "combinators/grammar.hpp"
#include "combinators/primitives.hpp"

namespace morvane::parser {
class ElementItems;
}

namespace morvane::environments {

/// Element alternative 9: "\begin", blanks, "{", the name up to the first "}",
/// then the environment. Both branches run through the failure memo, so an
/// unclosed environment is read to the end of the input once and not once
/// for every enclosing environment that falls back past it.
Reply<const Tex*> beginEnvironment(const Cursor& afterBlanks, Env& env, Mode mode, Point elementStart, Text blank);

/// The plain branch, run just after the opening marker: an optional bracket
/// argument (dropped), the body, the end marker; after "document" the rest of
/// the input is replaced by one line feed. With `itemOffered`, the
/// environment is an element of the document or an item of a streamed body,
/// whose own body may be streamed too.
Reply<const Tex*> plainEnvironment(const Cursor& afterName, Env& env, Mode mode, TextView name, Point elementStart,
                                   Text blank, bool itemOffered = false);

/// The items of a body from `from` up to the end marker of `name`, read in
/// `mode` and collected in `items`: runs of plain elements at once, any other
/// element by the element parser. The loop is remembered under one key per
/// mode, whichever environment's body it reads.
Reply<Unit> collectedItems(const Cursor& from, Env& env, Mode mode, TextView name, parser::ElementItems& items);

/// The two blank texts of an end marker: before "\end" and between "\end" and "{".
struct EndMarkerBlanks {
  Text leading;
  Text inner;
};
/// Blanks, "\end", blanks, "{", `name` exactly, "}".
Reply<EndMarkerBlanks> environmentEndMarker(const Cursor& at, Env& env, TextView name);
/// Whether the end marker of `name` comes next; never consumes input.
Reply<Unit> environmentEndAhead(const Cursor& at, Env& env, TextView name);
/// The same test, for the body of an environment that the document defined.
inline Reply<Unit> userEnvironmentEndAhead(const Cursor& at, Env& env, TextView name) {
  return environmentEndAhead(at, env, name);
}

}  // namespace morvane::environments
