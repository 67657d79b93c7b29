// Branch texts: the body of a conditional, read as a list of items, split at
// its first item whose TeX text ends with "\else", and the chosen part turned
// back into TeX text and put in front of the remaining input. Each item's text
// begins with its own blank text, so blanks and comments come back as read;
// nothing is added between the items.
#pragma once

#include <span>
#include <string>

#include "combinators/primitives.hpp"

namespace morvane::conditionals {

using Items = std::span<const Tex* const>;

/// The index of the first item whose TeX text ends with "\else", or the item count.
std::size_t elseItemIndex(Items items);

/// A text to put back: a blank text, the texts of items, and a closing text.
struct BranchText {
  std::u32string before;  // blank texts before the items, or nothing
  Items items;
  std::u32string after;  // blank and fixed texts after the items, or nothing
};

/// Puts `text` in front of the input at `at`, keeping the state. Each command
/// item ends a piece of the text put back: a command there ended where its
/// item ended, and the pieces keep it from running into letters after it.
Cursor putBack(const Cursor& at, Env& env, const BranchText& text);

/// The else part of an \iffalse body (the else item and every later item), or
/// nothing at all without an else item. Consumes nothing; yields emptyNode.
Reply<const Tex*> iffalseBodyText(const Cursor& at, Env& env, Items items);
/// The else part of an \ifx body, or the whole body without an else item.
Reply<const Tex*> ifxBodyText(const Cursor& at, Env& env, Items items);
/// Every item of an \iftrue body, untested.
Reply<const Tex*> iftrueBodyText(const Cursor& at, Env& env, Items items);

}  // namespace morvane::conditionals
