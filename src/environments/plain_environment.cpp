#include "environments/plain_environment.hpp"

#include <algorithm>
#include <string>

#include "combinators/line_ends.hpp"
#include "combinators/remembered_loop.hpp"
#include "environments/memo_kinds.hpp"
#include "environments/user_environment.hpp"
#include "model/node_buffer.hpp"
#include "parser/arguments.hpp"
#include "parser/element.hpp"
#include "scan/blanks.hpp"
#include "scan/char_readers.hpp"
#include "scan/keywords.hpp"
#include "scan/text_joiner.hpp"
#include "scan/text_readers.hpp"

namespace morvane::environments {
namespace {

/// "\begin{" or "\end{", the name and "}".
Text markerText(TextView prefix, TextView head, TextView name, Env& env) {
  return scan::joinTexts(env.arena, {prefix, head, U"{", name, U"}"});
}

/// The input after the "document" environment: one line feed at the same
/// position and with the same state; the rest of the input is dropped.
Cursor inputAfterDocument(const Cursor& at, Env& env) {
  static const std::u32string kLineFeed = U"\n";
  return Cursor{at.input.replaceRest(kLineFeed, true, env.arena), at.state};
}

}  // namespace

Reply<EndMarkerBlanks> environmentEndMarker(const Cursor& at, Env& env, TextView name) {
  auto leading = scan::parseBlanks(at, env);
  auto end = then(leading, keyword(leading.next, env, scan::kCsEnd.view()), env);
  if (!end.ok) return failAs<EndMarkerBlanks>(end);
  auto inner = then(end, scan::parseBlanks(end.next, env), env);
  auto open = then(inner, scan::openBraceChar(inner.next, env), env);
  if (!open.ok) return failAs<EndMarkerBlanks>(open);
  auto word = then(open, keyword(open.next, env, name), env);
  if (!word.ok) return failAs<EndMarkerBlanks>(word);
  auto close = then(word, scan::closeBraceChar(word.next, env), env);
  if (!close.ok) return failAs<EndMarkerBlanks>(close);
  return succeed(close.next, EndMarkerBlanks{leading.value, inner.value}, true, close.error);
}

namespace {

/// How many characters endMarkerWithinText looks at for the blanks before
/// "\end" and for those after it: a few lines of blanks and comments.
constexpr std::size_t kBlanksLook = 256;
/// What plainBlanksEnd tells besides a place.
constexpr std::size_t kUntold = TextView::npos;
constexpr std::size_t kBeforeBlankLine = TextView::npos - 1;

/// Whether `c` and `d` make one line end ("\r\n" or "\n\r").
bool lineEndPair(char32_t c, char32_t d) { return (c == U'\r' && d == U'\n') || (c == U'\n' && d == U'\r'); }

/// Where the blanks that parseBlanks reads from `from` in `rest` end, when
/// no errors are recorded and this text alone tells: at a character that
/// starts no blank, or kBeforeBlankLine where they end before a line end
/// (before a blank line, or before the line end a comment leaves), which
/// begins no marker. kUntold where the text does not tell: '~' or other
/// white space than spaces, tabs and line ends, too long a run, or the text
/// ends first. As parseBlanks reads them: a line end after which spaces
/// and tabs and another line end come starts a blank line; a comment takes
/// its line end unless a line end comes right after it.
[[gnu::always_inline]] inline std::size_t plainBlanksEnd(TextView rest, std::size_t from) {
  const std::size_t look = std::min(rest.size(), from + kBlanksLook);
  bool lineEnd = false;  // a line end, then only spaces and tabs
  for (std::size_t i = from; i < look; ++i) {
    const char32_t c = rest[i];
    if (c == U' ' || c == U'\t') continue;
    if (c == U'\n' || c == U'\r') {
      if (lineEnd) return kBeforeBlankLine;
      lineEnd = true;
      if (i + 1 < look && lineEndPair(c, rest[i + 1])) ++i;
      continue;
    }
    if (c == U'%') {
      i = lineEndWithin(rest, i + 1, look);
      // The comment's line end, and the character after it.
      std::size_t after = i + 1;
      if (after < look && lineEndPair(rest[i], rest[after])) ++after;
      if (after >= look) return kUntold;
      if (rest[after] == U'\n' || rest[after] == U'\r') return kBeforeBlankLine;
      lineEnd = false;
      i = after - 1;
      continue;
    }
    return scan::startsBlank(c) ? kUntold : i;
  }
  return kUntold;
}

/// Whether `text` comes at `i` in `rest`: 1 when it does, 0 when a character
/// differs, -1 when the text ends first. `i` is left after it.
int textAt(TextView rest, std::size_t& i, TextView text) {
  for (const char32_t c : text) {
    if (i == rest.size()) return -1;
    if (rest[i] != c) return 0;
    ++i;
  }
  return 1;
}

/// environmentEndAhead without errors recorded, as far as the text at `in`
/// tells: 1 where the marker of `name` comes next, 0 where it does not, -1
/// where the text does not tell.
int endMarkerWithinText(const Input& in, TextView name) {
  const TextView rest = in.segmentRest();
  std::size_t i = plainBlanksEnd(rest, 0);
  if (i >= kBeforeBlankLine) return i == kUntold ? -1 : 0;
  if (const int end = textAt(rest, i, scan::kCsEnd.view()); end != 1) return end;
  if (i = plainBlanksEnd(rest, i); i >= kBeforeBlankLine) return i == kUntold ? -1 : 0;
  for (const TextView part : {TextView(U"{"), name, TextView(U"}")})
    if (const int found = textAt(rest, i, part); found != 1) return found;
  return 1;
}

/// environmentEndAhead where the text at `at` does not tell: the marker read
/// as environmentEndMarker reads it, without its replies when no errors are
/// recorded. Out of line, so that the quick tests stay small.
[[gnu::noinline]] Reply<Unit> endMarkerRead(const Cursor& at, Env& env, TextView name) {
  if (!env.errors.on()) {
    const auto leading = scan::parseBlanks(at, env);
    Input in = leading.next.input;
    std::size_t matched = 0;
    if (!takeText(in, scan::kCsEnd.view(), matched)) return fail<Unit>(ParseError{}, false);
    const auto inner = scan::parseBlanks(Cursor{in, at.state}, env);
    in = inner.next.input;
    if (in.atEnd() || in.peek() != U'{') return fail<Unit>(ParseError{}, false);
    in.advance();
    if (!takeText(in, name, matched) || in.atEnd() || in.peek() != U'}') return fail<Unit>(ParseError{}, false);
    in.advance();
    return succeed(at, Unit{}, false, ParseError{});
  }
  auto marker = environmentEndMarker(at, env, name);
  Reply<Unit> r = marker.ok ? succeed(marker.next, Unit{}, true, marker.error) : failAs<Unit>(marker);
  return tentative(lookAhead(at, env, r));
}

}  // namespace

Reply<Unit> environmentEndAhead(const Cursor& at, Env& env, TextView name) {
  // Asked before every item of a body: without errors to show, a character
  // that starts neither a blank nor the marker decides it, and else mostly
  // the text it stands in.
  if (!env.errors.on()) {
    if (scan::markerSurelyAbsent(at.input, U'\\')) return fail<Unit>(ParseError{}, false);
    if (const int within = endMarkerWithinText(at.input, name); within >= 0)
      return within == 1 ? succeed(at, Unit{}, false, ParseError{}) : fail<Unit>(ParseError{}, false);
  }
  return endMarkerRead(at, env, name);
}

namespace {

/// Where the body of a plain environment goes as it is read. The body of the
/// document is streamed when the conversion asks for it: once per element,
/// by the first "document" environment met. So is the body of an environment
/// that is an element of the document or an item of a streamed body, when
/// its text allows: once per item, by the first environment met. Any other
/// body is made into the environment's node.
struct BodyStream {
  DocumentStream* stream = nullptr;
  bool document = false;       // the document's body is streamed
  bool body = false;           // an item's body is streamed
  DocumentStream::Mark start;  // where the sink stood before the body
  bool streaming() const { return document || body; }
};

/// The stream of the body of environment `name`, which takes the stream's
/// offers that it can.
BodyStream bodyStreamOf(Env& env, Mode mode, TextView name, Text blank, bool itemOffered) {
  BodyStream s;
  s.stream = env.documentStream;
  const bool ordinary = mode == Mode::Tex && !env.errors.on();
  s.document =
      s.stream != nullptr && ordinary && name == scan::kDocument.view() && s.stream->beginDocumentBody(blank, s.start);
  if (s.document) {
    // The memory of what was read before the body lives on: the body's
    // items give theirs back one by one.
    env.keepElements();
  } else if (itemOffered && ordinary) {
    s.body = s.stream->beginItemBody(name, blank, s.start);
    if (s.body) env.keepElements();
  }
  return s;
}

const LoopKind& itemsKey(Mode mode) {
  return mode == Mode::Math ? memo::kEnvironmentItemsMath : memo::kEnvironmentItemsTex;
}

/// The end test of a body's item loop: where the loop's end texts say that
/// no end marker of the environment begins at `at` (`absent`), it fails there
/// as environmentEndAhead would.
Reply<Unit> bodyEndAhead(const Cursor& at, Env& env, TextView name, bool absent) {
  if (absent) return fail<Unit>(ParseError{}, false);
  return environmentEndAhead(at, env, name);
}

/// The items of the body from `from` up to its end marker, each handed to the
/// sink as it is read. A run of plain elements (what the element parser's
/// first try reads, one after another, lines joined as they print) goes to
/// the sink as text and is passed on as one item (plainRunMarker()): no end
/// marker can begin inside it. The run stops before "}" and "]": every place
/// where the end text of a group or bracket could come up stays an item
/// boundary.
Reply<Unit> streamedItems(const Cursor& from, Env& env, Mode mode, TextView name, const BodyStream& body) {
  DocumentStream* stream = body.stream;
  BodySink& sink = stream->sink();
  const auto item = [&](const Cursor& c) { return parser::tryExpr(c, env, mode); };
  Cursor afterItem;
  bool itemStreamed = false;  // the item read last streamed its own body
  // Any item but a run of plain elements is read as an element of its own:
  // once in the sink, its memory is given back when nothing that lives on
  // refers to it. It may stream its own body.
  const auto elementItem = [&](const Cursor& c) {
    env.beginElement();
    Reply<const Tex*> r = stream->readItem(
        c.point(), [&] { return item(c); }, itemStreamed);
    if (r.ok)
      afterItem = r.next;
    else
      env.keepElements();
    return r;
  };
  // Each way returns its reply where the loop takes it, without a copy.
  const auto streamedItem = [&](const Cursor& c) {
    if (!env.errors.on() && env.depth < env.nestingBound) {
      const Input after = parser::plainRunText<parser::LineFeeds::Printed>(
          c.input, env, [&](TextView text) { sink.plainText(text); }, parser::PlainStops{U'}', U']'});
      if (!after.sameAs(c.input)) return succeed(Cursor{after, c.state}, parser::plainRunMarker(), true, ParseError{});
    }
    return elementItem(c);
  };
  const auto streamedNode = [&](const Tex* node) {
    // An empty node that an item yields (a definition's, say) goes to the
    // sink: it takes an accent before it as its next node.
    if (node == parser::plainRunMarker()) return;
    if (!itemStreamed) sink.item(node);
    env.endElement(afterItem);
  };
  return rememberedManyTillFold(
      from, env, itemsKey(mode), streamedItem,
      [&](const Cursor& c, bool absent) { return bodyEndAhead(c, env, name, absent); }, streamedNode, name,
      [&](Cursor& c) {
        return parser::quickPlainElement(c, env, U'\\', [&](TexKind, char32_t ch, bool space, Point, Point) {
          const char32_t text[2] = {U' ', ch};
          sink.plainText(space ? TextView(text, 2) : TextView(text + 1, 1));
        });
      });
}

}  // namespace

Reply<Unit> collectedItems(const Cursor& from, Env& env, Mode mode, TextView name, parser::ElementItems& items) {
  return rememberedManyTillFold(
      from, env, itemsKey(mode), [&](const Cursor& c) { return parser::plainRunOrElement(c, env, mode, U'\\', items); },
      [&](const Cursor& c, bool absent) { return bodyEndAhead(c, env, name, absent); },
      [&](const Tex* node) {
        if (node != parser::plainRunMarker()) items.push_back(node);
      },
      name, [&](Cursor& c, auto& boundary) { return parser::quickPlainItems(c, env, U'\\', items, boundary); });
}

Reply<const Tex*> plainEnvironment(const Cursor& at, Env& env, Mode mode, TextView name, Point start, Text blank,
                                   bool itemOffered) {
  const BodyStream body = bodyStreamOf(env, mode, name, blank, itemOffered);
  // What the sink was given of a body that comes to nothing is taken back.
  const auto failed = [&](const auto& reply) {
    if (body.streaming()) body.stream->takeBack(body.start);
    return failAs<const Tex*>(reply);
  };

  // The optional argument is read and dropped; what it defined stays in force.
  auto option = parser::tryOptionalArg(at, env, mode);
  auto afterOption =
      option.ok ? succeed(option.next, Unit{}, true, option.error) : succeed(at, Unit{}, false, option.error);

  parser::ElementItems items;
  auto read = body.streaming() ? streamedItems(afterOption.next, env, mode, name, body)
                               : collectedItems(afterOption.next, env, mode, name, items);
  read = then(afterOption, read, env);
  if (!read.ok) return failed(read);
  auto close = then(read, environmentEndMarker(read.next, env, name), env);
  if (!close.ok) return failed(close);

  const Tex* node =
      texGroup(env.arena, start, close.next.point(), markerText(U"", scan::kCsBegin.view(), name, env),
               markerText(close.value.leading.view(), scan::kCsEnd.view(), name, env), items.list(env), blank);
  if (body.document) body.stream->endDocumentBody(node);
  if (body.body) body.stream->endItemBody(node);
  // Nothing after the end of the document is read.
  const Cursor next = name == scan::kDocument.view() ? inputAfterDocument(close.next, env) : close.next;
  return succeed(next, node, true, close.error);
}

Reply<const Tex*> beginEnvironment(const Cursor& at, Env& env, Mode mode, Point start, Text blank) {
  auto begin = keyword(at, env, scan::kCsBegin.view());
  if (!begin.ok) return failAs<const Tex*>(begin);
  auto blanks = then(begin, scan::parseBlanks(begin.next, env), env);
  auto open = then(blanks, scan::openBraceChar(blanks.next, env), env);
  if (!open.ok) return failAs<const Tex*>(open);
  auto name = then(open, scan::charsToClosingBrace(open.next, env), env);
  if (!name.ok) return failAs<const Tex*>(name);

  // The memo has one key per reader, and the outcome depends on the mode, so
  // the modes are kept apart by where they are keyed: running text at the
  // "\begin", formulas just after it. No attempt in running text is keyed
  // there, since the input after "\begin" never starts with "\begin" when the
  // opening marker was read.
  const Cursor& key = mode == Mode::Tex ? at : begin.next;
  // The first environment that an element of the document or an item of a
  // streamed body meets takes the offer to stream its body, whether it can or
  // not. One that begins elsewhere than the item (in an argument, say) is
  // held by the item.
  const bool itemOffered = env.documentStream != nullptr && env.documentStream->takeItemOffer(start);
  const Tex* defined = name.next.state.environmentState.find(name.value);
  if (!defined) {
    return env.memo.run<const Tex*>(memo::kPlainEnvironment, key, [&] {
      return then(name, plainEnvironment(name.next, env, mode, name.value, start, blank, itemOffered), env);
    });
  }
  return env.memo.run<const Tex*>(memo::kUserEnvironment, key, [&] {
    return then(name,
                expandUserEnvironment(name.next, env, mode, defined->as<TexNewEnvironment>(), name.value, blank,
                                      at.input.nextFromDocument()),
                env);
  });
}

}  // namespace morvane::environments
