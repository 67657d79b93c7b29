#include "definitions/def_parameters.hpp"

#include <optional>
#include <span>
#include <vector>

#include "macros/argument_ends.hpp"
#include "macros/definition_text.hpp"
#include "scan/blanks.hpp"
#include "scan/char_readers.hpp"
#include "scan/keywords.hpp"
#include "scan/single_chars.hpp"

namespace morvane::definitions {
namespace {

/// Blanks (dropped) and '#'.
Reply<char32_t> hashAfterBlanks(const Cursor& at, Env& env) {
  auto blanks = scan::parseBlanks(at, env);
  return then(blanks, scan::hashChar(blanks.next, env), env);
}

Reply<const Tex*> numberedParameter(const Cursor& at, Env& env) {
  auto hash = hashAfterBlanks(at, env);
  if (!hash.ok) return failAs<const Tex*>(hash);
  auto digit = then(hash, scan::digitChar(hash.next, env), env);
  if (!digit.ok) return failAs<const Tex*>(digit);
  const Tex* node = makeDefArgExp(env.arena, at.point(), digit.next.point(), digit.value - U'0');
  return succeed(digit.next, node, true, digit.error);
}

/// The "#{" marker: '#', then blanks and '{' ahead; nothing after the '#' is read.
Reply<const Tex*> hashBraceMarker(const Cursor& at, Env& env) {
  auto hash = hashAfterBlanks(at, env);
  if (!hash.ok) return failAs<const Tex*>(hash);
  auto brace = then(hash, lookAhead(hash.next, env, macros::bracedBodyStart(hash.next, env)), env);
  if (!brace.ok) return failAs<const Tex*>(brace);
  return succeed(hash.next, makeDefArgExp(env.arena, at.point(), hash.next.point(), 0), true, brace.error);
}

/// One or more inline blanks as " "; a line end right after the run fails the whole run.
Reply<const Tex*> inlineBlankRun(const Cursor& at, Env& env) {
  auto first = scan::inlineBlankChar(at, env);
  if (!first.ok) return failAs<const Tex*>(first);
  auto rest =
      then(first,
           manyFold(
               first.next, env, [&](const Cursor& c) { return scan::inlineBlankChar(c, env); }, [](char32_t) {}),
           env);
  if (!rest.ok) return failAs<const Tex*>(rest);
  return succeed(rest.next, makeDefArg(env.arena, at.point(), rest.next.point(), scan::kSpace.text()), true,
                 rest.error);
}

Reply<const Tex*> paragraphBreak(const Cursor& at, Env& env) {
  auto text = scan::paragraphBreakText(at, env);
  if (!text.ok) return failAs<const Tex*>(text);
  return succeed(text.next, makeDefArg(env.arena, at.point(), text.next.point(), text.value), true, text.error);
}

Reply<const Tex*> anyCharacterPiece(const Cursor& at, Env& env) {
  auto c = scan::anyCharacter(at, env);
  if (!c.ok) return failAs<const Tex*>(c);
  const Tex* node = makeDefArg(env.arena, at.point(), c.next.point(), Text::single(c.value, env.arena));
  return succeed(c.next, node, true, c.error);
}

/// A short parameter text told from the text at hand, where the items are
/// those the item reader reads: "#" and a digit, "#" right before the '{',
/// "#" before any other character that starts no blank (the reader takes it
/// as a piece of text), and any other character but a blank's start, '{' and
/// the backslash of a "\par" (a paragraph break). The text ends at a '{',
/// which is consumed, as the loop's end test reads it. Nothing is read where
/// a blank or the end of the text at hand comes first, or where the text is
/// long enough for its run to be kept (see TextLoopRun): nullopt, and the
/// loop reads it.
std::optional<Reply<NodeList>> quickParameterText(const Cursor& at, Env& env) {
  const TextView rest = at.input.segmentRest();
  const Tex* items[TextLoopRun::kLongRun];
  std::size_t count = 0;
  Cursor c = at;
  for (std::size_t i = 0; i < rest.size() && count < TextLoopRun::kLongRun;) {
    const char32_t x = rest[i];
    if (x == U'{') {
      c.input.advanceInLine(1);
      return succeed(c, NodeList::copy(std::span<const Tex* const>(items, count), env.arena), true, ParseError{});
    }
    if (scan::startsBlank(x)) return std::nullopt;
    const Point start = c.point();
    if (x == U'#') {
      if (i + 1 == rest.size()) return std::nullopt;
      const char32_t next = rest[i + 1];
      if (isDigit(next)) {
        c.input.advanceInLine(2);
        items[count++] = makeDefArgExp(env.arena, start, c.point(), next - U'0');
        i += 2;
        continue;
      }
      if (scan::startsBlank(next)) return std::nullopt;
      c.input.advanceInLine(1);
      items[count++] = next == U'{' ? makeDefArgExp(env.arena, start, c.point(), 0)
                                    : makeDefArg(env.arena, start, c.point(), Text::single(x, env.arena));
      ++i;
      continue;
    }
    if (x == U'\\' && rest.substr(i, 4) == U"\\par") return std::nullopt;
    c.input.advanceInLine(1);
    items[count++] = makeDefArg(env.arena, start, c.point(), Text::single(x, env.arena));
    ++i;
  }
  return std::nullopt;
}

}  // namespace

std::vector<bool> inOrderFromEach(NodeList items) {
  const std::size_t k = items.size();
  std::vector<bool> verdicts(k);
  // For a numbered parameter: whether the numbering goes on right after it.
  std::vector<bool> continues(k);
  // The walk of macros::defParametersInOrder from `y`, the first item at or
  // after its start that is no delimiter text, after the parameter `last`.
  const auto walkFrom = [&](std::size_t y, std::int64_t last) {
    if (y == k || items[y]->kind != TexKind::DefArgExp) return true;
    const std::int64_t number = items[y]->as<TexDefArgExp>().parameterNumber;
    if (number == 0) return y + 1 == k;
    if (last == INT64_MAX || number != last + 1) return false;
    return static_cast<bool>(continues[y]);
  };
  std::size_t next = k;  // the first item after the one at hand that is no delimiter text
  for (std::size_t i = k; i-- > 0;) {
    if (items[i]->kind == TexKind::DefArgExp)
      continues[i] = walkFrom(next, items[i]->as<TexDefArgExp>().parameterNumber);
    if (items[i]->kind != TexKind::DefArg) next = i;
    verdicts[i] = walkFrom(next, 0);
  }
  return verdicts;
}

bool parameterTextInOrder(NodeList items, const Env& env) {
  return env.parameterRun.verdict(items, [&] { return macros::defParametersInOrder(0, items.span()); });
}

Reply<const Tex*> parseDefParameters(const Cursor& at, Env& env) {
  auto r = tentative(numberedParameter(at, env));
  r = orElse(r, env, [&] { return tentative(hashBraceMarker(at, env)); });
  r = orElse(r, env, [&] { return tentative(inlineBlankRun(at, env)); });
  r = orElse(r, env, [&] { return tentative(paragraphBreak(at, env)); });
  return orElse(r, env, [&] { return tentative(anyCharacterPiece(at, env)); });
}

namespace {

/// defParameterText, with the short text told from the text at hand where `quick`.
Reply<NodeList> parameterText(const Cursor& at, Env& env, bool quick) {
  // The items depend on the characters alone (see TextLoopRun): where no
  // error can be shown, a long run is kept, and a later run from a place it
  // passed takes the rest of its items.
  TextLoopRun* run = env.errors.on() ? nullptr : &env.parameterRun;
  if (run) {
    // Every character can be an item, so the text ends only at a "{": a rest
    // of the input without any is known to fail at its end before it is
    // read. Each \def without a body would otherwise read the rest of the
    // document.
    if (!at.input.atEnd() && env.searchInput(at.input, U'{').end == CharSearch::End::Absent)
      return fail<NodeList>(ParseError{}, true);
    if (TextLoopRun::Rest rest; run->rest(at.input, rest))
      return succeed(Cursor{rest.end, at.state}, rest.items, true, ParseError{});
    if (quick)
      if (auto text = quickParameterText(at, env)) return *std::move(text);
    run->starts().clear();
  }
  std::vector<const Tex*> items;
  auto loop = manyTillFold(
      at, env,
      [&](const Cursor& c) {
        if (run) run->starts().push_back(c.input);
        return parseDefParameters(c, env);
      },
      [&](const Cursor& c) { return macros::bracedBodyStart(c, env); },
      [&](const Tex* node) { items.push_back(node); });
  if (!loop.ok) return failAs<NodeList>(loop);
  const NodeList list = NodeList::copy(items, env.arena);
  if (run && list.size() >= TextLoopRun::kLongRun) run->keep(list, loop.next.input, inOrderFromEach(list));
  return succeed(loop.next, list, loop.consumed, loop.error);
}

}  // namespace

Reply<NodeList> defParameterText(const Cursor& at, Env& env) { return parameterText(at, env, true); }

Reply<NodeList> defParameterTextItemByItem(const Cursor& at, Env& env) { return parameterText(at, env, false); }

}  // namespace morvane::definitions
