#include "math/math_environments.hpp"

#include <algorithm>
#include <string>

#include "macros/argument_ends.hpp"
#include "math/formula.hpp"
#include "math/memo_kinds.hpp"
#include "model/chars.hpp"
#include "model/text.hpp"
#include "registers/scanners.hpp"
#include "scan/blanks.hpp"
#include "scan/char_readers.hpp"
#include "scan/keywords.hpp"

namespace morvane::math {
namespace {

/// "\end", blanks, "{", blanks, `name`, blanks and "}": the closing text after its leading blanks.
Reply<Unit> endOfName(const Cursor& at, Env& env, TextView name) {
  auto end = keyword(at, env, scan::kCsEnd.view());
  if (!end.ok) return failAs<Unit>(end);
  auto inner = then(end, scan::parseBlanks(end.next, env), env);
  auto open = then(inner, scan::openBraceChar(inner.next, env), env);
  if (!open.ok) return failAs<Unit>(open);
  auto before = then(open, scan::parseBlanks(open.next, env), env);
  auto word = then(before, keyword(before.next, env, name), env);
  if (!word.ok) return failAs<Unit>(word);
  auto close = then(word, macros::argumentGroupEnd(word.next, env), env);
  if (!close.ok) return failAs<Unit>(close);
  return succeed(close.next, Unit{}, true, close.error);
}

Text environmentText(TextView head, TextView name, Env& env) {
  return Text::joined({head, U"{", name, U"}"}, env.arena);
}

/// How many characters `head` ("\begin" or "\end"), "{", `name` and "}"
/// take at the start of `rest`, without blanks; 0 where they do not come so.
std::size_t bracedNameAt(TextView rest, TextView head, TextView name) {
  const std::size_t n = head.size() + name.size() + 2;
  if (rest.size() < n) return 0;
  const TextView text = rest.substr(0, n);
  return sameShortText(text.substr(0, head.size()), head) && text[head.size()] == U'{' &&
                 sameShortText(text.substr(head.size() + 1, name.size()), name) && text.back() == U'}'
             ? n
             : 0;
}

/// A math environment's opening "\begin{name}" told at once (see quickOpening).
struct QuickOpening {
  bool read = false;  // whether it was told here
  bool math = false;  // whether the name is one of formulas
  Text text;
  Input after;
};

/// The opening at `at` where errors are off and "\begin{" and a name that
/// ends inside the text at hand come next: a name that is not one of
/// formulas told as such (the name reader fails there whatever follows it),
/// else, where "}" follows it, the opening's text (the name its part after
/// "\begin{") with `after` set past it. Not read where it comes otherwise.
QuickOpening quickOpening(const Cursor& at, Env& env) {
  const TextView rest = at.input.segmentRest();
  const TextView begin = scan::kCsBegin.view();
  const std::size_t nameStart = begin.size() + 1;
  if (env.errors.on() || rest.size() <= nameStart || !sameShortText(rest.substr(0, begin.size()), begin) ||
      rest[begin.size()] != U'{')
    return {};
  std::size_t end = nameStart;
  while (end < rest.size() && isNameChar(rest[end])) ++end;
  // As the name reader: a name that ends inside the text and is not one of
  // formulas fails, whatever follows it.
  if (end == nameStart || end == rest.size()) return {};
  if (!scan::isMathEnvironment(rest.substr(nameStart, end - nameStart))) return QuickOpening{true, false, {}, {}};
  if (rest[end] != U'}') return {};
  QuickOpening opening{true, true, Text::copy(rest.substr(0, end + 1), env.arena), at.input};
  opening.after.advanceInLine(static_cast<std::uint32_t>(end + 1));
  return opening;
}

}  // namespace

namespace {

/// The end of a formula environment's name after `name` read its characters
/// `text`: blanks and "}", and the name one of formulas.
Reply<Text> closedName(const Reply<Unit>& name, TextView text, Env& env) {
  // Without errors to show, a name that is not one of formulas fails,
  // after its characters were read, whatever follows it.
  const bool math = scan::isMathEnvironment(text);
  if (!env.errors.on() && !math) return fail<Text>(ParseError{}, true);
  auto after = then(name, scan::parseBlanks(name.next, env), env);
  auto close = then(after, scan::closeBraceChar(after.next, env), env);
  if (!close.ok) return failAs<Text>(close);
  if (!math) return failAs<Text>(then(close, scan::emptyFailure(close.next, env), env));
  return succeed(close.next, Text::copy(text, env.arena), true, close.error);
}

/// Whether the text `rest` at a math environment's body holds, before its
/// first "\end", what plainBody never reads: a comment, a "$", a line feed
/// before a character other than a letter, a digit or a backslash, or a
/// "\begin" or "\label" (a formula within the formula, a label). Told
/// before the body is read: such bodies go to the item loop at once.
bool surelyNoPlainBody(TextView rest) {
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const char32_t c = rest[i];
    // Most characters lie above '$' and '%' and are no backslash.
    if (c > U'%' && c != U'\\') continue;
    if (c == U'%' || c == U'$') return true;
    if (c == U'\n') {
      // A line feed goes with a letter, a digit or a command.
      if (i + 1 < rest.size() && !isLetter(rest[i + 1]) && !isDigit(rest[i + 1]) && rest[i + 1] != U'\\') return true;
      continue;
    }
    if (c != U'\\' || ++i == rest.size()) continue;
    // Told by the name's first letters; the character of a control symbol
    // stands for itself.
    const TextView name = rest.substr(i);
    const auto begins = [&](std::u32string_view word) {
      return name.size() >= word.size() && std::equal(word.begin(), word.end(), name.begin());
    };
    if (name[0] == U'e' && begins(U"end")) return false;
    if ((name[0] == U'b' && begins(U"begin")) || (name[0] == U'l' && begins(U"label"))) return true;
  }
  return false;
}

/// The body of the math environment `word` read at once from `at`, its
/// contents, where errors are off and, up to "\end{word}" with at most one
/// space or line feed before it, it is all within the text at hand and made
/// of items the item loop reads without loops of its own: plain elements
/// with at most one space before them, a letter or digit after a line feed,
/// commands the dispatch gives as read (after a line feed too), brace groups
/// of a plain formula, "<" or ">" opening no column group, and line breaks
/// that take no star, length or meaning. The nodes are those the item loop
/// makes; its item boundaries are passed for the loops around (which tell
/// only whether any were), and where one of them holds a loop record the
/// loop is left to meet it. `out` is left as it is where the body is
/// anything else.
[[gnu::noinline]] bool plainBody(const Cursor& at, Env& env, TextView word, Reply<NodeList>& out) {
  // The item readers of a line feed's element nest two levels deeper.
  if (env.errors.on() || env.depth + 4 >= env.nestingBound || surelyNoPlainBody(at.input.segmentRest())) return false;
  const MemoKind reader = memo::kMathEnvironmentItems.itemReader;
  const bool records = env.memo.loopRecords() != 0;
  const TextView end = scan::kCsEnd.view();
  parser::ElementItems nodes;
  Cursor c = at;
  std::size_t items = 0;
  // The run of plain elements read last, not yet put on `nodes`.
  Input runFrom;
  std::size_t runElements = 0;
  std::size_t runCharacters = 0;
  // A line break that takes no star, length or macro's meaning: the
  // dispatch makes its node at once, and reads nothing after its name.
  const auto lineBreak = [&](const Tex* command, const Input& after, const TexState& state) {
    const CommandName* name = command->as<TexCommand>().nameRecord;
    if (name == nullptr || name->text.view() != scan::kCsLineBreak.view() ||
        name->meaningIn(state.macroState) != nullptr)
      return false;
    const TextView next = after.segmentRest();
    const std::size_t i = !next.empty() && (next[0] == U' ' || next[0] == U'\n') ? 1 : 0;
    return i < next.size() && !scan::startsBlank(next[i]) && next[i] != U'*' && next[i] != U'[';
  };
  // Its element, as the item loop reads it.
  const auto dispatched = [&](const Tex* command, const Input& after) -> const Tex* {
    const Reply<const Tex*> r = parser::commandElementRead(c, env, Mode::Math, command, after);
    return r.ok && r.next.input.point() == after.point() ? r.value : nullptr;
  };
  const auto push = [&](const Tex* node, const Input& after) {
    if (runElements > 0) {
      nodes.pushRun(runFrom, c.input, runElements, runCharacters, env.arena);
      runElements = 0;
      runCharacters = 0;
    }
    nodes.push_back(node);
    c.input = after;
  };
  for (;; ++items) {
    if (records && env.memo.findLoop(reader, c) != FailureMemo::kNoRecord) return false;
    const TextView rest = c.input.segmentRest();
    // Whether a loop record lies `n` characters on, within the text.
    const auto loopRecordAt = [&](std::size_t n) {
      Cursor place = c;
      place.input.advanceInLine(static_cast<std::uint32_t>(n));
      return env.memo.findLoop(reader, place) != FailureMemo::kNoRecord;
    };
    if (rest.size() < 2) return false;
    // The end test: blanks, then "\end".
    const std::size_t blank = rest[0] == U' ' || rest[0] == U'\n' ? 1 : 0;
    if (rest[blank] == U'\\' && rest.size() >= blank + end.size() &&
        sameShortText(rest.substr(blank, end.size()), end)) {
      if (bracedNameAt(rest.substr(blank), end, word) == 0) return false;
      break;
    }
    Input after;
    bool asRead = false;
    if (rest[0] == U'\n') {
      const char32_t next = rest[1];
      if (isLetter(next) || isDigit(next)) {
        // As the element parser reads a letter or digit after one blank.
        after = c.input;
        after.advance();
        after.advance();
        push(makeTextNode(env.arena, isLetter(next) ? TexKind::Token : TexKind::Digit, c.point(), after.point(),
                          Text::single(next, env.arena), Text::single(U'\n', env.arena)),
             after);
        continue;
      }
      if (next != U'\\') return false;
      // The command as its reading makes it, with the line feed for its blank.
      Input backslash = c.input;
      backslash.advance();
      const Tex* command = plainCommandAt(Cursor{backslash, c.state}, env, after, asRead);
      if (command == nullptr || (!asRead && !lineBreak(command, after, c.state))) return false;
      const TexCommand& read = command->as<TexCommand>();
      const Tex* node = makeReadCommand(env.arena, c.point(), read.texStop, *read.nameRecord,
                                        Text::single(U'\n', env.arena), read.textGoesOnAfterName);
      if (!asRead && (node = dispatched(node, after)) == nullptr) return false;
      push(node, after);
    } else if (const Tex* command = plainCommandAt(c, env, after, asRead)) {
      if (!asRead && (!lineBreak(command, after, c.state) || (command = dispatched(command, after)) == nullptr))
        return false;
      push(command, after);
    } else if (const Tex* group = plainGroupAt(c, env, after)) {
      push(group, after);
    } else {
      // Plain elements, each with at most one space before it, up to the
      // next item of another kind; a "<" or ">" opening no column group.
      std::size_t n = 0;
      std::size_t elements = 0;
      for (;;) {
        const std::size_t j = n < rest.size() && rest[n] == U' ' ? n + 1 : n;
        if (j >= rest.size() || parser::plainKind(rest[j]) == TexKind::Empty) break;
        if (records && elements > 0 && loopRecordAt(n)) return false;
        n = j + 1;
        ++elements;
      }
      if (elements == 0) {
        const Tex* symbol = plainComparisonAt(c, env, after);
        if (symbol == nullptr) return false;
        push(symbol, after);
        continue;
      }
      if (runElements == 0) runFrom = c.input;
      runElements += elements;
      runCharacters += n;
      c.input.advanceInLine(static_cast<std::uint32_t>(n));
      items += elements - 1;
    }
  }
  if (runElements > 0) nodes.pushRun(runFrom, c.input, runElements, runCharacters, env.arena);
  // The loop passes a boundary before each item and at its end.
  env.memo.passBoundaries(items + 1);
  out = succeed(c, nodes.list(env), items > 0, ParseError{});
  return true;
}

}  // namespace

