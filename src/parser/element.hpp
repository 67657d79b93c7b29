// Element parser: the document loop and the fourteen element alternatives.
// The alternatives are tried in a fixed order, each from the element's start
// and each tentatively, and the last accepts any character, so every input
// that holds more than blanks parses to its end. Words are read one letter per
// element.
#pragma once

#include <string_view>
#include <type_traits>
#include <vector>

#include "combinators/grammar.hpp"
#include "combinators/primitives.hpp"
#include "combinators/remembered_loop.hpp"
#include "model/chars.hpp"
#include "model/node_buffer.hpp"

namespace morvane::parser {

/// One element in `mode` ("tex" or "math"). Succeeds after consuming input, or
/// fails without consuming input where only blanks are left before the end.
Reply<const Tex*> parseExpr(const Cursor& at, Env& env, Mode mode);
/// The element parser of running text.
inline Reply<const Tex*> texExpr(const Cursor& at, Env& env) { return parseExpr(at, env, Mode::Tex); }
/// The element parser of formula content.
inline Reply<const Tex*> mathExpr(const Cursor& at, Env& env) { return parseExpr(at, env, Mode::Math); }
/// Which alternatives' first texts a command's name can begin.
struct NameKinds {
  bool begin = false;     // "\begin"
  bool verbatim = false;  // "\begin", "\verb", "\end"
  bool math = false;      // "\begin", "\ensuremath", "\[", "\("
  bool par = false;       // "\par"
};
/// Whether a name whose first character is `c` may begin one of the texts
/// nameKindsOf tells apart: most names differ from all of them there, and
/// their names need not be read.
constexpr bool mayBeginKindText(char32_t c) {
  switch (c) {
    case U'b':
    case U'v':
    case U'e':
    case U'p':
    case U'[':
    case U'(':
      return true;
    default:
      return false;
  }
}
/// Whether the name `n` begins with `prefix`, told character by character:
/// the prefixes are short, and this is asked for nearly every command read.
[[gnu::always_inline]] inline bool nameBegins(TextView n, TextView prefix) {
  if (n.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (n[i] != prefix[i]) return false;
  return true;
}
/// The NameKinds of the name `n`, the characters after the backslash: the
/// one character after it when that is no name character, else its name
/// characters (ten are enough to tell).
inline NameKinds nameKindsOf(TextView n) {
  using namespace std::string_view_literals;
  NameKinds kinds;
  // Most names differ from every prefix at their first character.
  if (n.empty()) return kinds;
  switch (n[0]) {
    case U'b':
      kinds.begin = kinds.verbatim = kinds.math = nameBegins(n, U"begin"sv);
      break;
    case U'v':
      kinds.verbatim = nameBegins(n, U"verb"sv);
      break;
    case U'e':
      kinds.verbatim = nameBegins(n, U"end"sv);
      kinds.math = nameBegins(n, U"ensuremath"sv);
      break;
    case U'p':
      kinds.par = nameBegins(n, U"par"sv);
      break;
    case U'[':
    case U'(':
      kinds.math = n.size() == 1;
      break;
    default:
      break;
  }
  return kinds;
}
inline bool beginsNoAlternative(const NameKinds& kinds) {
  return !kinds.begin && !kinds.verbatim && !kinds.math && !kinds.par;
}

/// Which element, where errors are off, only one alternative (and where
/// that fails the last one) can read: a command whose name begins none of
/// the first texts of the other alternatives (such as "\begin" or "\["),
/// or in running text a formula opened by "$"; each with at most one space
/// or one line feed before it within one text.
enum class DirectElement : std::uint8_t { None, Command, Dollar };
/// The DirectElement at `in` where the first character of a command's name
/// is "b", "v", "e" or "p", or lies past the current text.
DirectElement commandAheadSlowly(const Input& in);
inline DirectElement directElementAt(const Input& in, Mode mode) {
  const TextView rest = in.segmentRest();
  const std::size_t i = !rest.empty() && (rest[0] == U' ' || rest[0] == U'\n') ? 1 : 0;
  if (rest.size() <= i) return DirectElement::None;
  const char32_t c = rest[i];
  if (c == U'$') return mode == Mode::Tex ? DirectElement::Dollar : DirectElement::None;
  if (c != U'\\') return DirectElement::None;
  if (rest.size() > i + 1) {
    // Most names differ from all those texts at their first character.
    switch (rest[i + 1]) {
      case U'b':
      case U'v':
      case U'e':
      case U'p':
        break;
      case U'[':
      case U'(':
        return DirectElement::None;
      default:
        return DirectElement::Command;
    }
  }
  return commandAheadSlowly(in);
}
/// The element at `at` where `directElementAt` says Command, as `tryExpr`
/// reads it: the command, or where that fails the last alternative.
Reply<const Tex*> commandElement(const Cursor& at, Env& env, Mode mode);
/// commandElement where the control sequence at `at` is read already, with
/// errors off, as `command` with the input `afterName` after its name, as
/// the control sequence's reading makes it (no "\csname" form, no name that
/// runs on into another text).
Reply<const Tex*> commandElementRead(const Cursor& at, Env& env, Mode mode, const Tex* command, const Input& afterName);
/// The element at `at` in running text where `directElementAt` says Dollar,
/// as `tryExpr` reads it: the formula, or where that fails the last alternative.
Reply<const Tex*> dollarElement(const Cursor& at, Env& env);
/// The element `kind` (not None) at `at`, read the direct way.
inline Reply<const Tex*> directElement(DirectElement kind, const Cursor& at, Env& env, Mode mode) {
  return kind == DirectElement::Command ? commandElement(at, env, mode) : dollarElement(at, env);
}
/// `parseExpr` run tentatively: it never fails after consuming input, so this
/// is the same reader. A DirectElement is read the direct way.
inline Reply<const Tex*> tryExpr(const Cursor& at, Env& env, Mode mode) {
  if (!env.errors.on()) {
    if (const DirectElement kind = directElementAt(at.input, mode); kind != DirectElement::None)
      return directElement(kind, at, env, mode);
  }
  return parseExpr(at, env, mode);
}

/// The kind of a plain element made of `c`: TexToken for a letter, TexDigit
/// for a digit, TexSymbol for a character with which no other alternative and
/// no blank item can begin; TexEmpty when `c` may begin something else.
inline TexKind plainKind(char32_t c) {
  struct Table {
    TexKind kinds[256];
    constexpr Table() : kinds{} {
      for (int ch = 0; ch < 256; ++ch) {
        const auto bits = kLatin1Classes.bits[ch];
        if (bits & charbits::kLetter)
          kinds[ch] = TexKind::Token;
        else if (bits & charbits::kDigit)
          kinds[ch] = TexKind::Digit;
        else if ((bits & charbits::kWhite) || ch == '\\' || ch == '%' || ch == '{' || ch == '<' || ch == '>' ||
                 ch == '$' || ch == '~')
          kinds[ch] = TexKind::Empty;
        else
          kinds[ch] = TexKind::Symbol;
      }
    }
  };
  static constexpr Table kTable{};
  if (c < 256) return kTable.kinds[c];
  return isLetter(c) ? TexKind::Token : isWhite(c) ? TexKind::Empty : TexKind::Symbol;
}

/// The element parser's fast path: reads, from `in`, up to `limit` elements
/// that are each a letter, a digit or a plain symbol with at most one space
/// before it (no other alternative can read those), calling
/// `onElement(kind, character, spaceBefore, inputAfter)` for each, and returns
/// the input after them. The run also ends before a character for which
/// `stopAt` says true. Used only when no errors are recorded.
template <class F, class S = bool (*)(char32_t)>
Input plainRun(Input in, const Env& env, std::size_t limit, F&& onElement, S&& stopAt = nullptr) {
  (void)env;
  for (; limit > 0 && !in.atEnd(); --limit) {
    Input next = in;
    bool space = false;
    if (next.peek() == U' ') {
      next.advance();
      if (next.atEnd()) break;
      space = true;
    }
    const char32_t c = next.peek();
    const TexKind kind = plainKind(c);
    if (kind == TexKind::Empty) break;
    if constexpr (!std::is_pointer_v<std::decay_t<S>>) {
      if (stopAt(c)) break;
    }
    next.advance();
    onElement(kind, c, space, next);
    in = next;
  }
  return in;
}

/// The characters before which a run of plain elements stops besides where
/// the fast path itself stops: up to three; unused places hold kNone.
struct PlainStops {
  static constexpr char32_t kNone = 0xFFFFFFFF;
  char32_t first = kNone;
  char32_t second = kNone;
  char32_t third = kNone;
  constexpr bool operator()(char32_t c) const { return c == first || c == second || c == third; }
};

/// One element of plainSpan at `text[i]` (i below the size), looked at
/// closely: moves `i` past it, counts it and says true; false where the run
/// ends there.
template <class S>
[[gnu::always_inline]] inline bool plainSpanStep(TextView text, S&& stopAt, std::size_t& i, std::size_t& count) {
  std::size_t j = i;
  if (text[j] == U' ' && ++j == text.size()) return false;
  const char32_t c = text[j];
  if (plainKind(c) == TexKind::Empty || stopAt(c)) return false;
  i = j + 1;
  ++count;
  return true;
}

/// How many characters at the start of `text` the fast path reads as whole
/// elements without looking past `text`, adding the number of those elements
/// to `elements`: a space at its very end is left, since what follows it
/// decides. The run also ends before a character for which `stopAt` says true.
template <class S>
std::size_t plainSpan(TextView text, S&& stopAt, std::size_t& elements) {
  std::size_t i = 0;
  while (i < text.size() && plainSpanStep(text, stopAt, i, elements)) {
  }
  return i;
}

/// plainTextSpan from `text[i]` on.
std::size_t plainTextSpanOnward(TextView text, PlainStops stops, std::size_t i);

/// plainSpan without the count of elements, for runs read as text (most of
/// them prose, a line long): sixteen characters at a time where it can. A
/// run that ends at once costs no call.
[[gnu::always_inline]] inline std::size_t plainTextSpan(TextView text, PlainStops stops) {
  std::size_t i = 0;
  std::size_t count = 0;
  if (text.empty() || !plainSpanStep(text, stops, i, count)) return i;
  return plainTextSpanOnward(text, stops, i);
}

/// Whether the element at `rest[i]` (i below the size) is a letter or a
/// digit after a line feed, within one text, that a run stopping before
/// characters for which `stopAt` says true could go on with: the element
/// parser reads it at once as that character with the line feed as its blank
/// (see letterAfterBlank), and that blank prints as a space.
template <class S>
[[gnu::always_inline]] inline bool lineFeedBeforeLetter(TextView rest, std::size_t i, const Env& env, S&& stopAt) {
  if (rest[i] != U'\n' || i + 1 >= rest.size()) return false;
  const char32_t c = rest[i + 1];
  return (isLetter(c) || isDigit(c)) && plainKind(c) != TexKind::Empty && !stopAt(c) && !env.errors.on() &&
         env.depth < env.nestingBound;
}

/// Whether a run of plain elements read as text goes on with a letter or a
/// digit after a line feed, given as the space that line feed prints as.
enum class LineFeeds : bool { Stop, Printed };

/// `plainRun` for readers that need only the run's text: `onText(text)` gets
/// it piece by piece, each piece the input text of whole elements within one
/// segment. No limit; the run ends before a character for which `stopAt`
/// says true, which is a PlainStops there. `onText(text, elements)` is given
/// the number of elements in the piece too. With LineFeeds::Printed (for
/// readers that need what the run prints, not its input text), once some
/// element was read, a letter or a digit after a line feed is read too and
/// the line feed is given as a space: where the reader's sink waits for the
/// next node (an accent), that node is an ordinary plain one.
template <LineFeeds Lines = LineFeeds::Stop, class F, class S>
[[gnu::always_inline]] inline Input plainRunText(Input in, const Env& env, F&& onText, S&& stopAt) {
  constexpr bool kCount = std::is_invocable_v<F&, TextView, std::size_t>;
  static_assert(!kCount || Lines == LineFeeds::Stop, "a counted run holds its input text");
  const auto piece = [&](TextView text, std::size_t elements) {
    if constexpr (kCount)
      onText(text, elements);
    else
      onText(text);
  };
  [[maybe_unused]] bool readSome = false;
  for (;;) {
    const TextView rest = in.segmentRest();
    if (rest.empty()) return in;
    // Plain elements hold neither line feeds nor tabs.
    std::size_t elements = 0;
    std::size_t n = 0;
    if constexpr (kCount)
      n = plainSpan(rest, stopAt, elements);
    else
      n = plainTextSpan(rest, stopAt);
    if (n > 0) {
      piece(rest.substr(0, n), elements);
      in.advanceInLine(static_cast<std::uint32_t>(n));
      if constexpr (Lines == LineFeeds::Printed) readSome = true;
      if (n == rest.size()) continue;
    }
    // The span stopped at a character that is not the segment's last: what
    // follows it was looked at within the segment, and no element is read there.
    if (n + 1 < rest.size()) {
      if constexpr (Lines == LineFeeds::Printed) {
        if (readSome && lineFeedBeforeLetter(rest, n, env, stopAt)) {
          static constexpr char32_t kSpace[1] = {U' '};
          piece(TextView(kSpace, 1), 1);
          in.advance();
          continue;
        }
      }
      return in;
    }
    // An element whose space ends a segment, the general way.
    bool read = false;
    in = plainRun(
        in, env, 1,
        [&](TexKind, char32_t c, bool space, const Input&) {
          const char32_t text[2] = {U' ', c};
          piece(space ? TextView(text, 2) : TextView(text + 1, 1), 1);
          read = true;
        },
        stopAt);
    if (!read) return in;
    if constexpr (Lines == LineFeeds::Printed) readSome = true;
  }
}

/// An element the fast path read: the input after it, its character and
/// whether a space came before it; `read` false where there was none.
struct QuickPlain {
  bool read;
  bool space;
  char32_t c;
  Input next;
};

/// The element the fast path reads at `in` (not at its end) where the
/// checks of `quickPlainAt` have passed: with `Marker`, none whose character
/// is `markerFirst`.
template <bool Marker = true>
[[gnu::always_inline]] inline QuickPlain quickPlainStep(const Input& in, char32_t markerFirst) {
  // A character of a plain element's kind never starts a blank, so the
  // marker is surely absent unless it begins with that character.
  QuickPlain q{false, false, 0, in};
  q.c = q.next.peek();
  q.space = q.c == U' ';
  if (q.space) {
    q.next.advance();
    if (q.next.atEnd()) return q;
    q.c = q.next.peek();
  }
  if (plainKind(q.c) == TexKind::Empty || (Marker && q.c == markerFirst)) return q;
  q.next.advance();
  q.read = true;
  return q;
}

/// The element the fast path reads at `in`, in an element loop run with
/// errors off whose end marker begins, after blanks, with `markerFirst`,
/// where that marker surely does not begin there; with `Marker` false, the
/// element the fast path reads at `in`, whatever its character.
template <bool Marker = true>
[[gnu::always_inline]] inline QuickPlain quickPlainAt(const Input& in, const Env& env, char32_t markerFirst) {
  if (env.errors.on() || env.depth >= env.nestingBound || in.atEnd()) return QuickPlain{false, false, 0, in};
  return quickPlainStep<Marker>(in, markerFirst);
}

/// The quick item of an element loop run with errors off, whose end marker
/// begins, after blanks, with `markerFirst`: where `quickPlainAt` reads an
/// element at `at`, calls `onPlain(kind, character, spaceBefore, start, stop)`,
/// moves `at` past it and says true.
template <class F>
bool quickPlainElement(Cursor& at, const Env& env, char32_t markerFirst, F&& onPlain) {
  const QuickPlain q = quickPlainAt(at.input, env, markerFirst);
  if (!q.read) return false;
  onPlain(plainKind(q.c), q.c, q.space, at.point(), q.next.point());
  at.input = q.next;
  return true;
}

/// The value of an element loop's item that was a run of plain elements
/// (`plainRunOrElement`): the run was collected as it was read, and the
/// loop's own collecting passes over it.
inline constexpr TexEmpty kPlainRunMarker{{TexKind::Empty}, Text()};
inline const Tex* plainRunMarker() { return &kPlainRunMarker; }

/// The node of the one plain element of `characters` characters at `from` (a
/// space and a character, or a character), as makePlainNodes makes it;
/// nullptr where they run past the text of `from`.
const Tex* plainNodeAt(const Input& from, std::size_t characters, Arena& arena);

/// What an element loop collects: nodes, and runs of plain elements, each
/// kept as where it begins and how long it is until the list is made. A loop
/// that fails makes no list, so the nodes of its runs are never built.
class ElementItems {
 public:
  void push_back(const Tex* node) {
    nodes_.push_back(node);
    ++elements_;
  }
  /// A run of `elements` plain elements, `characters` characters of input
  /// from `from` to `after`; its record is kept in `arena`.
  void pushRun(const Input& from, const Input& after, std::size_t elements, std::size_t characters, Arena& arena) {
    if (lastRun_ != nullptr && nodes_[nodes_.size() - 1] == plainRunMarker() && lastRun_->end.sameAs(from)) {
      // It goes on where the last item, a run, ended: one run.
      lastRun_->elements += static_cast<std::uint32_t>(elements);
      lastRun_->characters += static_cast<std::uint32_t>(characters);
      lastRun_->end = after;
    } else if (const Tex* node = elements == 1 ? plainNodeAt(from, characters, arena) : nullptr) {
      // One element: its node is made now, with no run to keep.
      nodes_.push_back(node);
      ++elements_;
      return;
    } else {
      Run* run = arena.make<Run>(
          Run{from, after, static_cast<std::uint32_t>(elements), static_cast<std::uint32_t>(characters), nullptr});
      (lastRun_ != nullptr ? lastRun_->next : firstRun_) = run;
      lastRun_ = run;
      nodes_.push_back(plainRunMarker());
    }
    elements_ += elements;
  }
  /// The items in order, each run made into one node per element.
  NodeList list(Env& env) const;
  /// The items in order without making the nodes of runs: `onNode(node)` for
  /// each node, `onRun(from, characters)` for each run, whose elements' texts
  /// are its `characters` characters of input from `from`.
  template <class N, class R>
  void forEachItem(N&& onNode, R&& onRun) const {
    const Run* run = firstRun_;
    for (const Tex* node : nodes_.span()) {
      if (node != plainRunMarker()) {
        onNode(node);
      } else {
        onRun(run->from, static_cast<std::size_t>(run->characters));
        run = run->next;
      }
    }
  }

 private:
  // Kept in the arena, not on the stack: the loops nest as deep as groups do.
  struct Run {
    Input from;
    Input end;
    std::uint32_t elements;
    std::uint32_t characters;
    Run* next;
  };
  /// Makes the nodes of `run` into `out`; returns the end of what it filled.
  const Tex** makeRun(const Run& run, const Tex** out, Env& env) const;

  NodeBuffer nodes_;
  Run* firstRun_ = nullptr;
  Run* lastRun_ = nullptr;
  std::size_t elements_ = 0;
};

/// The nodes of a run of `elements` plain elements, `characters` characters
/// of input from `from` (as plainRun reads them), made into `out`; returns
/// the end of what it filled.
const Tex** makePlainNodes(const Input& from, std::size_t elements, std::size_t characters, const Tex** out, Env& env);
/// Those nodes as a list of their own.
NodeList plainRunList(const Input& from, std::size_t elements, std::size_t characters, Env& env);

/// `quickPlainElement` that appends the element's node to `items`.
inline bool quickPlainItem(Cursor& at, Env& env, char32_t markerFirst, ElementItems& items) {
  const QuickPlain q = quickPlainAt(at.input, env, markerFirst);
  if (!q.read) return false;
  // Its node is made with the list, as that of a run read from `at`.
  items.pushRun(at.input, q.next, 1, q.space ? 2 : 1, env.arena);
  at.input = q.next;
  return true;
}

/// `quickPlainItem` read one element after another, for a loop's quick hook
/// that reads runs (see rememberedManyTillFold): `boundary(at)` after each.
/// The elements go on `items` as they would one by one: one run.
template <class B>
QuickRun quickPlainItems(Cursor& at, Env& env, char32_t markerFirst, ElementItems& items, B&& boundary) {
  QuickRun result{false, false};
  if (env.errors.on() || env.depth >= env.nestingBound) return result;
  const Input from = at.input;
  std::size_t elements = 0;
  std::size_t characters = 0;
  while (!at.input.atEnd()) {
    const QuickPlain q = quickPlainStep(at.input, markerFirst);
    if (!q.read) break;
    at.input = q.next;
    ++elements;
    characters += q.space ? 2 : 1;
    if (boundary(at)) {
      result.stopped = true;
      break;
    }
  }
  if (elements > 0) {
    items.pushRun(from, at.input, elements, characters, env.arena);
    result.read = true;
  }
  return result;
}

/// Where a run of plain elements of an element loop whose end marker begins
/// with `markerFirst` stops: before that character, "}" and "]".
inline bool plainRunStop(char32_t c, char32_t markerFirst) { return c == markerFirst || c == U'}' || c == U']'; }

/// An item of an element loop in `mode`, run with errors off, whose end
/// marker begins, after blanks, with `markerFirst`: a run of plain elements
/// (as `plainRun` reads them, put on `items` as a run) when one begins at
/// `at`, with `plainRunMarker()` for its value; otherwise the element
/// parser's element. No end marker can begin inside such a run, and it stops
/// before "}" and "]" too, so every place where the end text of a group or a
/// bracket could come up stays an item boundary.
Reply<const Tex*> plainRunOrElement(const Cursor& at, Env& env, Mode mode, char32_t markerFirst, ElementItems& items);

/// The whole document as one `Tex` node of its top-level elements; fails only
/// when not even one element can be read.
Reply<const Tex*> parseDocument(const Cursor& at, Env& env);

/// One letter after the element's blanks, as a TexToken.
Reply<const Tex*> letterToken(const Cursor& afterBlanks, Env& env, Point elementStart, Text blank);
/// One digit after the element's blanks, as a TexDigit.
Reply<const Tex*> digitToken(const Cursor& afterBlanks, Env& env, Point elementStart, Text blank);

}  // namespace morvane::parser
