#include "conditionals/branch_texts.hpp"

#include <algorithm>

#include "macros/tex_as_txt.hpp"
#include "model/chars.hpp"
#include "model/letter_symbols.hpp"
#include "scan/keywords.hpp"

namespace morvane::conditionals {
namespace {

Reply<const Tex*> unchanged(const Cursor& at, Env& env) { return succeed(at, emptyNode(), false, env.noError(at)); }

constexpr TextView kEmptyGroup = U"{}";

/// Whether `text` ends with a control word named by a letter symbol.
bool endsWithLetterSymbol(TextView text) {
  if (!endsWithControlWord(text)) return false;
  std::size_t name = text.size();
  while (name > 0 && isNameChar(text[name - 1])) --name;
  return isLetterSymbolName(text.substr(name));
}

/// Whether the characters `chars` of the branch `note` hold a place after
/// their first where the text counts as ending (see TextNote::endsBefore);
/// `run`, the run they are part of, or nullptr.
bool endsTextWithin(TextView chars, const TextNote& note, const Run* run) {
  if (note.endsBefore == nullptr || chars.size() < 2) return false;
  const char32_t* end = chars.data() + chars.size();
  if (run) {
    // The run knows where its last such place is.
    if (run->lastTextEnd == nullptr || run->lastTextEnd <= chars.data()) return false;
    if (run->lastTextEnd < end) return true;
  }
  const std::uint8_t* flags = note.endsBefore + (chars.data() - note.roomBegin);
  return std::find(flags + 1, flags + chars.size(), std::uint8_t{1}) != flags + chars.size();
}

/// `item` with only the characters [from, to) of its run.
BodyItem runPart(const BodyItem& item, std::size_t from, std::size_t to) {
  BodyItem part = item;
  part.chars = item.chars.substr(from, to - from);
  return part;
}

}  // namespace

ElseSplit elseItemSplit(BodySpan items) {
  const TextView elseWord = scan::elseKeywordText.view();
  std::u32string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const BodyItem& item = items[i];
    if (item.run) {
      const ElseElement found = firstElseElement(item.chars, *item.run);
      if (found.start < item.chars.size()) return ElseSplit{i, found.start, found.end};
      continue;
    }
    if (!item.chars.empty()) {
      if (item.chars.ends_with(elseWord)) return ElseSplit{i};
      continue;
    }
    text.clear();
    macros::texAsTxt(*item.node, text);
    if (TextView(text).ends_with(elseWord)) return ElseSplit{i};
  }
  return ElseSplit{items.size()};
}

BodyItems itemsBefore(BodySpan items, const ElseSplit& split) {
  BodyItems part(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(split.index));
  if (split.index < items.size() && items[split.index].run && split.start > 0)
    part.push_back(runPart(items[split.index], 0, split.start));
  return part;
}

BodyItems itemsFrom(BodySpan items, const ElseSplit& split, bool withElse) {
  BodyItems part;
  if (split.index == items.size()) return part;
  const BodyItem& item = items[split.index];
  if (item.run) {
    const std::size_t from = withElse ? split.start : split.end;
    if (from < item.chars.size()) part.push_back(runPart(item, from, item.chars.size()));
  } else if (withElse) {
    part.push_back(item);
  }
  part.insert(part.end(), items.begin() + static_cast<std::ptrdiff_t>(split.index) + 1, items.end());
  return part;
}

void BranchBuilder::beforeContent(char32_t first) {
  const std::size_t itemEnd = length_;
  // The piece after a command item's that ends with a control word: a letter
  // there would run into the name when the text is read again.
  if (jointPending_ && isLetter(first)) append(kEmptyGroup);
  jointPending_ = false;
  if (letterSymbolAtEnd_) {
    textEndsAfterLetterSymbol_ = true;
    textEnds_.push_back(itemEnd);
  }
  letterSymbolAtEnd_ = false;
}

void BranchBuilder::append(TextView chars) {
  if (chars.empty()) return;
  if (chunks_.empty() || chunks_.back().note) {
    chunks_.push_back(Chunk{chars_.size(), chars_.size(), {}, nullptr, cutAtEnd_});
  }
  chars_.append(chars);
  chunks_.back().end = chars_.size();
  length_ += chars.size();
  cutAtEnd_ = false;
}

void BranchBuilder::cut() {
  cutAtEnd_ = true;
  cuts_.push_back(length_);
  pieceChunk_ = chunks_.size() - 1;
  pieceOffset_ = chunks_.back().text(chars_).size();
}

void BranchBuilder::text(TextView chars) {
  if (chars.empty()) return;
  beforeContent(chars.front());
  append(chars);
}

