#include "parser/groups.hpp"

#include <vector>

#include "combinators/remembered_loop.hpp"
#include "macros/argument_ends.hpp"
#include "macros/control_sequence.hpp"
#include "macros/tex_as_txt.hpp"
#include "model/node_buffer.hpp"
#include "parser/element.hpp"
#include "parser/memo_kinds.hpp"
#include "scan/blanks.hpp"
#include "scan/char_readers.hpp"
#include "scan/text_readers.hpp"

namespace morvane::parser {
namespace {

constexpr FixedText kOpenBrace{U"{"};
constexpr FixedText kCloseBrace{U"}"};

/// One item of a column group: a control sequence as its text, else a '$'.
Reply<Text> columnItemText(const Cursor& at, Env& env, Mode mode) {
  auto command = tentative(macros::controlSequenceItem(at, env, mode));
  if (command.ok) {
    return succeed(command.next, Text::copy(macros::texAsTxt(*command.value), env.arena), true, command.error);
  }
  auto dollar = orElse(failAs<char32_t>(command), env, [&] { return scan::dollarChar(at, env); });
  if (!dollar.ok) return failAs<Text>(dollar);
  return succeed(dollar.next, Text::single(U'$', env.arena), true, dollar.error);
}

/// After the item of a one-symbol group: blanks and '}', then the group holding
/// one TexSymbol of the inner blanks, the item and the trailing blanks.
template <class T>
Reply<const Tex*> closeSymbolGroup(const Reply<T>& item, Env& env, Point groupStart, Text blank, Text inner,
                                   TextView itemText) {
  auto trailing = then(item, scan::parseBlanks(item.next, env), env);
  auto close = then(trailing, scan::closeBraceChar(trailing.next, env), env);
  if (!close.ok) return failAs<const Tex*>(close);
  const Point stop = close.next.point();
  const Tex* symbol = texSymbol(env.arena, groupStart, stop,
                                Text::joined({inner.view(), itemText, trailing.value.view()}, env.arena), Text());
  const Tex* group = texBraces(env.arena, groupStart, stop, kOpenBrace.text(), kCloseBrace.text(),
                               NodeList::copy(std::span(&symbol, 1), env.arena), blank);
  return succeed(close.next, group, true, close.error);
}

Reply<const Tex*> groupAlternatives(const Cursor& at, Env& env, Mode mode, const Reply<Text>& blanks) {
  const Point groupStart = at.point();
  const Cursor& after = blanks.next;
  const bool exact = env.errors.on();
  const char32_t next = after.input.atEnd() ? 0 : after.input.peek();

  // A lone "$" or "$$" group has the shift right after the brace and its
  // blanks; without errors to record, a brace that neither follows is no such group.
  const auto shiftMayFollow = [&] {
    Input in = after.input.next();
    return !in.atEnd() && (in.peek() == U'$' || scan::startsBlank(in.peek()));
  };
  Alternatives<const Tex*> choice(at, env);
  if (exact || (next == U'{' && shiftMayFollow())) {
    if (choice.tried(then(blanks, loneMathShiftGroup(after, env, groupStart, blanks.value, U"$"), env)))
      return choice.result();
    if (choice.tried(then(blanks, loneMathShiftGroup(after, env, groupStart, blanks.value, U"$$"), env)))
      return choice.result();
  }
  if ((exact || next == U'<' || next == U'>') &&
      choice.tried(then(blanks, columnSpecGroup(after, env, mode, groupStart, blanks.value), env)))
    return choice.result();
  if ((exact || next == U'{') &&
      choice.tried(then(blanks, braceGroupArgument(after, env, mode, groupStart, blanks.value), env)))
    return choice.result();
  return choice.failed();
}

/// The group whose items, up to its '}', are plain elements only, all in the
/// text of `inner` (the input after the '{'), read without the element loop:
/// the loop reads them as one run, its end test meets the brace right after
/// it, and no item runs a loop of its own. Only where no errors are recorded;
/// nullptr where the items are others, or the brace lies past that text.
/// `after` is set to the input after the '}'.
const Tex* plainBraceGroup(const Input& inner, Env& env, Point groupStart, Text blank, Input& after) {
  if (env.errors.on() || env.depth >= env.nestingBound) return nullptr;
  const TextView rest = inner.segmentRest();
  std::size_t elements = 0;
  const std::size_t n = plainSpan(
      rest, [](char32_t c) { return c == U'}'; }, elements);
  if (n >= rest.size() || rest[n] != U'}') return nullptr;
  // As the loop's item boundaries would, for the loops around this one.
  env.memo.passBoundary();
  const NodeList items = plainRunList(inner, elements, n, env);
  after = inner;
  after.advanceInLine(static_cast<std::uint32_t>(n + 1));
  return texBraces(env.arena, groupStart, after.point(), kOpenBrace.text(), kCloseBrace.text(), items, blank);
}

}  // namespace

Reply<const Tex*> loneMathShiftGroup(const Cursor& afterBlanks, Env& env, Point groupStart, Text blank,
                                     TextView shift) {
  auto open = scan::openBraceChar(afterBlanks, env);
  if (!open.ok) return failAs<const Tex*>(open);
  auto inner = then(open, scan::parseBlanks(open.next, env), env);
  auto mark = then(inner, keyword(inner.next, env, shift), env);
  if (!mark.ok) return failAs<const Tex*>(mark);
  return closeSymbolGroup(mark, env, groupStart, blank, inner.value, shift);
}

Reply<const Tex*> columnSpecGroup(const Cursor& afterBlanks, Env& env, Mode mode, Point groupStart, Text blank) {
  auto mark = scan::lessChar(afterBlanks, env);
  mark = orElse(mark, env, [&] { return scan::greaterChar(afterBlanks, env); });
  if (!mark.ok) return failAs<const Tex*>(mark);
  auto open = then(mark, scan::openBraceChar(mark.next, env), env);
  if (!open.ok) return failAs<const Tex*>(open);
  auto inner = then(open, scan::parseBlanks(open.next, env), env);

  std::vector<Text> items;
  auto first = columnItemText(inner.next, env, mode);
  if (!first.ok) return failAs<const Tex*>(then(inner, first, env));
  items.push_back(first.value);
  auto more = manyFold(
      first.next, env, [&](const Cursor& c) { return columnItemText(c, env, mode); },
      [&](const Text& t) { items.push_back(t); });
  auto run = then(inner, then(first, more, env), env);
  if (!run.ok) return failAs<const Tex*>(run);
  if (items.size() != 1) {
    return failAs<const Tex*>(then(run, scan::groupPatternFailure(run.next, env), env));
  }
  return closeSymbolGroup(run, env, groupStart, blank, inner.value, items[0].view());
}

Reply<const Tex*> braceGroupArgument(const Cursor& afterBlanks, Env& env, Mode mode, Point groupStart, Text blank) {
  if (const TextView rest = afterBlanks.input.segmentRest(); rest.size() >= 2 && rest[0] == U'{') {
    // The brace and the text after it in one text: the brace read as the
    // brace reader reads it.
    Input inner = afterBlanks.input;
    inner.advanceInLine(1);
    Input afterGroup = inner;
    if (const Tex* group = plainBraceGroup(inner, env, groupStart, blank, afterGroup)) {
      return succeed(Cursor{afterGroup, afterBlanks.state}, group, true, ParseError{});
    }
  }
  auto open = scan::openBraceChar(afterBlanks, env);
  if (!open.ok) return failAs<const Tex*>(open);
  ElementItems items;
  auto body = rememberedManyTillFold(
      open.next, env, mode == Mode::Math ? memo::kBraceItemsMath : memo::kBraceItemsTex,
      [&](const Cursor& c) { return plainRunOrElement(c, env, mode, U'}', items); },
      [&](const Cursor& c) { return macros::argumentGroupEndAhead(c, env); },
      [&](const Tex* node) {
        if (node != plainRunMarker()) items.push_back(node);
      },
      {}, [&](Cursor& c, auto& boundary) { return quickPlainItems(c, env, U'}', items, boundary); });
  Reply<Unit>& loop = body;
  thenInPlace(open, loop, env);
  if (!loop.ok) return failAs<const Tex*>(loop);
  if (!env.errors.on() && !loop.next.input.atEnd() && loop.next.input.peek() == U'}') {
    // The brace right after the last item: no blanks to keep before it.
    const Cursor next{loop.next.input.next(), loop.next.state};
    const Tex* group =
        texBraces(env.arena, groupStart, next.point(), kOpenBrace.text(), kCloseBrace.text(), items.list(env), blank);
    return succeed(next, group, true, ParseError{});
  }
  auto closing = then(loop, scan::parseBlanks(loop.next, env), env);
  auto close = then(closing, scan::closeBraceChar(closing.next, env), env);
  if (!close.ok) return failAs<const Tex*>(close);
  const Tex* group = texBraces(env.arena, groupStart, close.next.point(), kOpenBrace.text(),
                               Text::joined({closing.value.view(), U"}"}, env.arena), items.list(env), blank);
  return succeed(close.next, group, true, close.error);
}

Reply<const Tex*> parseGroupArg(const Cursor& at, Env& env, Mode mode) {
  return groupArgAfterBlanks(at, scan::parseBlanks(at, env), env, mode);
}

Reply<const Tex*> groupArgAfterBlanks(const Cursor& at, const Reply<Text>& blanks, Env& env, Mode mode) {
  const MemoKind key = mode == Mode::Math ? memo::kGroupArgMath : memo::kGroupArgTex;
  // Where no opener follows the blanks the reader fails at once: nothing to
  // remember. A '<' or '>' opens only a column group, with a brace after it.
  const TextView ahead = blanks.next.input.segmentRest();
  const bool opener =
      !blanks.next.input.atEnd() &&
      (blanks.next.input.peek() == U'{' || ((blanks.next.input.peek() == U'<' || blanks.next.input.peek() == U'>') &&
                                            (ahead.size() < 2 || ahead[1] == U'{')));
  if (!opener && !env.errors.on()) return fail<const Tex*>({}, false);
  return rememberedGroupReply(at, env, key, [&] {
    return env.memo.run<const Tex*>(key, at, [&] {
      if (!env.errors.on() && blanks.next.input.peek() == U'{') {
        // Without errors to merge, a brace that no shift can follow is tried
        // as a group of elements alone; its failure is that of the choice.
        const auto noShift = [](char32_t c) { return c != U'$' && !scan::startsBlank(c); };
        // The character after the brace, read off the text where it lies in it.
        const TextView rest = blanks.next.input.segmentRest();
        bool alone;
        if (rest.size() >= 2) {
          alone = noShift(rest[1]);
        } else {
          const Input in = blanks.next.input.next();
          alone = in.atEnd() || noShift(in.peek());
        }
        if (alone) {
          Reply<const Tex*> r = braceGroupArgument(blanks.next, env, mode, at.point(), blanks.value);
          if (!r.ok) return fail<const Tex*>({}, false);
          return r;
        }
      }
      return groupAlternatives(at, env, mode, blanks);
    });
  });
}

}  // namespace morvane::parser
