#include "math/formula.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "math/end_markers.hpp"
#include "math/ensuremath.hpp"
#include "math/math_environments.hpp"
#include "math/memo_kinds.hpp"
#include "model/chars.hpp"
#include "model/command_names.hpp"
#include "model/name_index.hpp"
#include "parser/element.hpp"
#include "scan/blanks.hpp"
#include "scan/keywords.hpp"

namespace morvane::math {

using namespace std::string_view_literals;

namespace {

/// One row of the delimited branches: the delimiters, the end marker and the node kind.
struct Delimiters {
  Text open;
  Text close;
  TexKind kind;
};

/// The cursor after `delimiter` where it lies next within one text.
Cursor pastDelimiter(const Cursor& at, TextView delimiter) {
  Input in = at.input;
  in.advanceInLine(static_cast<std::uint32_t>(delimiter.size()));
  return Cursor{in, at.state};
}

/// The keyword `delimiter`, read at once where it lies next within one text.
Reply<TextView> openingText(const Cursor& at, Env& env, TextView delimiter) {
  if (!env.errors.on() && delimiterAhead(at.input, delimiter) == DelimiterAhead::Here)
    return succeed(pastDelimiter(at, delimiter), delimiter, true, ParseError{});
  return keyword(at, env, delimiter);
}

/// A command that the dispatch gives as read (see plainCommandAt): the
/// record of its name, how many characters it takes from its start, and
/// whether one space comes before its backslash; no record where there is
/// no such command.
struct PlainCommand {
  const CommandName* name = nullptr;
  std::size_t length = 0;
  bool space = false;
  bool asRead = false;  // whether the dispatch gives it as read
};

/// How many characters the command at `i` in `rest` takes, told from the
/// text alone: a backslash, with at most one space before it, and a name (a
/// word of name characters, or else one character: a space, the control
/// space, or one that is no blank) that ends inside the text; 0 where there
/// is none.
std::size_t commandLength(TextView rest, std::size_t i) {
  const std::size_t backslash = i < rest.size() && rest[i] == U' ' ? i + 1 : i;
  if (rest.size() < backslash + 2 || rest[backslash] != U'\\') return 0;
  std::size_t end = backslash + 1;
  while (end < rest.size() && isNameChar(rest[end])) ++end;
  if (end == backslash + 1) {
    if (rest[end] != U' ' && isWhite(rest[end])) return 0;
    ++end;
  }
  return end < rest.size() ? end - i : 0;
}

/// Whether the element parser reads a command named `full` (a backslash and
/// its name) other than the direct way (parser::directElementAt): the name
/// begins the first text of another alternative, or the constructed form
/// ("\csname").
bool readOtherwise(TextView full) {
  const TextView name = full.substr(1);
  // Most names differ at their first character from all those texts: those
  // nameKindsOf tells apart, and "\csname".
  if (!parser::mayBeginKindText(name[0]) && name[0] != U'c') return false;
  return !parser::beginsNoAlternative(parser::nameKindsOf(name)) || parser::nameBegins(name, U"csname"sv);
}

/// The command of `length` characters at `at` (see commandLength), with the
/// state `state`, where the element parser reads it the direct way and its
/// name has a record, with whether the dispatch gives it as read; no record
/// where it is read otherwise.
PlainCommand plainCommandOf(const Input& at, const TexState& state, std::size_t length, Env& env) {
  const PlainCommandTest givenAsRead = env.grammar->plainMathCommand;
  if (givenAsRead == nullptr || env.errors.on() || env.depth >= env.nestingBound) return {};
  const bool space = at.peek() == U' ';
  const TextView full = at.segmentRest().substr(space ? 1 : 0, space ? length - 1 : length);
  if (readOtherwise(full)) return {};
  const CommandName* name = env.commandNames.find(full, hashName(full));
  if (name == nullptr) return {};
  return PlainCommand{name, length, space, givenAsRead(*name, state, env)};
}

/// The node of the command `name` read from `from` to `after`, with one
/// space before its backslash where `space` says so, as the control
/// sequence's reading makes it.
[[gnu::always_inline]] inline const Tex* readCommandNode(const CommandName& name, bool space, const Input& from,
                                                         const Input& after, Env& env) {
  const Text blank = space ? Text::single(U' ', env.arena) : Text();
  const bool textGoesOn = !(after.note() && after.note()->endsTextBefore(after.segmentRest().data()));
  return makeReadCommand(env.arena, from.point(), after.point(), name, blank, textGoesOn);
}

/// Whether the closer `close`, with at most one space before it, begins at
/// `i` in `rest`; `closeAt` is then set to where the closer itself begins.
bool closerAt(TextView rest, std::size_t i, TextView close, std::size_t& closeAt) {
  const std::size_t at = i < rest.size() && rest[i] == U' ' ? i + 1 : i;
  // Closers are one or two characters: compared one by one, most differ at the first.
  if (at >= rest.size() || rest[at] != close[0] || rest.size() - at < close.size()) return false;
  for (std::size_t k = 1; k < close.size(); ++k)
    if (rest[at + k] != close[k]) return false;
  closeAt = at;
  return true;
}

/// The most pieces (see FormulaPiece) of one plain formula: a formula with
/// more items than that goes to the item loop.
constexpr std::size_t kPlainFormulaPieces = 64;

/// What comes after a run of plain elements in a plain formula: a command,
/// a "<" or ">" that opens no column group, a brace group (its contents are
/// the pieces after it, up to the one that ends it, groups within it
/// included), or the end of the group or of the formula.
enum class FormulaItem : std::uint8_t { Command, Symbol, Group, End };

/// A run of plain elements in a plain formula and the item after it, by
/// their lengths in characters.
struct FormulaPiece {
  std::uint32_t run;
  std::uint32_t runElements;
  std::uint32_t itemLength;
  FormulaItem item;
  const CommandName* command;  // the record of a command the dispatch gives as read
  std::size_t groupItems;      // of a group: its own items, not those of the groups within it
};

/// The pieces of a plain formula, told from the text alone.
struct FormulaPieces {
  FormulaPiece pieces[kPlainFormulaPieces];
  std::size_t count = 0;
  std::size_t elements = 0;  // the formula's own items
  std::size_t length = 0;    // up to the space before the closer or the closer
  std::size_t closeAt = 0;   // where the closer begins
  std::size_t levels = 0;    // how deep its groups nest (0: no groups)
};

/// The item at `i` in `rest` after a run, where it is a command, a "<" or
/// ">" before no "{", or a "{" after which the group reader reads elements
/// alone; none elsewhere.
bool itemAt(TextView rest, std::size_t i, FormulaPiece& piece) {
  if (const std::size_t n = commandLength(rest, i)) {
    piece.item = FormulaItem::Command;
    piece.itemLength = static_cast<std::uint32_t>(n);
    return true;
  }
  const std::size_t j = i < rest.size() && rest[i] == U' ' ? i + 1 : i;
  // The character after it decides: it must lie in the text.
  if (j + 1 >= rest.size()) return false;
  const char32_t c = rest[j];
  const char32_t next = rest[j + 1];
  if ((c == U'<' || c == U'>') && next != U'{') {
    piece.item = FormulaItem::Symbol;
  } else if (c == U'{' && next != U'$' && !scan::startsBlank(next)) {
    piece.item = FormulaItem::Group;
  } else {
    return false;
  }
  piece.itemLength = static_cast<std::uint32_t>(j + 1 - i);
  return true;
}

/// plainSpan over `rest` from `i` on.
template <class S>
std::size_t plainSpanIn(TextView rest, std::size_t i, S&& stop, std::size_t& elements) {
  return parser::plainSpan(rest.substr(i), stop, elements);
}

/// The record of the command of `length` characters that `text` begins
/// with, where the element parser reads it the direct way and the dispatch
/// gives it as read (`givenAsRead`, see plainCommandOf); none elsewhere.
const CommandName* commandGivenAsRead(TextView text, std::size_t length, const TexState& state, Env& env,
                                      PlainCommandTest givenAsRead) {
  const bool space = text[0] == U' ';
  const TextView full = text.substr(space ? 1 : 0, space ? length - 1 : length);
  if (readOtherwise(full)) return nullptr;
  const CommandName* name = env.commandNames.find(full, hashName(full));
  return name != nullptr && givenAsRead(*name, state, env) ? name : nullptr;
}

/// Reads the pieces of the formula whose contents are `rest`, at `at`, and
/// whose closer is `close`; false where its contents are other than plain
/// elements, commands the dispatch gives as read (noted in their pieces),
/// "<" and ">" symbols and brace groups of those that the group reader has
/// not failed at, groups within groups too, before the closer, all within
/// the text. Without a closer, the pieces of the one such group that `rest`
/// begins with, with at most one space before its brace, ended by a piece
/// that reads nothing. Errors are off and the nesting bound is not reached.
[[gnu::always_inline]] inline bool formulaPieces(const Cursor& at, TextView rest, TextView close, FormulaPieces& f,
                                                 Env& env) {
  const PlainCommandTest givenAsRead = env.grammar->plainMathCommand;
  if (givenAsRead == nullptr) return false;
  const bool oneGroup = close.empty();
  const char32_t closer = oneGroup ? 0 : close[0];
  const auto formulaStop = [closer](char32_t c) { return c == closer; };
  const auto groupStop = [](char32_t c) { return c == U'}'; };
  // The group pieces open, the innermost last.
  std::size_t open[kPlainFormulaPieces];
  std::size_t levels = 0;
  std::size_t i = 0;
  for (;;) {
    if (f.count == kPlainFormulaPieces) return false;
    const std::size_t p = f.count++;
    FormulaPiece& piece = f.pieces[p];
    std::size_t elements = 0;
    if (oneGroup && levels == 0) {
      piece.run = 0;
    } else {
      piece.run = static_cast<std::uint32_t>(levels > 0 ? plainSpanIn(rest, i, groupStop, elements)
                                                        : plainSpanIn(rest, i, formulaStop, elements));
    }
    piece.runElements = static_cast<std::uint32_t>(elements);
    i += piece.run;
    // The items of the innermost group open, else the formula's own.
    std::size_t& items = levels > 0 ? f.pieces[open[levels - 1]].groupItems : f.elements;
    items += elements;
    if (levels > 0) {
      // The group's closing brace right after its last item.
      if (i < rest.size() && rest[i] == U'}') {
        piece.item = FormulaItem::End;
        piece.itemLength = 1;
        ++i;
        --levels;
        continue;
      }
    } else if (oneGroup ? p > 0 : closerAt(rest, i, close, f.closeAt)) {
      // The loop's end test comes before the next item; the one group is read.
      piece.item = FormulaItem::End;
      piece.itemLength = 0;
      f.length = i;
      return true;
    }
    if (!itemAt(rest, i, piece) || (oneGroup && p == 0 && piece.item != FormulaItem::Group)) return false;
    ++items;
    if (piece.item == FormulaItem::Command) {
      // What the exact reader of the command gives, asked where it is met.
      piece.command = commandGivenAsRead(rest.substr(i), piece.itemLength, at.state, env, givenAsRead);
      if (piece.command == nullptr) return false;
    } else if (piece.item == FormulaItem::Group) {
      Input group = at.input;
      group.advanceInLine(static_cast<std::uint32_t>(i));
      if (env.memo.find(parser::memo::kGroupArgMath, Cursor{group, at.state}) != nullptr) return false;
      piece.groupItems = 0;
      open[levels++] = p;
      f.levels = std::max(f.levels, levels);
    }
    i += piece.itemLength;
  }
}

/// Whether the formula item loop, reading the pieces of `f` from `at`,
/// would meet a record at one of its item boundaries, or the loop of one of
/// its groups at one of its own (the two share their item reader).
bool meetsALoopRecord(const Cursor& at, TextView rest, const FormulaPieces& f, Env& env) {
  const MemoKind reader = memo::kFormulaItems.itemReader;
  static_assert(memo::kFormulaItems.itemReader == parser::memo::kBraceItemsMath.itemReader);
  Cursor place = at;
  if (env.memo.findLoop(reader, place) != FailureMemo::kNoRecord) return true;
  std::size_t i = 0;
  const auto step = [&](std::uint32_t n) {
    place.input.advanceInLine(n);
    i += n;
    return env.memo.findLoop(reader, place) != FailureMemo::kNoRecord;
  };
  for (std::size_t p = 0; p < f.count; ++p) {
    const FormulaPiece& piece = f.pieces[p];
    for (const std::size_t runEnd = i + piece.run; i < runEnd;)
      if (step(rest[i] == U' ' ? 2 : 1)) return true;
    if (piece.itemLength != 0 && step(piece.itemLength)) return true;
  }
  return false;
}

/// The pieces (see formulaPieces) of the text at `at`, with the closer
/// `close` or none, where the item loops would read each of them as the
/// dispatch gives it and meet no record at their item boundaries.
[[gnu::always_inline]] inline bool quickPieces(const Cursor& at, TextView close, FormulaPieces& f, Env& env) {
  const TextView rest = at.input.segmentRest();
  if (!formulaPieces(at, rest, close, f, env)) return false;
  // A group is read a level deeper than the one it lies in, its items
  // another; a group read while the argument memo logs is logged.
  if (f.levels > 0 && (env.depth + f.levels >= env.nestingBound || env.arguments.logging())) return false;
  return env.memo.loopRecords() == 0 || !meetsALoopRecord(at, rest, f, env);
}

/// The node of the "<" or ">" symbol read from `from` to `to`, with one
/// space before it where `space` says so.
[[gnu::always_inline]] inline const Tex* symbolNode(const Input& from, const Input& to, bool space, Env& env) {
  const Text blank = space ? Text::single(U' ', env.arena) : Text();
  return texSymbol(env.arena, from.point(), to.point(), Text::single(from.segmentRest()[space ? 1 : 0], env.arena),
                   blank);
}

/// The node of the item of `piece` at `from`, with `to` after it.
const Tex* itemNode(const FormulaPiece& piece, const Input& from, const Input& to, Env& env) {
  const bool space = from.peek() == U' ';
  if (piece.item == FormulaItem::Command) return readCommandNode(*piece.command, space, from, to, env);
  return symbolNode(from, to, space, env);
}

/// The nodes of the pieces of `f` from `p` on, up to the first that ends
/// the formula or the group they are in, made into `out`; `from` is left
/// after them (after the group's brace), `p` at that piece.
const Tex** pieceNodes(const FormulaPieces& f, std::size_t& p, Input& from, const Tex** out, Env& env) {
  for (;; ++p) {
    const FormulaPiece& piece = f.pieces[p];
    if (piece.runElements > 0) out = parser::makePlainNodes(from, piece.runElements, piece.run, out, env);
    // A group read alone may end its text: its last piece, which reads
    // nothing, then lies at the end of the input.
    if (piece.run != 0) from.advanceInLine(piece.run);
    Input to = from;
    if (piece.itemLength != 0) to.advanceInLine(piece.itemLength);
    if (piece.item == FormulaItem::End) {
      from = to;
      return out;
    }
    if (piece.item != FormulaItem::Group) {
      *out++ = itemNode(piece, from, to, env);
      from = to;
      continue;
    }
    // The group's items, as the group reader makes them.
    const std::size_t items = piece.groupItems;
    const Tex** contents = env.arena.array<const Tex*>(items);
    const Point start = from.point();
    const Text blank = piece.itemLength == 2 ? Text::single(U' ', env.arena) : Text();
    ++p;
    pieceNodes(f, p, to, contents, env);
    // As the group's own loop would pass its item boundaries, for the loops around.
    env.memo.passBoundary();
    *out++ = texBraces(env.arena, start, to.point(), scan::kOpenBrace.text(), scan::kCloseBrace.text(),
                       NodeList(contents, static_cast<std::uint32_t>(items)), blank);
    from = to;
  }
}

/// The formula whose contents, from `at` on, are elements each a letter,
/// digit or symbol other than the closer's first character with at most one
/// space before it, a command that the dispatch gives as read
/// (plainCommandOf), a "<" or ">" that opens no column group, or a brace
/// group of those and of such groups, followed by the closer with at most one space before it,
/// all within the current text: read as the item loop reads them, with its
/// item boundaries counted as it counts them. Where the contents are
/// anything else, or the loop could meet a record at one of those
/// boundaries, a failure: the item loop reads them. Not inlined: its pieces
/// stay off the frames of the formula readers, which nest.
[[gnu::noinline]] Reply<const Tex*> plainFormula(const Cursor& at, Env& env, Point start, Text blank,
                                                 const Delimiters& d) {
  if (env.depth >= env.nestingBound) return {};
  const TextView close = d.close.view();
  FormulaPieces f;
  if (!quickPieces(at, close, f, env) || f.elements == 0) return {};
  env.memo.passBoundaries(f.elements + 1);
  // The nodes, piece by piece.
  NodeList contents;
  if (f.count == 1) {
    contents = parser::plainRunList(at.input, f.elements, f.length, env);
  } else {
    const Tex** items = env.arena.array<const Tex*>(f.elements);
    Input from = at.input;
    std::size_t p = 0;
    pieceNodes(f, p, from, items, env);
    contents = NodeList(items, static_cast<std::uint32_t>(f.elements));
  }
  Input after = at.input;
  // The closing text holds the space before the closer.
  const Text closeText = f.closeAt > f.length ? Text::joined({U" ", close}, env.arena) : d.close;
  after.advanceInLine(static_cast<std::uint32_t>(f.closeAt + close.size()));
  const Tex* node = makeDelimited(env.arena, d.kind, start, after.point(), d.open, closeText, contents, blank);
  return succeed(Cursor{after, at.state}, node, true, ParseError{});
}

// The formula after its opening text `open`, read item by item. Kept apart
// from delimitedFormula: most formulas never come here, and the item loop
// with its end test inlined would make every formula pay for its frame.
[[gnu::noinline]] Reply<const Tex*> formulaByItems(const Reply<TextView>& open, Env& env, Point start, Text blank,
                                                   const Delimiters& d) {
  // Remembered by the closing delimiter: unclosed openers read what follows them once.
  const TextView closeText = d.close.view();
  auto end = [closeText](const Cursor& c, Env& e) { return formulaEndAhead(c, e, closeText); };
  Reply<NodeList> contents =
      formulaContents(open.next, env, runMathExpr, end, &memo::kFormulaItems, closeText, closeText.front());
  thenInPlace(open, contents, env);
  if (!contents.ok) return failAs<const Tex*>(contents);
  Reply<Text> close = closingText(contents.next, env, d.close);
  thenInPlace(contents, close, env);
  if (!close.ok) return failAs<const Tex*>(close);
  const Tex* node =
      makeDelimited(env.arena, d.kind, start, close.next.point(), d.open, close.value, contents.value, blank);
  return succeed(close.next, node, true, close.error);
}

Reply<const Tex*> delimitedFormula(const Cursor& at, Env& env, Point start, Text blank, const Delimiters& d) {
  auto open = openingText(at, env, d.open.view());
  if (!open.ok) return failAs<const Tex*>(open);
  if (!env.errors.on()) {
    Reply<const Tex*> plain = plainFormula(open.next, env, start, blank, d);
    if (plain.ok) return plain;
  }
  return formulaByItems(open, env, start, blank, d);
}

}  // namespace

const Tex* plainCommandSlowly(const Cursor& at, Env& env, Input& after, bool& asRead) {
  const std::size_t length = commandLength(at.input.segmentRest(), 0);
  if (length == 0) return nullptr;
  const PlainCommand command = plainCommandOf(at.input, at.state, length, env);
  if (command.name == nullptr) return nullptr;
  Input to = at.input;
  to.advanceInLine(static_cast<std::uint32_t>(command.length));
  const Tex* node = readCommandNode(*command.name, command.space, at.input, to, env);
  after = to;
  asRead = command.asRead;
  return node;
}

// Not inlined, as plainFormula: its pieces stay off the frames of the item
// loops, which nest.
[[gnu::noinline]] const Tex* plainGroupSlowly(const Cursor& at, Env& env, Input& after) {
  if (env.errors.on() || env.depth >= env.nestingBound) return nullptr;
  FormulaPieces f;
  if (!quickPieces(at, {}, f, env)) return nullptr;
  const Tex* group = nullptr;
  Input from = at.input;
  std::size_t p = 0;
  pieceNodes(f, p, from, &group, env);
  after = from;
  return group;
}

const Tex* plainComparisonSlowly(const Cursor& at, Env& env, Input& after) {
  // The element the exact reader reads there: its column group fails at the
  // character after it, and the characters give the symbol.
  if (env.errors.on() || env.depth >= env.nestingBound) return nullptr;
  const TextView rest = at.input.segmentRest();
  const bool space = rest[0] == U' ';
  const std::size_t length = space ? 2 : 1;
  if (length >= rest.size() || rest[length] == U'{') return nullptr;
  Input to = at.input;
  to.advanceInLine(static_cast<std::uint32_t>(length));
  const Tex* symbol = symbolNode(at.input, to, space, env);
  after = to;
  return symbol;
}

[[gnu::noinline]] Reply<const Tex*> runMathExpr(const Cursor& at, Env& env) {
  return parser::tryExpr(at, env, Mode::Math);
}

Reply<Text> closingText(const Cursor& at, Env& env, Text delimiter) {
  if (!env.errors.on() && delimiterAhead(at.input, delimiter.view()) == DelimiterAhead::Here) {
    // No blanks before it: the delimiter alone.
    return succeed(pastDelimiter(at, delimiter.view()), delimiter, true, ParseError{});
  }
  auto blanks = scan::parseBlanks(at, env);
  auto close = then(blanks, keyword(blanks.next, env, delimiter.view()), env);
  if (!close.ok) return failAs<Text>(close);
  if (blanks.value.empty()) return succeed(close.next, delimiter, true, close.error);
  return succeed(close.next, Text::joined({blanks.value.view(), delimiter.view()}, env.arena), true, close.error);
}

Reply<const Tex*> displayDollarsMath(const Cursor& at, Env& env, Point start, Text blank) {
  return delimitedFormula(at, env, start, blank,
                          {scan::kDoubleDollar.text(), scan::kDoubleDollar.text(), TexKind::MathDisp});
}
Reply<const Tex*> displayBracketMath(const Cursor& at, Env& env, Point start, Text blank) {
  return delimitedFormula(at, env, start, blank,
                          {scan::kDisplayMathOpen.text(), scan::kDisplayMathClose.text(), TexKind::MathDisp});
}
Reply<const Tex*> inlineParenMath(const Cursor& at, Env& env, Point start, Text blank) {
  return delimitedFormula(at, env, start, blank,
                          {scan::kInlineMathOpen.text(), scan::kInlineMathClose.text(), TexKind::Math});
}
Reply<const Tex*> inlineDollarMath(const Cursor& at, Env& env, Point start, Text blank) {
  return delimitedFormula(at, env, start, blank, {scan::kDollar.text(), scan::kDollar.text(), TexKind::Math});
}

Reply<const Tex*> mathAlternative(const Cursor& at, Env& env, Mode, Point start, Text blank) {
  // Without errors to record, a branch whose opening cannot match the first
  // two characters is passed over: its failure consumes nothing and would
  // only have added to an error that is never shown. A tentative branch that
  // fails then leaves the next one to try, and one that succeeds decides.
  char32_t first = 0;
  char32_t second = 0;
  if (!at.input.atEnd()) {
    first = at.input.peek();
    const TextView rest = at.input.segmentRest();
    if (rest.size() > 1) {
      second = rest[1];
    } else {
      const Input after = at.input.next();
      if (!after.atEnd()) second = after.peek();
    }
  }
  if (!env.errors.on()) {
    if (first == U'$') {
      if (second == U'$') {
        auto display = displayDollarsMath(at, env, start, blank);
        if (display.ok) return display;
      }
      return inlineDollarMath(at, env, start, blank);
    }
    if (first != U'\\') return fail<const Tex*>(ParseError{}, false);
    switch (second) {
      case U'[':
        return tentative(displayBracketMath(at, env, start, blank));
      case U'b':
        return tentative(mathEnvironmentAlternative(at, env, start, blank));
      case U'e':
        return tentative(ensuremathAlternative(at, env, start, blank));
      case U'(':
        return tentative(inlineParenMath(at, env, start, blank));
      default:
        return fail<const Tex*>(ParseError{}, false);
    }
  }

  // With errors recorded, every branch is tried and their errors merged.
  Reply<const Tex*> r = fail<const Tex*>(env.noError(at), false);
  auto branch = [&](auto&& reader) { r = orElse(r, env, reader); };
  // Branches 1 to 5 are tentative; the last one commits once its "$" is read.
  branch([&] { return tentative(displayDollarsMath(at, env, start, blank)); });
  branch([&] { return tentative(displayBracketMath(at, env, start, blank)); });
  branch([&] { return tentative(mathEnvironmentAlternative(at, env, start, blank)); });
  branch([&] { return tentative(ensuremathAlternative(at, env, start, blank)); });
  branch([&] { return tentative(inlineParenMath(at, env, start, blank)); });
  branch([&] { return inlineDollarMath(at, env, start, blank); });
  return r;
}

}  // namespace morvane::math