void BranchBuilder::branch(TextView chars, const TextNote* note) {
  if (chars.empty()) return;
  beforeContent(chars.front());
  Chunk* last = chunks_.empty() ? nullptr : &chunks_.back();
  if (last && last->note == note && last->branch.data() + last->branch.size() == chars.data()) {
    last->branch = TextView(last->branch.data(), last->branch.size() + chars.size());
  } else {
    chunks_.push_back(Chunk{0, 0, chars, note, cutAtEnd_});
  }
  length_ += chars.size();
  // Characters of a branch read as items there: one that ends with a
  // control word ends with a command item.
  cutAtEnd_ = false;
  if (endsWithControlWord(chars)) {
    jointPending_ = true;
    letterSymbolAtEnd_ = endsWithLetterSymbol(chars);
    cut();
  }
}

void BranchBuilder::item(const BodyItem& item) {
  if (!item.chars.empty()) {
    if (endsTextWithin(item.chars, *item.note, item.run)) textEndsAfterLetterSymbol_ = true;
    branch(item.chars, item.note);
    return;
  }
  std::u32string text;
  macros::texAsTxt(*item.node, text);
  this->text(text);
  if (item.node->kind == TexKind::Command && !chunks_.empty()) {
    jointPending_ = endsWithControlWordSince(pieceChunk_, pieceOffset_);
    letterSymbolAtEnd_ = endsWithLetterSymbol(text);
    cut();
  }
}

bool BranchBuilder::endsWithControlWordSince(std::size_t pieceChunk, std::size_t pieceOffset) const {
  // endsWithControlWord of the text from the given place to the end, read
  // backwards across the chunks.
  if (chunks_.empty()) return false;
  std::size_t chunk = chunks_.size() - 1;
  std::size_t offset = chunks_[chunk].text(chars_).size();
  const auto previous = [&](char32_t& c) {
    for (;;) {
      const std::size_t floor = chunk == pieceChunk ? pieceOffset : 0;
      if (offset > floor) {
        c = chunks_[chunk].text(chars_)[--offset];
        return true;
      }
      if (chunk == 0 || chunk <= pieceChunk) return false;
      --chunk;
      offset = chunks_[chunk].text(chars_).size();
    }
  };
  char32_t c = 0;
  bool more = previous(c);
  std::size_t name = 0;
  while (more && isNameChar(c)) {
    ++name;
    more = previous(c);
  }
  if (name == 0 || !more) return false;
  std::size_t backslashes = 0;
  while (more && c == U'\\') {
    ++backslashes;
    more = previous(c);
  }
  return backslashes % 2 == 1;
}

Cursor BranchBuilder::putBack(const Cursor& at, Env& env) {
  if (chunks_.empty()) return env.rewrite(at, std::span<const InputPiece>());
  if (textEndsAfterLetterSymbol_) return putBackWithTextEnds(at, env);
  // The joint before the rest of the input is the one the last piece makes:
  // written here, or, where the text as one segment would end with a control
  // word that the last piece does not end with, the text goes back cut into
  // its pieces.
  const bool letterAfter = !at.input.atEnd() && isLetter(at.input.peek());
  if (letterAfter) {
    if (cutAtEnd_ ? jointPending_ : endsWithControlWordSince(pieceChunk_, pieceOffset_))
      text(kEmptyGroup);
    else if (endsWithControlWordSince(0, 0))
      return putBackAtCuts(at, env);
  }
  std::size_t branches = 0;
  std::size_t branchAt = 0;
  for (std::size_t i = 0; i < chunks_.size(); ++i)
    if (chunks_[i].note) ++branches, branchAt = i;
  if (branches == 0) {
    const BranchText text = newBranch(chars_, at.state, env);
    const InputPiece piece{text.chars, nullptr, text.note, 0};
    return env.rewrite(at, std::span(&piece, 1));
  }
  if (branches == 1) {
    // New characters (one chunk on each side) around one part of a branch:
    // where that part reaches the ends of the branch they go, the branch
    // grows around it.
    const Chunk& part = chunks_[branchAt];
    const TextView before = branchAt == 1 ? chunks_[0].text(chars_) : TextView();
    const TextView after = branchAt + 1 < chunks_.size() ? chunks_[branchAt + 1].text(chars_) : TextView();
    const auto repeated = static_cast<std::uint32_t>(part.branch.size());
    if (before.empty() && after.empty()) {
      const InputPiece piece{part.branch, nullptr, part.note, repeated};
      return env.rewrite(at, std::span(&piece, 1));
    }
    if (const BranchText text = grownBranch(*part.note, before, part.branch, after, at.state, env); text.note) {
      const InputPiece piece{text.chars, nullptr, text.note, repeated};
      return env.rewrite(at, std::span(&piece, 1));
    }
  }
  return putBackPieces(at, env, letterAfter);
}

