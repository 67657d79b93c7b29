// Definition bodies: the items of the body of every user definition, read in
// mode "def" (nothing expanded) up to blanks and the closing brace, and the
// braced code groups of \newenvironment.
#pragma once

#include "combinators/primitives.hpp"
#include "model/compare.hpp"

namespace morvane::definitions {

/// One body item: a parameter reference, else one item of definition text.
/// Never fails after consuming input.
Reply<const Tex*> definitionBodyItem(const Cursor& at, Env& env);
/// Blanks, then '}'; tentative: without the '}' the blanks are given back.
Reply<char32_t> definitionBodyEnd(const Cursor& at, Env& env);
/// After the body's '{': items up to definitionBodyEnd, which is consumed.
/// Fails after consuming input when the input ends first.
Reply<NodeList> definitionBody(const Cursor& afterOpen, Env& env);
/// definitionBody, the items' itemsHash noted in `hashed` where it was worked
/// out as they were read (else `hashed` is left as it was).
Reply<NodeList> definitionBodyHashed(const Cursor& afterOpen, Env& env, KnownItems& hashed);
/// definitionBody read item by item through the remembered loop, as it is
/// read where its quick walk gives up or errors are recorded.
Reply<NodeList> definitionBodyItemByItem(const Cursor& afterOpen, Env& env);
/// '{' with no blanks before it, then definitionBody.
Reply<NodeList> environmentCode(const Cursor& at, Env& env);

}  // namespace morvane::definitions