Reply<Text> mathEnvironmentName(const Cursor& at, Env& env) {
  auto before = scan::parseBlanks(at, env);
  if (!env.errors.on()) {
    // Asked at every "\begin{" outside formulas: a name that ends inside
    // its text is read off it at once (name characters are neither line
    // feeds nor tabs).
    const TextView rest = before.next.input.segmentRest();
    std::size_t n = 0;
    while (n < rest.size() && isNameChar(rest[n])) ++n;
    if (n > 0 && n < rest.size()) {
      Cursor afterName = before.next;
      afterName.input.advanceInLine(static_cast<std::uint32_t>(n));
      return closedName(succeed(afterName, Unit{}, true, ParseError{}), rest.substr(0, n), env);
    }
  }
  auto first = then(before, registers::environmentNameChar(before.next, env), env);
  if (!first.ok) return failAs<Text>(first);
  std::u32string name(1, first.value);
  auto rest = then(first,
                   manyFold(
                       first.next, env, [&](const Cursor& c) { return registers::environmentNameChar(c, env); },
                       [&](char32_t c) { name.push_back(c); }),
                   env);
  return closedName(rest, name, env);
}

Reply<Unit> mathEnvironmentEndAhead(const Cursor& at, Env& env, TextView name) {
  // Asked before every item of the formula: see formulaEndAhead.
  if (!env.errors.on()) {
    if (scan::markerSurelyAbsent(at.input, U'\\')) return fail<Unit>(ParseError{}, false);
    // A control sequence, with at most one space or line feed before it,
    // all within one text: the blanks end before its backslash. Where
    // "\end" is missing there, a failure that consumes nothing; where
    // "\end{name}" comes, without blanks inside, the end.
    // (The input does not end here: the test above says so where it does.)
    const TextView rest = at.input.segmentRest();
    const std::size_t backslash = rest[0] == U' ' || rest[0] == U'\n' ? 1 : 0;
    const TextView end = scan::kCsEnd.view();
    if (rest.size() >= backslash + end.size() && rest[backslash] == U'\\') {
      if (!sameShortText(rest.substr(backslash, end.size()), end)) return fail<Unit>(ParseError{}, false);
      if (bracedNameAt(rest.substr(backslash), end, name) != 0) return succeed(at, Unit{}, false, ParseError{});
    }
  }
  auto blanks = scan::parseBlanks(at, env);
  return tentative(lookAhead(at, env, then(blanks, endOfName(blanks.next, env, name), env)));
}

