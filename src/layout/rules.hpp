// Rules: \rule with its optional raise "[value]" and its width and height,
// and \vrule and \hrule with their specification of "height", "depth" and
// "width" keywords, each with its dimension. Everything read is dropped; the
// readers yield emptyNode.
#pragma once

#include "combinators/grammar.hpp"
#include "combinators/primitives.hpp"

namespace morvane::layout {

/// \rule: an optional raise (blanks, "[", a value, blanks, "]"), then two
/// values. Blanks after the name are taken only before a "[". Tentative as a
/// whole.
Reply<const Tex*> ruleArguments(const Cursor& at, Env& env, Mode mode);

/// Blanks and "]", the end of \rule's raise; yields "]". Not tentative: after
/// blanks a missing "]" fails after consuming input.
Reply<Text> ruleOptionEnd(const Cursor& at, Env& env);

/// Blanks, "height", "depth" or "width", and a value: a TexDimention holding
/// the keyword and the value's text, from before the blanks to after the
/// value. Tentative as a whole.
Reply<const Tex*> ruleKeywordValue(const Cursor& at, Env& env, Mode mode);
/// Keyword items as long as they can be read, in any order, repeated or none;
/// yields emptyNode and never fails.
Reply<const Tex*> ruleSpecification(const Cursor& at, Env& env, Mode mode);

}  // namespace morvane::layout