Cursor BranchBuilder::putBackPieces(const Cursor& at, Env& env, bool letterAfter) {
  // One piece per chunk, where no piece boundary changes how the text reads
  // (the joints at boundaries are those withJoints makes): else all of it as
  // one new branch.
  bool asPieces = true;
  for (std::size_t i = 1; i < chunks_.size() && asPieces; ++i) {
    const TextView left = chunks_[i - 1].text(chars_);
    const TextView right = chunks_[i].text(chars_);
    asPieces = left.back() != U'\\' && !(endsWithControlWord(left) && isLetter(right.front()));
  }
  if (letterAfter && endsWithControlWord(chunks_.back().text(chars_))) asPieces = false;
  std::vector<InputPiece> pieces;
  if (asPieces) {
    for (const Chunk& chunk : chunks_) {
      const TextView text = chunk.text(chars_);
      if (chunk.note) {
        pieces.push_back(InputPiece{text, nullptr, chunk.note, static_cast<std::uint32_t>(text.size())});
      } else {
        const BranchText branch = newBranch(text, at.state, env);
        pieces.push_back(InputPiece{branch.chars, nullptr, branch.note, 0});
      }
    }
    return env.rewrite(at, pieces);
  }
  std::u32string all;
  std::uint32_t repeated = 0;
  for (const Chunk& chunk : chunks_) {
    all.append(chunk.text(chars_));
    if (chunk.note) repeated += static_cast<std::uint32_t>(chunk.branch.size());
  }
  const BranchText branch = newBranch(all, at.state, env);
  const InputPiece piece{branch.chars, nullptr, branch.note, repeated};
  return env.rewrite(at, std::span(&piece, 1));
}

Cursor BranchBuilder::putBackWithTextEnds(const Cursor& at, Env& env) {
  // One branch in which the text counts as ending after each letter symbol
  // item followed by text, as it would if the text went back cut into the
  // pieces of its items; a joint before the rest of the input is the one
  // the last piece would make. A branch read here whole keeps its places.
  std::size_t branches = 0;
  std::size_t branchAt = 0;
  for (std::size_t i = 0; i < chunks_.size(); ++i)
    if (chunks_[i].note) ++branches, branchAt = i;
  if (branches == 1 && branchAt <= 1) {
    const Chunk& part = chunks_[branchAt];
    const TextView before = branchAt == 1 ? chunks_[0].text(chars_) : TextView();
    const TextView after = branchAt + 1 < chunks_.size() ? chunks_[branchAt + 1].text(chars_) : TextView();
    if (const BranchText text = grownBranch(*part.note, before, part.branch, after, at.state, env, textEnds_);
        text.note) {
      const InputPiece piece{text.chars, nullptr, text.note, static_cast<std::uint32_t>(part.branch.size())};
      return env.rewrite(at, std::span(&piece, 1));
    }
  }
  std::u32string all;
  std::vector<std::size_t> ends = textEnds_;
  std::uint32_t repeated = 0;
  for (const Chunk& chunk : chunks_) {
    const TextView text = chunk.text(chars_);
    if (chunk.note) {
      repeated += static_cast<std::uint32_t>(text.size());
      if (const std::uint8_t* flags = chunk.note->endsBefore) {
        flags += text.data() - chunk.note->roomBegin;
        for (std::size_t i = 1; i < text.size(); ++i)
          if (flags[i]) ends.push_back(all.size() + i);
      }
    }
    all.append(text);
  }
  const BranchText branch = newBranch(all, at.state, env, ends);
  const InputPiece piece{branch.chars, nullptr, branch.note, repeated};
  return env.rewrite(at, std::span(&piece, 1));
}

Cursor BranchBuilder::putBackAtCuts(const Cursor& at, Env& env) {
  std::u32string all;
  for (const Chunk& chunk : chunks_) all.append(chunk.text(chars_));
  const Text text = Text::copy(all, env.arena);
  std::vector<InputPiece> pieces;
  std::size_t from = 0;
  cuts_.push_back(all.size());
  for (std::size_t cut : cuts_) {
    if (cut > from) pieces.push_back(InputPiece{text.view().substr(from, cut - from)});
    from = cut;
  }
  return env.rewrite(at, pieces);
}

Reply<const Tex*> iffalseBodyText(const Cursor& at, Env& env, BodySpan items) {
  const ElseSplit split = elseItemSplit(items);
  if (split.index == items.size()) return unchanged(at, env);
  BranchBuilder text;
  text.items(itemsFrom(items, split, true));
  return unchanged(text.putBack(at, env), env);
}

Reply<const Tex*> ifxBodyText(const Cursor& at, Env& env, BodySpan items) {
  const ElseSplit split = elseItemSplit(items);
  BranchBuilder text;
  if (split.index == items.size())
    text.items(items);
  else
    text.items(itemsFrom(items, split, true));
  return unchanged(text.putBack(at, env), env);
}

Reply<const Tex*> iftrueBodyText(const Cursor& at, Env& env, BodySpan items) {
  BranchBuilder text;
  text.items(items);
  return unchanged(text.putBack(at, env), env);
}

}  // namespace morvane::conditionals