Reply<const Tex*> mathEnvironmentAlternative(const Cursor& at, Env& env, Point start, Text blank) {
  // Asked at every "\begin" outside formulas: the opening told at once where it can be.
  const QuickOpening quick = quickOpening(at, env);
  if (quick.read && !quick.math) return fail<const Tex*>(ParseError{}, true);
  Reply<Text> name;
  TextView word;
  if (quick.read) {
    name = succeed(Cursor{quick.after, at.state}, quick.text, true, ParseError{});
    // The name lies between "\begin{" and "}".
    const std::size_t nameStart = scan::kCsBegin.view().size() + 1;
    word = quick.text.view().substr(nameStart, quick.text.size() - nameStart - 1);
  } else {
    auto begin = keyword(at, env, scan::kCsBegin.view());
    if (!begin.ok) return failAs<const Tex*>(begin);
    auto blanks = then(begin, scan::parseBlanks(begin.next, env), env);
    auto open = then(blanks, scan::openBraceChar(blanks.next, env), env);
    if (!open.ok) return failAs<const Tex*>(open);
    name = then(open, mathEnvironmentName(open.next, env), env);
    if (!name.ok) return failAs<const Tex*>(name);
    word = name.value.view();
  }
  Reply<NodeList> contents;
  if (!plainBody(name.next, env, word, contents))
    contents = formulaContents(
        name.next, env, runMathExpr, [&](const Cursor& c, Env& e) { return mathEnvironmentEndAhead(c, e, word); },
        &memo::kMathEnvironmentItems, word, U'\\');
  contents = then(name, contents, env);
  if (!contents.ok) return failAs<const Tex*>(contents);
  auto closing = then(contents, scan::parseBlanks(contents.next, env), env);
  const auto opening = [&] { return quick.read ? quick.text : environmentText(scan::kCsBegin.view(), word, env); };
  // Mostly "\end{name}" right after the blanks, within the text: read at once.
  const TextView rest = closing.next.input.segmentRest();
  if (const std::size_t n = env.errors.on() ? 0 : bracedNameAt(rest, scan::kCsEnd.view(), word)) {
    Input after = closing.next.input;
    after.advanceInLine(static_cast<std::uint32_t>(n));
    const Text closeText = closing.value.empty() ? Text::copy(rest.substr(0, n), env.arena)
                                                 : Text::joined({closing.value.view(), rest.substr(0, n)}, env.arena);
    const Tex* node = texMathDisp(env.arena, start, after.point(), opening(), closeText, contents.value, blank);
    return succeed(Cursor{after, closing.next.state}, node, true, ParseError{});
  }
  auto close = then(closing, endOfName(closing.next, env, word), env);
  if (!close.ok) return failAs<const Tex*>(close);
  const Tex* node = texMathDisp(env.arena, start, close.next.point(), opening(),
                                Text::joined({closing.value.view(), scan::kCsEnd.view(), U"{", word, U"}"}, env.arena),
                                contents.value, blank);
  return succeed(close.next, node, true, close.error);
}

}  // namespace morvane::math
