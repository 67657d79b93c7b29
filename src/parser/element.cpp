#include "parser/element.hpp"

#include <string_view>
#include <vector>

#include "macros/control_sequence.hpp"
#include "model/chars.hpp"
#include "parser/groups.hpp"
#include "scan/blanks.hpp"
#include "scan/char_readers.hpp"
#include "scan/tokens.hpp"

namespace morvane::parser {

// View literals: their length is known when compiling, where a char32_t
// literal made a view at run time is measured character by character.
using namespace std::string_view_literals;

namespace {

/// A door of the grammar that is not filled: fails without consuming input,
/// with an error at its start that holds no message.
Reply<const Tex*> slot(const Cursor& at, Env& env) { return fail<const Tex*>(env.noError(at), false); }

Reply<const Tex*> startedAlternative(StartedReader reader, const Reply<Text>& blanks, Env& env, Mode mode,
                                     Point start) {
  if (!reader) return then(blanks, slot(blanks.next, env), env);
  return then(blanks, reader(blanks.next, env, mode, start, blanks.value), env);
}

template <class P>
Reply<const Tex*> charToken(const Cursor& at, Env& env, Point start, Text blank, TexKind kind, P&& test,
                            std::string_view label) {
  auto c = satisfyLabelled(at, env, test, label);
  if (!c.ok) return failAs<const Tex*>(c);
  const Tex* node = makeTextNode(env.arena, kind, start, c.next.point(), Text::single(c.value, env.arena), blank);
  return succeed(c.next, node, true, c.error);
}

bool isParagraphStart(char32_t c) { return c == U'\\' || c == U'~' || isWhite(c); }

}  // namespace

Reply<const Tex*> letterToken(const Cursor& afterBlanks, Env& env, Point elementStart, Text blank) {
  return charToken(
      afterBlanks, env, elementStart, blank, TexKind::Token, [](char32_t c) { return isLetter(c); }, "letter");
}

Reply<const Tex*> digitToken(const Cursor& afterBlanks, Env& env, Point elementStart, Text blank) {
  return charToken(
      afterBlanks, env, elementStart, blank, TexKind::Digit, [](char32_t c) { return isDigit(c); }, "digit");
}

std::optional<Input> plainElement(const Cursor& at, Env& env, TexTextNode& node) {
  if (env.errors.on() || env.depth >= NestingGuard::kMaxNesting) return std::nullopt;
  std::optional<Input> after;
  plainRun(at.input, env, 1, [&](TexKind kind, char32_t c, bool spaceBefore, const Input& end) {
    node = TexTextNode{{kind},
                       at.point(),
                       end.point(),
                       Text::single(c, env.arena),
                       spaceBefore ? Text::single(U' ', env.arena) : Text()};
    after = end;
  });
  return after;
}

bool quickPlainItem(Cursor& at, Env& env, char32_t markerFirst, ElementItems& items) {
  const QuickPlain q = quickPlainAt(at.input, env, markerFirst);
  if (!q.read) return false;
  // Its node is made with the list, as that of a run read from `at`.
  items.pushRun(at.input, q.next, 1, q.space ? 2 : 1);
  at.input = q.next;
  return true;
}

const Tex** ElementItems::makeRun(const Run& run, const Tex** out, Env& env) const {
  auto* node = env.arena.array<TexTextNode>(run.elements);
  const TextView rest = run.from.segmentRest();
  if (rest.size() >= run.characters) {
    // All in one text, where each character moves the column by one.
    const char32_t* p = rest.data();
    const char32_t* const end = p + run.characters;
    const std::uint32_t line = run.from.point().line;
    std::uint32_t column = run.from.point().column;
    while (p != end) {
      const Point start{line, column};
      Text blank;
      if (*p == U' ') {
        blank = Text::single(U' ', env.arena);
        ++p;
        ++column;
      }
      const char32_t c = *p++;
      ++column;
      *out++ = ::new (node++) TexTextNode{{plainKind(c)}, start, Point{line, column}, Text::single(c, env.arena), blank};
    }
    return out;
  }
  // A run over several texts is read again.
  Point start = run.from.point();
  plainRun(run.from, env, run.elements, [&](TexKind kind, char32_t c, bool space, const Input& end) {
    *out++ = ::new (node++) TexTextNode{
        {kind}, start, end.point(), Text::single(c, env.arena), space ? Text::single(U' ', env.arena) : Text()};
    start = end.point();
  });
  return out;
}

NodeList ElementItems::list(Env& env) const {
  if (runs_.empty()) return NodeList::copy(nodes_, env.arena);
  const Tex** items = env.arena.array<const Tex*>(elements_);
  const Tex** out = items;
  std::size_t run = 0;
  for (const Tex* node : nodes_.span()) {
    if (node != plainRunMarker()) *out++ = node;
    else out = makeRun(runs_[run++], out, env);
  }
  return NodeList(items, static_cast<std::uint32_t>(elements_));
}

Reply<const Tex*> plainRunOrElement(const Cursor& at, Env& env, Mode mode, char32_t markerFirst, ElementItems& items) {
  if (!env.errors.on() && env.depth < NestingGuard::kMaxNesting) {
    std::size_t elements = 0;
    std::size_t characters = 0;
    const Input after = plainRunText(
        at.input, env,
        [&](TextView text, std::size_t n) {
          characters += text.size();
          elements += n;
        },
        [markerFirst](char32_t c) { return plainRunStop(c, markerFirst); });
    if (elements > 0) {
      items.pushRun(at.input, after, elements, characters);
      return succeed(Cursor{after, at.state}, plainRunMarker(), true, ParseError{});
    }
  }
  return tryExpr(at, env, mode);
}

Reply<const Tex*> parseExpr(const Cursor& at, Env& env, Mode mode) {
  TexTextNode plain;
  if (const auto after = plainElement(at, env, plain)) {
    return succeed(Cursor{*after, at.state}, static_cast<const Tex*>(env.arena.make<TexTextNode>(plain)), true,
                   ParseError{});
  }
  NestingGuard nesting(env);
  const Grammar& grammar = *env.grammar;
  const Point start = at.point();
  // The blanks at the element start are the same text for every alternative
  // that reads them, so they are read once.
  const Reply<Text> blanks = scan::parseBlanks(at, env);
  const Cursor& afterBlanks = blanks.next;

  // With errors switched off, an alternative that cannot succeed on the
  // characters at the element start and after its blanks is passed over:
  // its failure would only have added to an error that is never shown.
  const bool exact = env.errors.on();
  const bool atEnd = afterBlanks.input.atEnd();
  const char32_t first = at.input.atEnd() ? 0 : at.input.peek();
  const char32_t next = atEnd ? 0 : afterBlanks.input.peek();
  const bool backslashNext = !atEnd && next == U'\\';

  // After a backslash, the first characters of its name tell which
  // alternatives can begin there (each begins with a fixed text).
  char32_t name[10];
  std::size_t nameLength = 0;
  if (!exact && backslashNext) {
    Input in = afterBlanks.input.next();
    if (!in.atEnd() && !isNameChar(in.peek())) {
      name[nameLength++] = in.peek();
    } else {
      for (; !in.atEnd() && isNameChar(in.peek()) && nameLength < std::size(name); in.advance())
        name[nameLength++] = in.peek();
    }
  }
  // Most names differ from every prefix at their first character.
  const auto nameStarts = [&](TextView prefix) {
    if (nameLength < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
      if (name[i] != prefix[i]) return false;
    return true;
  };
  const bool beginNext = nameStarts(U"begin"sv);
  const bool verbatimPossible = exact || beginNext || nameStarts(U"verb"sv) || nameStarts(U"end"sv);
  const bool mathPossible = exact || next == U'$' || beginNext || nameStarts(U"ensuremath"sv) ||
                            (nameLength == 1 && (name[0] == U'[' || name[0] == U'('));
  const bool environmentPossible = exact || beginNext;
  const bool parPossible = exact || !backslashNext || nameStarts(U"par"sv);

  Alternatives<const Tex*> choice(at, env);

  // 1 to 5: the verbatim forms, after the blanks.
  if (exact || (backslashNext && verbatimPossible)) {
    for (StartedReader reader : {grammar.verbatimAlternative, grammar.allttEnvironment, grammar.lstlistingEnvironment,
                                 grammar.algorithmicBody, grammar.algorithm2eBody}) {
      if ((exact || reader) && choice.tried(tentative(startedAlternative(reader, blanks, env, mode, start))))
        return choice.result();
    }
  }
  // 6: a comment at the element start itself.
  if ((exact || first == U'%') && choice.tried(tentative(scan::parseComment(at, env)))) return choice.result();
  // 7: a group argument, which reads its own blanks.
  if ((exact || (!atEnd && (next == U'{' || next == U'<' || next == U'>'))) &&
      choice.tried(parseGroupArg(at, env, mode)))
    return choice.result();
  // 8: a formula; never started inside a formula.
  if (mode == Mode::Math) {
    if (exact) choice.tried(scan::emptyFailure<const Tex*>(at, env));
  } else if ((exact || (grammar.mathAlternative && mathPossible)) &&
             choice.tried(tentative(startedAlternative(grammar.mathAlternative, blanks, env, mode, start)))) {
    return choice.result();
  }
  // 9: environments.
  if ((exact || (grammar.beginEnvironment && backslashNext && environmentPossible)) &&
      choice.tried(tentative(startedAlternative(grammar.beginEnvironment, blanks, env, mode, start))))
    return choice.result();
  // 10: paragraph breaks. A break starts, after inline blanks, with "\par" or
  // with a line end that the blanks did not take (one that starts a blank line).
  if ((exact || (parPossible && !at.input.atEnd() && isParagraphStart(first) &&
                 (backslashNext || (!atEnd && (next == U'\n' || next == U'\r'))))) &&
      choice.tried(tentative(scan::parseParagraph(at, env))))
    return choice.result();
  // 11: commands: the control sequence, then the command dispatch.
  if (exact || (grammar.commandDispatch && backslashNext)) {
    auto command = macros::defControlSequenceItem(at, env);
    if (!command.ok) {
      choice.tried(tentative(command));
    } else {
      auto dispatched = grammar.commandDispatch ? grammar.commandDispatch(command.next, env, mode, start, command.value)
                                                : slot(command.next, env);
      if (choice.tried(tentative(then(command, dispatched, env)))) return choice.result();
    }
  }
  // 12 to 14: a letter, a digit, any character.
  if (exact || (!atEnd && isLetter(next))) {
    if (choice.tried(tentative(then(blanks, letterToken(afterBlanks, env, start, blanks.value), env))))
      return choice.result();
  }
  if (exact || (!atEnd && isDigit(next))) {
    if (choice.tried(tentative(then(blanks, digitToken(afterBlanks, env, start, blanks.value), env))))
      return choice.result();
  }
  if (choice.tried(tentative(scan::symbolToken(at, env)))) return choice.result();
  return choice.failed();
}

Reply<const Tex*> parseDocument(const Cursor& at, Env& env) {
  const Point start = at.point();
  auto first = texExpr(at, env);
  if (!first.ok) return first;
  std::vector<const Tex*> elements{first.value};
  auto rest = manyFold(
      first.next, env, [&](const Cursor& c) { return texExpr(c, env); },
      [&](const Tex* node) { elements.push_back(node); });
  auto r = then(first, rest, env);
  const Tex* root = makeRoot(env.arena, start, r.next.point(), NodeList::copy(elements, env.arena));
  return succeed(r.next, root, true, r.error);
}

}  // namespace morvane::parser
