#include "parser/element.hpp"

#include <bit>
#include <cstddef>
#include <string_view>
#include <vector>

#include "macros/control_sequence.hpp"
#include "model/chars.hpp"
#include "model/text.hpp"
#include "parser/element_doors.hpp"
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

/// Makes `r`, read after `first`, the tentative reply of "first, then r" in
/// place: the reply is large, and the hot alternatives are not copied for it.
template <class A>
void thenTentatively(const Reply<A>& first, Reply<const Tex*>& r, Env& env) {
  if (!r.consumed) {
    r.consumed = first.consumed;
    if (first.error.hasMessages()) r.error = env.merge(first.error, r.error);
  }
  if (!r.ok) r.consumed = false;
}

void makeTentative(Reply<const Tex*>& r) {
  if (!r.ok) r.consumed = false;
}

/// The alternative `reader` after the blanks at the element start, into `r`, tentatively.
void startedAlternative(StartedReader reader, const Reply<Text>& blanks, Env& env, Mode mode, Point start,
                        Reply<const Tex*>& r) {
  r = reader ? reader(blanks.next, env, mode, start, blanks.value) : slot(blanks.next, env);
  thenTentatively(blanks, r, env);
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

const Tex** ElementItems::makeRun(const Run& run, const Tex** out, Env& env) const {
  return makePlainNodes(run.from, run.elements, run.characters, out, env);
}

NodeList plainRunList(const Input& from, std::size_t elements, std::size_t characters, Env& env) {
  if (elements == 0) return NodeList();
  const Tex** items = env.arena.array<const Tex*>(elements);
  makePlainNodes(from, elements, characters, items, env);
  return NodeList(items, static_cast<std::uint32_t>(elements));
}

namespace {

// A plain element's position is kept as the bits of a Point, the column in
// the upper half: within one text each character moves the column by one.
static_assert(sizeof(Point) == sizeof(std::uint64_t) && offsetof(Point, column) == 4 &&
              std::endian::native == std::endian::little);
constexpr std::uint64_t kColumn = std::uint64_t{1} << 32;

/// Makes at `node` the plain element at `p` (a space and a character, or a
/// character) starting at `position`; moves both past it.
const Tex* makePlainNode(TexTextNode* node, const char32_t*& p, std::uint64_t& position, Arena& arena) {
  const Point start = std::bit_cast<Point>(position);
  Text blank;
  if (*p == U' ') {
    blank = Text::single(U' ', arena);
    ++p;
    position += kColumn;
  }
  const char32_t c = *p++;
  position += kColumn;
  return ::new (node) TexTextNode{{plainKind(c)}, start, std::bit_cast<Point>(position), Text::single(c, arena), blank};
}

}  // namespace

const Tex* plainNodeAt(const Input& from, std::size_t characters, Arena& arena) {
  const TextView rest = from.segmentRest();
  if (rest.size() < characters) return nullptr;
  const char32_t* p = rest.data();
  std::uint64_t position = std::bit_cast<std::uint64_t>(from.point());
  return makePlainNode(arena.array<TexTextNode>(1), p, position, arena);
}

const Tex** makePlainNodes(const Input& from, std::size_t elements, std::size_t characters, const Tex** out, Env& env) {
  auto* node = env.arena.array<TexTextNode>(elements);
  const TextView rest = from.segmentRest();
  if (rest.size() >= characters) {
    // All in one text.
    const char32_t* p = rest.data();
    const char32_t* const end = p + characters;
    std::uint64_t position = std::bit_cast<std::uint64_t>(from.point());
    while (p != end) *out++ = makePlainNode(node++, p, position, env.arena);
    return out;
  }
  // A run over several texts is read again.
  Point start = from.point();
  plainRun(from, env, elements, [&](TexKind kind, char32_t c, bool space, const Input& end) {
    *out++ = ::new (node++) TexTextNode{
        {kind}, start, end.point(), Text::single(c, env.arena), space ? Text::single(U' ', env.arena) : Text()};
    start = end.point();
  });
  return out;
}

NodeList ElementItems::list(Env& env) const {
  if (firstRun_ == nullptr) return NodeList::copy(nodes_, env.arena);
  const Tex** items = env.arena.array<const Tex*>(elements_);
  const Tex** out = items;
  const Run* run = firstRun_;
  for (const Tex* node : nodes_.span()) {
    if (node != plainRunMarker()) {
      *out++ = node;
    } else {
      out = makeRun(*run, out, env);
      run = run->next;
    }
  }
  return NodeList(items, static_cast<std::uint32_t>(elements_));
}

#if defined(__SSE2__)
namespace {

/// Of the sixteen characters at `p`, those where plainTextSpan must look
/// closer, as bits: each that may stop a run (of kind Empty, one of `stops`,
/// one above U+00FE, and a few rare others: the controls, "|" and DEL), and
/// each space before such a character, before a space, or last. All others
/// are plain elements or a space before one.
unsigned plainBlockCloser(const char32_t* p, const PlainStops& stops) {
  const __m128i b = lowBytesOf16(p);
  const auto set = [](char32_t c) { return _mm_set1_epi8(static_cast<char>(c < 0xFF ? c : 0xFF)); };
  const auto is = [&](char32_t c) { return _mm_cmpeq_epi8(b, set(c)); };
  // Below a space; "$" or "%"; "<" or ">"; "{" to DEL (a signed comparison).
  const __m128i controls = _mm_cmpeq_epi8(_mm_min_epu8(b, set(0x1F)), b);
  const __m128i dollarPercent = _mm_cmpeq_epi8(_mm_or_si128(b, set(1)), set(U'%'));
  const __m128i angles = _mm_cmpeq_epi8(_mm_or_si128(b, set(2)), set(U'>'));
  const __m128i braces = _mm_cmpgt_epi8(b, set(U'z'));
  const __m128i others =
      _mm_or_si128(_mm_or_si128(is(U'\\'), is(U'\u00a0')), _mm_or_si128(is(U'\u00ff'), is(stops.first)));
  const __m128i closer = _mm_or_si128(_mm_or_si128(_mm_or_si128(controls, dollarPercent), _mm_or_si128(angles, braces)),
                                      _mm_or_si128(others, _mm_or_si128(is(stops.second), is(stops.third))));
  const unsigned special = static_cast<unsigned>(_mm_movemask_epi8(closer));
  const unsigned spaces = static_cast<unsigned>(_mm_movemask_epi8(is(U' ')));
  return special | (spaces & ((special | spaces) >> 1)) | (spaces & 0x8000u);
}

}  // namespace
#endif

std::size_t plainTextSpanOnward(TextView text, PlainStops stops, std::size_t i) {
  const std::size_t n = text.size();
  std::size_t elements = 0;
  while (i < n) {
#if defined(__SSE2__)
    // Up to the first character to look closer at: every one before it is
    // an element, or the space before one.
    while (n - i >= 16) {
      const unsigned closer = plainBlockCloser(text.data() + i, stops);
      i += closer == 0 ? 16 : static_cast<unsigned>(__builtin_ctz(closer));
      if (closer != 0) break;
    }
    if (i == n) break;
#endif
    if (!plainSpanStep(text, stops, i, elements)) break;
  }
  return i;
}

namespace {

/// A run of plain elements as plainRunOrElement reads it: the input after
/// it, how many elements and characters it holds.
struct RunRead {
  Input after;
  std::size_t elements = 0;
  std::size_t characters = 0;
};

// Not inlined: its locals stay off the stack of the element read after it,
// and element loops nest as deep as groups do.
[[gnu::noinline]] RunRead readRun(const Input& in, const Env& env, char32_t markerFirst) {
  RunRead run;
  run.after = plainRunText(
      in, env,
      [&](TextView text, std::size_t n) {
        run.characters += text.size();
        run.elements += n;
      },
      [markerFirst](char32_t c) { return plainRunStop(c, markerFirst); });
  return run;
}

}  // namespace

namespace {

/// The first characters of the name after the backslash at `in`, as the
/// alternatives' first texts are told apart by: the one character after it
/// when that is no name character, else up to `kLength` name characters.
/// Read off the segment's text where the name ends inside it; else character
/// by character, moving past each as the reading of the name does.
class NameStart {
 public:
  static constexpr std::size_t kLength = 10;
  explicit NameStart(const Input& backslash) {
    const TextView rest = backslash.segmentRest();
    if (rest.size() >= 2) {
      if (!isNameChar(rest[1])) {
        view_ = rest.substr(1, 1);
        return;
      }
      std::size_t i = 1;
      while (i < rest.size() && i <= kLength && isNameChar(rest[i])) ++i;
      if (i < rest.size()) {
        view_ = rest.substr(1, i - 1);
        return;
      }
    }
    std::size_t length = 0;
    Input in = backslash.next();
    if (!in.atEnd() && !isNameChar(in.peek())) {
      chars_[length++] = in.peek();
    } else {
      for (; !in.atEnd() && isNameChar(in.peek()) && length < kLength; in.advance()) chars_[length++] = in.peek();
    }
    view_ = TextView(chars_, length);
  }
  TextView view() const { return view_; }

 private:
  char32_t chars_[kLength];
  TextView view_;
};

// Not inlined, as readRun.
[[gnu::noinline]] NameKinds nameKinds(const Input& backslash) {
  // The name's first character is the one after the backslash: most begin
  // none of the texts, and their names need not be read.
  if (const TextView rest = backslash.segmentRest(); rest.size() >= 2) {
    if (!mayBeginKindText(rest[1])) return NameKinds{};
  }
  return nameKindsOf(NameStart(backslash).view());
}

/// The kind of the element a letter or a digit makes; TexEmpty for any other character.
TexKind letterOrDigit(char32_t c) {
  return isLetter(c) ? TexKind::Token : isDigit(c) ? TexKind::Digit : TexKind::Empty;
}

/// A letter or a digit after one blank other than a comment, in one text,
/// where errors are off, as `parseExpr` gives it (its last alternatives), or
/// false: no alternative before those begins with such a blank and such a
/// character, and a character that starts no blank starts no blank line.
/// Asked where the first character is a blank other than '%'.
[[gnu::noinline]] bool letterAfterBlank(const Cursor& at, Env& env, TexKind kind, Reply<const Tex*>& out) {
  if (env.errors.on() || env.depth >= env.nestingBound) return false;
  const TextView rest = at.input.segmentRest();
  const char32_t c = rest[1];
  Input next = at.input;
  next.advance();
  next.advance();
  const Tex* node = makeTextNode(env.arena, kind, at.point(), next.point(), Text::single(c, env.arena),
                                 Text::single(rest[0], env.arena));
  out = succeed(Cursor{next, at.state}, node, true, ParseError{});
  return true;
}

/// The element the fast path reads at `at`, as `parseExpr` gives it, or false.
[[gnu::noinline]] bool plainElement(const Cursor& at, Env& env, Reply<const Tex*>& out) {
  const QuickPlain q = quickPlainAt<false>(at.input, env, 0);
  // Where no element was read, the character looked at last was the first
  // unless a space came before it, and a space before a letter is read.
  if (!q.read) {
    if (q.space || !scan::startsBlank(q.c) || q.c == U'%') return false;
    const TextView rest = at.input.segmentRest();
    const TexKind kind = rest.size() > 1 ? letterOrDigit(rest[1]) : TexKind::Empty;
    return kind != TexKind::Empty && letterAfterBlank(at, env, kind, out);
  }
  const Tex* node = makeTextNode(env.arena, plainKind(q.c), at.point(), q.next.point(), Text::single(q.c, env.arena),
                                 q.space ? Text::single(U' ', env.arena) : Text());
  out = succeed(Cursor{q.next, at.state}, node, true, ParseError{});
  return true;
}

}  // namespace

DirectElement commandAheadSlowly(const Input& in) {
  Input backslash = in;
  if (backslash.peek() == U' ' || backslash.peek() == U'\n') backslash.advance();
  return beginsNoAlternative(nameKinds(backslash)) ? DirectElement::Command : DirectElement::None;
}

namespace {

/// The last alternative of a direct element whose own one failed: the
/// character with the blanks before it, as parseExpr ends.
[[gnu::noinline]] Reply<const Tex*> lastAlternative(const Cursor& at, Env& env) {
  Reply<const Tex*> r = scan::symbolToken(at, env);
  makeTentative(r);
  if (!r.ok) r.error = env.noError(at);
  return r;
}

}  // namespace

namespace {

/// The command `command` read at `at`, given to `dispatch`; where that
/// fails the last alternative.
Reply<const Tex*> dispatchedElement(const Cursor& at, Env& env, Mode mode, DispatchReader dispatch,
                                    const Reply<const Tex*>& command) {
  Reply<const Tex*> r = dispatch(command.next, env, mode, at.point(), command.value);
  thenTentatively(command, r, env);
  // One reply returned, made in the caller's place.
  if (!r.ok) r = lastAlternative(at, env);
  return r;
}

}  // namespace

[[gnu::noinline]] Reply<const Tex*> commandElement(const Cursor& at, Env& env, Mode mode) {
  NestingGuard nesting(env);
  if (const DispatchReader dispatch = env.grammar->commandDispatch) {
    const auto command = macros::dispatchedControlSequence(at, env);
    if (command.ok) return dispatchedElement(at, env, mode, dispatch, command);
  }
  return lastAlternative(at, env);
}

[[gnu::noinline]] Reply<const Tex*> commandElementRead(const Cursor& at, Env& env, Mode mode, const Tex* command,
                                                       const Input& afterName) {
  NestingGuard nesting(env);
  if (const DispatchReader dispatch = env.grammar->commandDispatch)
    return dispatchedElement(at, env, mode, dispatch,
                             succeed(Cursor{afterName, at.state}, command, true, ParseError{}));
  return lastAlternative(at, env);
}

[[gnu::noinline]] Reply<const Tex*> dollarElement(const Cursor& at, Env& env) {
  NestingGuard nesting(env);
  if (const StartedReader math = doorReader(*env.grammar, ElementDoor::Math)) {
    const Reply<Text> blanks = scan::parseBlanks(at, env);
    Reply<const Tex*> r = math(blanks.next, env, Mode::Tex, at.point(), blanks.value);
    thenTentatively(blanks, r, env);
    if (r.ok) return r;
  }
  return lastAlternative(at, env);
}

namespace {

/// Which alternatives can begin at an element's start, told from the
/// characters there and after its blanks. With errors every one is tried
/// (`exact`): its failure goes into the error. Without, an alternative that
/// cannot succeed there is passed over, since its failure would only have
/// added to an error that is never shown.
struct Openings {
  bool exact;
  bool atEnd;          // nothing after the blanks
  char32_t first;      // the character at the element start (0 at the end)
  char32_t next;       // the character after the blanks (0 at the end)
  bool backslashNext;  // a backslash after the blanks
  NameKinds name;      // which first texts the name after that backslash can begin
};

Openings openingsAt(const Cursor& at, const Cursor& afterBlanks, bool exact) {
  Openings o{};
  o.exact = exact;
  o.atEnd = afterBlanks.input.atEnd();
  o.first = at.input.atEnd() ? 0 : at.input.peek();
  o.next = o.atEnd ? 0 : afterBlanks.input.peek();
  o.backslashNext = !o.atEnd && o.next == U'\\';
  // After a backslash, the first characters of its name tell which
  // alternatives can begin there (each begins with a fixed text).
  if (!exact && o.backslashNext) o.name = nameKinds(afterBlanks.input);
  return o;
}

/// The fourteen alternatives of one element, each tried from the element
/// start in the order of the grammar: the first success is the element, and
/// the errors of the failures before it are merged. Each step runs its
/// alternatives into `r` and says whether one of them is the element.
class ElementAlternatives {
 public:
  ElementAlternatives(const Cursor& at, const Reply<Text>& blanks, Env& env, Mode mode, bool groupTried)
      : at_(at),
        blanks_(blanks),
        env_(env),
        grammar_(*env.grammar),
        mode_(mode),
        start_(at.point()),
        groupTried_(groupTried),
        open_(openingsAt(at, blanks.next, env.errors.on())),
        failures_(env.noError(at)) {}

  /// The merged error of every alternative that failed.
  const ParseError& failures() const { return failures_; }

  /// 1 to 5: the verbatim forms, after the blanks.
  bool verbatimForms(Reply<const Tex*>& r) {
    if (!open_.exact && !(open_.backslashNext && open_.name.verbatim)) return false;
    for (StartedReader reader :
         {doorReader(grammar_, ElementDoor::Verbatim), doorReader(grammar_, ElementDoor::Alltt),
          doorReader(grammar_, ElementDoor::Lstlisting), doorReader(grammar_, ElementDoor::Algorithmic),
          doorReader(grammar_, ElementDoor::Algorithm2e)}) {
      if (open_.exact || reader) {
        if (afterBlanks(reader, r)) return true;
      }
    }
    return false;
  }
  /// 6: a comment at the element start itself.
  bool comment(Reply<const Tex*>& r) {
    if (!open_.exact && open_.first != U'%') return false;
    r = scan::parseComment(at_, env_);
    makeTentative(r);
    return decided(r);
  }
  /// 7: a group argument, which reads its own blanks. Without errors a group
  /// read before every alternative stands for this one.
  bool group(Reply<const Tex*>& r) {
    if (!open_.exact && (open_.atEnd || (open_.next != U'{' && open_.next != U'<' && open_.next != U'>'))) return false;
    if (open_.exact)
      r = parseGroupArg(at_, env_, mode_);
    else if (!groupTried_)
      r = groupArgAfterBlanks(at_, blanks_, env_, mode_);
    return decided(r);
  }
  /// 8: a formula; never started inside a formula.
  bool formula(Reply<const Tex*>& r) {
    if (mode_ == Mode::Math) {
      if (open_.exact) {
        r = scan::emptyFailure<const Tex*>(at_, env_);
        failed(r);
      }
      return false;
    }
    if (!open_.exact && !(doorReader(grammar_, ElementDoor::Math) && (open_.next == U'$' || open_.name.math)))
      return false;
    return afterBlanks(doorReader(grammar_, ElementDoor::Math), r);
  }
  /// 9: environments.
  bool environment(Reply<const Tex*>& r) {
    if (!open_.exact && !(doorReader(grammar_, ElementDoor::Environment) && open_.backslashNext && open_.name.begin))
      return false;
    return afterBlanks(doorReader(grammar_, ElementDoor::Environment), r);
  }
  /// 10: paragraph breaks. A break starts, after inline blanks, with "\par" or
  /// with a line end that the blanks did not take (one that starts a blank line).
  bool paragraph(Reply<const Tex*>& r) {
    if (!open_.exact) {
      const bool parPossible = !open_.backslashNext || open_.name.par;
      if (!parPossible || at_.input.atEnd() || !isParagraphStart(open_.first)) return false;
      if (!open_.backslashNext && (open_.atEnd || (open_.next != U'\n' && open_.next != U'\r'))) return false;
    }
    r = scan::parseParagraph(at_, env_);
    makeTentative(r);
    return decided(r);
  }
  /// 11: commands: the control sequence, then the command dispatch.
  bool command(Reply<const Tex*>& r) {
    if (!open_.exact && !(grammar_.commandDispatch && open_.backslashNext)) return false;
    auto name = macros::dispatchedControlSequence(at_, env_);
    if (!name.ok) {
      r = name;
      makeTentative(r);
      failed(r);
      return false;
    }
    r = grammar_.commandDispatch ? grammar_.commandDispatch(name.next, env_, mode_, start_, name.value)
                                 : slot(name.next, env_);
    thenTentatively(name, r, env_);
    return decided(r);
  }
  /// 12 to 14: a letter, a digit, any character.
  bool characters(Reply<const Tex*>& r) {
    if (open_.exact || (!open_.atEnd && isLetter(open_.next))) {
      r = letterToken(blanks_.next, env_, start_, blanks_.value);
      thenTentatively(blanks_, r, env_);
      if (decided(r)) return true;
    }
    if (open_.exact || (!open_.atEnd && isDigit(open_.next))) {
      r = digitToken(blanks_.next, env_, start_, blanks_.value);
      thenTentatively(blanks_, r, env_);
      if (decided(r)) return true;
    }
    r = scan::symbolToken(at_, env_);
    makeTentative(r);
    return decided(r);
  }

 private:
  /// Whether `r` is the element; when it is not, its error is merged.
  bool decided(const Reply<const Tex*>& r) {
    if (r.ok) return true;
    failed(r);
    return false;
  }
  void failed(const Reply<const Tex*>& r) { failures_ = env_.merge(failures_, r.error); }
  /// An alternative that reads after the element's blanks.
  bool afterBlanks(StartedReader reader, Reply<const Tex*>& r) {
    startedAlternative(reader, blanks_, env_, mode_, start_, r);
    return decided(r);
  }

  const Cursor& at_;
  const Reply<Text>& blanks_;
  Env& env_;
  const Grammar& grammar_;
  const Mode mode_;
  const Point start_;
  const bool groupTried_;
  const Openings open_;
  ParseError failures_;
};

}  // namespace

Reply<const Tex*> parseExpr(const Cursor& at, Env& env, Mode mode) {
  Reply<const Tex*> r;
  // The fast path's element: no alternative before the last three can read it.
  if (plainElement(at, env, r)) return r;
  NestingGuard nesting(env);
  // The blanks at the element start are the same text for every alternative
  // that reads them, so they are read once.
  const Reply<Text> blanks = scan::parseBlanks(at, env);
  // Without errors, a brace after the blanks (and no comment at the start)
  // is tried by no alternative before the group's: a group read is the
  // element, and the one that fails stands for that alternative below.
  const bool groupFirst =
      !env.errors.on() && !blanks.next.input.atEnd() && blanks.next.input.peek() == U'{' && at.input.peek() != U'%';
  if (groupFirst) {
    r = groupArgAfterBlanks(at, blanks, env, mode);
    if (r.ok) return r;
  }
  // Likewise a letter or a digit after the blanks (and no comment at the
  // start) begins no alternative before the letter's and the digit's.
  if (!env.errors.on() && !blanks.next.input.atEnd() && at.input.peek() != U'%') {
    const char32_t next = blanks.next.input.peek();
    if (isLetter(next) || isDigit(next)) {
      r = isLetter(next) ? letterToken(blanks.next, env, at.point(), blanks.value)
                         : digitToken(blanks.next, env, at.point(), blanks.value);
      thenTentatively(blanks, r, env);
      return r;
    }
    // A line end after the blanks is one that starts a blank line: no
    // alternative before the paragraph break's begins there.
    if (next == U'\n' || next == U'\r') {
      r = scan::parseParagraph(at, env);
      makeTentative(r);
      if (r.ok) return r;
    }
  }
  ElementAlternatives alternatives(at, blanks, env, mode, groupFirst);
  if (alternatives.verbatimForms(r) || alternatives.comment(r) || alternatives.group(r) || alternatives.formula(r) ||
      alternatives.environment(r) || alternatives.paragraph(r) || alternatives.command(r) || alternatives.characters(r))
    return r;
  // Every way returns `r`, made in the caller's place.
  r = fail<const Tex*>(alternatives.failures(), false);
  return r;
}

Reply<const Tex*> plainRunOrElement(const Cursor& at, Env& env, Mode mode, char32_t markerFirst, ElementItems& items) {
  if (!env.errors.on() && env.depth < env.nestingBound && !at.input.atEnd()) {
    // Most items that are no run begin with a character no run begins with
    // (a space may begin one): told here without the run's reading.
    if (const DirectElement kind = directElementAt(at.input, mode); kind != DirectElement::None)
      return directElement(kind, at, env, mode);
    const char32_t c = at.input.peek();
    if (c != U' ' && (plainKind(c) == TexKind::Empty || plainRunStop(c, markerFirst))) return parseExpr(at, env, mode);
    const RunRead run = readRun(at.input, env, markerFirst);
    if (run.elements > 0) {
      items.pushRun(at.input, run.after, run.elements, run.characters, env.arena);
      return succeed(Cursor{run.after, at.state}, plainRunMarker(), true, ParseError{});
    }
  }
  return tryExpr(at, env, mode);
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
