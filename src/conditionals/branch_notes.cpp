#include "conditionals/branch_notes.hpp"

#include <algorithm>
#include <string_view>

#include "macros/expand_macro.hpp"
#include "model/chars.hpp"
#include "model/letter_symbols.hpp"
#include "parser/element.hpp"
#include "scan/keywords.hpp"

namespace morvane::conditionals {
namespace {

using namespace std::string_view_literals;

/// What the control sequences of a run may be, in the state the run is told in.
struct Meanings {
  const TexState& state;
  bool elseFree;  // "\else" and "\or" have no meaning: the element parser reads them as bare markers
  bool orFree;
  const TextNote* note = nullptr;  // the branch whose characters are told, for where its text ends
};

/// One item of a run: where it ends, whether a run may end with it (a
/// character), and whether it is an "\else" element. `end` 0: no item; a
/// run may begin again at `skip` then (past a control sequence's name).
/// `endsText`: a letter symbol whose text counts as ending after it.
struct RunItem {
  std::size_t end = 0;
  bool closed = false;
  bool elseElement = false;
  std::size_t skip = 0;
  bool endsText = false;
};

/// The end of the name of the control sequence whose backslash is at `j`, or
/// 0 where the name may go on past `text`.
std::size_t nameEnd(TextView text, std::size_t j) {
  std::size_t k = j + 1;
  if (k == text.size()) return 0;
  if (!isNameChar(text[k])) return k + 1;
  while (k < text.size() && isNameChar(text[k])) ++k;
  return k == text.size() ? 0 : k;
}

/// Where the item at `i` begins after its one optional space; npos where
/// the text ends after that space.
std::size_t afterSpace(TextView text, std::size_t i) {
  if (text[i] != U' ') return i;
  return i + 1 == text.size() ? TextView::npos : i + 1;
}

/// No item where a control sequence begins at `j`: a run may begin again
/// after its name, or after the text where the name may go on past it.
RunItem noItemPast(TextView text, std::size_t j) {
  const std::size_t k = nameEnd(text, j);
  return RunItem{0, false, false, k == 0 ? text.size() : k};
}

/// The element that the element parser reads at `i` whatever follows it: a
/// plain element (see parser::plainKind) with at most one space before it,
/// other than "}" and "]" (where the end texts of groups and brackets can
/// come up), or the marker "\else" or "\or", which takes nothing.
RunItem elementAt(TextView text, std::size_t i, const Meanings& m) {
  const std::size_t j = afterSpace(text, i);
  if (j == TextView::npos) return {};
  const char32_t c = text[j];
  if (c == U'\\') {
    const std::size_t k = nameEnd(text, j);
    const TextView name = k == 0 ? TextView() : text.substr(j + 1, k - j - 1);
    if (name == U"else"sv && m.elseFree) return {k, false, true};
    if (name == U"or"sv && m.orFree) return {k, false, false};
    return noItemPast(text, j);
  }
  const TexKind kind = parser::plainKind(c);
  if (kind == TexKind::Empty || c == U'}' || c == U']') return {};
  return {j + 1, true, false};
}

/// The argument item that \iftrue's loops read at `i` whatever follows it: a
/// character that starts no blank, group or control sequence, with at most
/// one space before it, or a control sequence that is no macro (so it is not
/// expanded), not the constructed "\csname" form, and neither "\fi" nor (up to
/// "\else") "\else" by its first letters, which the loops' end tests take,
/// nor a letter symbol (`\ss`, `\o`, ...): read again as a piece of its own, as
/// a command item goes back, it does not join the word after it, which it
/// would as a part of the run's text. A letter symbol after which the
/// branch's text counts as ending (see TextNote::endsBefore) reads as that
/// piece does, and is an item.
RunItem argumentAt(TextView text, std::size_t i, RunKind kind, const Meanings& m) {
  const std::size_t j = afterSpace(text, i);
  if (j == TextView::npos) return {};
  const char32_t c = text[j];
  if (c == U'\\') {
    const std::size_t k = nameEnd(text, j);
    if (k == 0 || isWhite(text[j + 1])) return noItemPast(text, j);
    const TextView name = text.substr(j + 1, k - j - 1);
    const bool letterSymbol = isLetterSymbolName(name);
    const bool endsText = letterSymbol && m.note && m.note->endsTextBefore(text.data() + k);
    if ((name.starts_with(U"csname"sv) && (name.size() == 6 || !isLetter(name[6]))) || name.starts_with(U"fi"sv) ||
        (kind == RunKind::ArgumentsToElse && name.starts_with(U"else"sv)) || (letterSymbol && !endsText) ||
        macros::isMacroMeaning(m.state.macroState.find(text.substr(j, k - j))))
      return noItemPast(text, j);
    return RunItem{k, false, false, 0, endsText};
  }
  if (isWhite(c) || c == U'{' || c == U'}' || c == U'%' || c == U'~') return {};
  return {j + 1, true, false};
}

RunItem runItemAt(TextView text, std::size_t i, RunKind kind, const Meanings& m) {
  return kind == RunKind::Elements ? elementAt(text, i, m) : argumentAt(text, i, kind, m);
}

/// The runs of `text`: the one that begins at its first character (if any)
/// and the last one, as offsets; `lastElse`, where the last "\else" element
/// ends, and `lastTextEnd`, where the last letter symbol whose text counts as
/// ending ends, as offsets too (npos: none).
struct RunSpan {
  std::size_t from = 0;
  std::size_t to = 0;  // 0: none
  std::size_t lastElse = TextView::npos;
  std::size_t lastTextEnd = TextView::npos;
};
struct Runs {
  RunSpan head;
  RunSpan last;
};

Runs scanRuns(TextView text, RunKind kind, const Meanings& m) {
  Runs runs;
  RunSpan current;
  std::size_t closedEnd = 0;
  std::size_t lastElse = TextView::npos;        // the end of the last "\else" element read
  std::size_t lastElseClosed = TextView::npos;  // of those before the last character item
  std::size_t lastTextEnd = TextView::npos;     // the same for letter symbols whose text ends
  std::size_t lastTextEndClosed = TextView::npos;
  const auto finish = [&] {
    if (closedEnd > current.from) {
      current.to = closedEnd;
      current.lastElse = lastElseClosed;
      current.lastTextEnd = lastTextEndClosed;
      if (current.from == 0) runs.head = current;
      runs.last = current;
    }
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const RunItem item = runItemAt(text, i, kind, m);
    if (item.end != 0) {
      if (item.elseElement) lastElse = item.end;
      if (item.endsText) lastTextEnd = item.end;
      i = item.end;
      if (item.closed) {
        closedEnd = i;
        lastElseClosed = lastElse;
        lastTextEndClosed = lastTextEnd;
      }
      continue;
    }
    finish();
    i = std::max(i + 1, item.skip);
    current = RunSpan{i, 0, TextView::npos, TextView::npos};
    closedEnd = 0;
    lastElse = lastElseClosed = TextView::npos;
    lastTextEnd = lastTextEndClosed = TextView::npos;
  }
  finish();
  return runs;
}

Run runOf(const char32_t* base, const RunSpan& span) {
  if (span.to == 0) return Run{};
  const auto at = [&](std::size_t offset) { return offset == TextView::npos ? nullptr : base + offset; };
  return Run{base + span.from, base + span.to, at(span.lastElse), at(span.lastTextEnd)};
}

Meanings meaningsIn(const TexState& state, const BranchNote& note) {
  return Meanings{state, state.macroState.find(scan::elseKeywordText.view()) == nullptr,
                  state.macroState.find(U"\\or"sv) == nullptr, &note};
}

void tellRuns(const BranchNote& note, const TexState& state) {
  const Meanings m = meaningsIn(state, note);
  const TextView text(note.begin, static_cast<std::size_t>(note.end - note.begin));
  for (std::size_t k = 0; k < kRunKinds; ++k)
    note.runs[k] = runOf(note.begin, scanRuns(text, static_cast<RunKind>(k), m).last);
}

/// A region of `room` characters with `text` written at `offset`.
BranchNote* regionWith(std::size_t room, std::size_t offset, std::uint64_t macros, Env& env) {
  char32_t* storage = env.arena.array<char32_t>(room);
  return env.arena.make<BranchNote>(
      BranchNote{{newTextId(), storage, storage + room, nullptr}, storage + offset, storage + offset, macros, {}});
}

/// Flags of where the text of `note` counts as ending, made when the first is set.
std::uint8_t* textEndFlags(const BranchNote& note, Env& env) {
  if (note.endsBefore == nullptr) {
    const auto room = static_cast<std::size_t>(note.roomEnd - note.roomBegin);
    note.endsBefore = env.arena.array<std::uint8_t>(room);
    std::fill_n(note.endsBefore, room, std::uint8_t{0});
  }
  return note.endsBefore;
}

/// Flags the characters `from + offset` of `note` for each of `offsets`: the
/// text counts as ending before them.
void flagTextEnds(const BranchNote& note, const char32_t* from, std::span<const std::size_t> offsets, Env& env) {
  if (offsets.empty()) return;
  std::uint8_t* flags = textEndFlags(note, env) + (from - note.roomBegin);
  for (std::size_t offset : offsets) flags[offset] = 1;
}

/// Tells the runs of `note` again after `before` was written in front of its
/// characters and `after` behind them, from the runs told before and those
/// of the new characters alone.
void tellGrownRuns(const BranchNote& note, const char32_t* oldBegin, const char32_t* oldEnd, const TexState& state) {
  const Meanings m = meaningsIn(state, note);
  const TextView before(note.begin, static_cast<std::size_t>(oldBegin - note.begin));
  const TextView after(oldEnd, static_cast<std::size_t>(note.end - oldEnd));
  for (std::size_t k = 0; k < kRunKinds; ++k) {
    const auto kind = static_cast<RunKind>(k);
    Run& run = note.runs[k];
    if (!before.empty()) {
      // The new characters before end with a character: the items of the
      // old text then begin where they did.
      const Run p = runOf(note.begin, scanRuns(before, kind, m).last);
      if (p.to == oldBegin && run.from == oldBegin) {
        run.from = p.from;
        if (!run.lastElse) run.lastElse = p.lastElse;
        if (!run.lastTextEnd) run.lastTextEnd = p.lastTextEnd;
      } else if (!run.to) {
        run = p;
      }
    }
    if (!after.empty()) {
      const Runs runs = scanRuns(after, kind, m);
      const Run head = runOf(oldEnd, runs.head);
      if (run.to == oldEnd && head.to) {
        run.to = head.to;
        if (head.lastElse) run.lastElse = head.lastElse;
        if (head.lastTextEnd) run.lastTextEnd = head.lastTextEnd;
      } else if (const Run last = runOf(oldEnd, runs.last); last.to) {
        run = last;
      }
    }
  }
}

}  // namespace

BranchText newBranch(TextView chars, const TexState& state, Env& env, std::span<const std::size_t> endsBefore) {
  const std::uint64_t version = state.macroState.version();
  const bool kept = endsBefore.empty();
  if (const void* made = kept ? env.made.find(MadeTexts::Parts{0, 0, 0, chars, {}, version}) : nullptr)
    return *static_cast<const BranchText*>(made);
  BranchNote* note = regionWith(chars.size(), 0, version, env);
  std::copy(chars.begin(), chars.end(), note->begin);
  note->end = note->begin + chars.size();
  flagTextEnds(*note, note->begin, endsBefore, env);
  tellRuns(*note, state);
  const auto* made = env.arena.make<BranchText>(BranchText{note, TextView(note->begin, chars.size())});
  if (kept) env.made.add(MadeTexts::Parts{0, 0, 0, made->chars, {}, version}, made);
  return *made;
}

BranchText grownBranch(const TextNote& text, TextView before, TextView inner, TextView after, const TexState& state,
                       Env& env, std::span<const std::size_t> endsBefore) {
  const auto& note = static_cast<const BranchNote&>(text);
  const std::uint64_t version = state.macroState.version();
  const bool kept = endsBefore.empty();
  if (const void* made = kept ? env.made.find(MadeTexts::Parts::around(note, inner, before, after, version)) : nullptr)
    return *static_cast<const BranchText*>(made);
  const bool reachesEnds =
      (before.empty() || inner.data() == note.begin) && (after.empty() || inner.data() + inner.size() == note.end);
  if (!reachesEnds) return BranchText{nullptr, {}};
  const std::size_t size = before.size() + inner.size() + after.size();
  const bool inPlace = note.macros == version &&
                       before.size() <= static_cast<std::size_t>(note.begin - note.roomBegin) &&
                       after.size() <= static_cast<std::size_t>(note.roomEnd - note.end);
  BranchText result{};
  if (inPlace) {
    char32_t* oldBegin = note.begin;
    char32_t* oldEnd = note.end;
    char32_t* start = const_cast<char32_t*>(inner.data()) - before.size();
    if (!before.empty()) {
      std::copy(before.begin(), before.end(), start);
      note.begin = start;
    }
    if (!after.empty()) {
      std::copy(after.begin(), after.end(), oldEnd);
      note.end = oldEnd + after.size();
    }
    flagTextEnds(note, start, endsBefore, env);
    tellGrownRuns(note, oldBegin, oldEnd, state);
    result = BranchText{&note, TextView(start, size)};
  } else {
    // Room for as much again on each side: a branch that keeps growing is
    // copied only each time it has grown by as much as it holds.
    BranchNote* grown = regionWith(3 * size, size, version, env);
    char32_t* out = grown->begin;
    out = std::copy(before.begin(), before.end(), out);
    out = std::copy(inner.begin(), inner.end(), out);
    out = std::copy(after.begin(), after.end(), out);
    grown->end = out;
    if (note.endsBefore) {
      const std::uint8_t* inside = note.endsBefore + (inner.data() - note.roomBegin);
      std::copy(inside, inside + inner.size(),
                textEndFlags(*grown, env) + (grown->begin - grown->roomBegin) + before.size());
    }
    flagTextEnds(*grown, grown->begin, endsBefore, env);
    tellRuns(*grown, state);
    result = BranchText{grown, TextView(grown->begin, size)};
  }
  if (!kept) return result;
  const auto* made = env.arena.make<BranchText>(result);
  env.made.add(MadeTexts::Parts::around(note, inner, result.chars.substr(0, before.size()),
                                        result.chars.substr(before.size() + inner.size()), version),
               made);
  return result;
}

const Run* runAt(const Cursor& at, const Env& env, RunKind kind) {
  const auto* note = static_cast<const BranchNote*>(at.input.note());
  if (note == nullptr || env.errors.on() || env.depth >= env.nestingBound) return nullptr;
  const Run& run = note->runs[static_cast<std::size_t>(kind)];
  const TextView rest = at.input.segmentRest();
  const char32_t* c = rest.data();
  if (c < run.from || c >= run.to || static_cast<std::size_t>(run.to - c) > rest.size()) return nullptr;
  // Right after a backslash the loop may read a control sequence where the
  // run's items hold a control symbol and letters.
  if (c != run.from && c[-1] == U'\\') return nullptr;
  if (note->macros != at.state.macroState.version()) return nullptr;
  return &run;
}

Cursor afterRun(const Cursor& at, const Run& run) {
  Input in = at.input;
  in.advanceInLine(static_cast<std::uint32_t>(run.to - at.input.segmentRest().data()));
  return Cursor{in, at.state};
}

ElseElement firstElseElement(TextView chars, const Run& run) {
  const ElseElement none{chars.size(), chars.size()};
  if (run.lastElse == nullptr || chars.data() >= run.lastElse) return none;
  // The run's characters read as elements; markers are free in its state.
  const TexState unused{};
  const Meanings m{unused, true, true};
  for (std::size_t i = 0; i < chars.size();) {
    const RunItem item = elementAt(chars, i, m);
    if (item.end == 0) return none;
    if (item.elseElement) return {i, item.end};
    i = item.end;
  }
  return none;
}

}  // namespace morvane::conditionals
