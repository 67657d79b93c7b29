// Branch texts: the body of a conditional, read as a list of items, split at
// its first item whose TeX text ends with "\else", and the chosen part turned
// back into TeX text and put in front of the remaining input. Each item's text
// begins with its own blank text, so blanks and comments come back as read;
// nothing is added between the items but "{}" where a command item ends with
// a control word and a letter follows it.
//
// A body read from a branch (see branch_notes.hpp) may hold parts of it taken
// whole: a run, or a brace group read there before. Their text is that part
// of the branch, and goes back as a view of it, not as a copy.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "combinators/primitives.hpp"
#include "conditionals/branch_notes.hpp"

namespace morvane::conditionals {

/// One item of a conditional's body: a node, or characters of a branch that
/// are the text of the item (a run taken whole has no node).
struct BodyItem {
  const Tex* node = nullptr;
  TextView chars;  // the item's text in the branch `note`, or empty
  const TextNote* note = nullptr;
  const Run* run = nullptr;  // the run the characters are part of, for a run

  static BodyItem of(const Tex* node) {
    BodyItem item;
    item.node = node;
    return item;
  }
};
using BodyItems = std::vector<BodyItem>;
using BodySpan = std::span<const BodyItem>;

/// Where a body splits at its first item whose text ends with "\else": the
/// item's index (the item count when there is none) and, for a run, where
/// the "\else" element lies in its characters.
struct ElseSplit {
  std::size_t index;
  std::size_t start = 0;  // within the run's characters
  std::size_t end = 0;
};
ElseSplit elseItemSplit(BodySpan items);

/// The items before the split, or from it on (the else item with them or
/// not): a run split by it keeps its part of the characters.
BodyItems itemsBefore(BodySpan items, const ElseSplit& split);
BodyItems itemsFrom(BodySpan items, const ElseSplit& split, bool withElse);

/// The text to put back: blank and fixed texts, and the texts of items, in
/// the order given.
class BranchBuilder {
 public:
  /// Characters with no item boundary of a command after them.
  void text(TextView chars);
  /// The text of `item`; a command node ends a piece of the text.
  void item(const BodyItem& item);
  void items(BodySpan items) {
    for (const BodyItem& i : items) item(i);
  }
  /// Characters `chars` of the branch `note`, known to be the text of items.
  void branch(TextView chars, const TextNote* note);

  /// Puts the text in front of the input at `at`, keeping the state.
  Cursor putBack(const Cursor& at, Env& env);

 private:
  struct Chunk {
    std::size_t begin = 0;  // new characters: [begin, end) of chars_
    std::size_t end = 0;
    TextView branch;  // or characters of a branch
    const TextNote* note = nullptr;
    bool cutBefore = false;  // a command item ends right before it
    TextView text(const std::u32string& chars) const {
      return note ? branch : TextView(chars).substr(begin, end - begin);
    }
  };
  void append(TextView chars);
  void beforeContent(char32_t first);
  void cut();
  bool endsWithControlWordSince(std::size_t chunk, std::size_t offset) const;
  Cursor putBackPieces(const Cursor& at, Env& env, bool letterAfter);
  Cursor putBackAtCuts(const Cursor& at, Env& env);
  Cursor putBackWithTextEnds(const Cursor& at, Env& env);

  std::u32string chars_;
  std::vector<Chunk> chunks_;
  bool cutAtEnd_ = false;      // the last item was a command
  bool jointPending_ = false;  // and its piece ends with a control word
  // A command item ends with a letter symbol's name (`\ss`, `\o`, ...): read
  // again with text after it in the same piece, the symbol would join the
  // word after it (see render::continuesItsWord), which it does not where
  // the item ends a piece. Once text follows such an item, the text goes back
  // as one branch in which the text counts as ending there (see
  // TextNote::endsBefore), as it would cut into its pieces; so it does when
  // a branch read here whole holds such a place.
  bool letterSymbolAtEnd_ = false;
  bool textEndsAfterLetterSymbol_ = false;
  std::vector<std::size_t> textEnds_;  // where those items end, as characters so far
  std::size_t pieceChunk_ = 0;         // where the current piece began
  std::size_t pieceOffset_ = 0;
  std::size_t length_ = 0;         // characters so far
  std::vector<std::size_t> cuts_;  // where command items end, as characters so far
};

/// The else part of an \iffalse body (the else item and every later item), or
/// nothing at all without an else item. Consumes nothing; yields emptyNode.
Reply<const Tex*> iffalseBodyText(const Cursor& at, Env& env, BodySpan items);
/// The else part of an \ifx body, or the whole body without an else item.
Reply<const Tex*> ifxBodyText(const Cursor& at, Env& env, BodySpan items);
/// Every item of an \iftrue body, untested.
Reply<const Tex*> iftrueBodyText(const Cursor& at, Env& env, BodySpan items);

}  // namespace morvane::conditionals
