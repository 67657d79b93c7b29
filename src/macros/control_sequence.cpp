#include "macros/control_sequence.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "macros/control_word.hpp"
#include "macros/expand_macro.hpp"
#include "model/chars.hpp"
#include "model/command_names.hpp"
#include "model/name_index.hpp"
#include "scan/blanks.hpp"
#include "scan/char_readers.hpp"
#include "scan/csname.hpp"

namespace morvane::macros {

// View literals: their length is known when compiling, where a char32_t
// literal made a view at run time is measured character by character.
using namespace std::string_view_literals;

namespace {

/// "LET" written over and over, for the prefixes of the \let marker names
/// that a marker's call puts in front of the input (see markerCallInput): they
/// are put back as a view of a run, not written out, and a name read on into
/// a run is told at once. A run lives as long as the thread, whose
/// conversion's texts point into it; a longer one is added when needed, the
/// older ones stay.
class LetRuns {
 public:
  /// "LET" `prefixes` times, from the start of a run.
  TextView run(std::size_t prefixes) {
    const std::size_t size = 3 * prefixes;
    if (runs_.empty() || runs_.back().size < size) {
      const std::size_t room = std::max(size, runs_.empty() ? std::size_t{192} : 2 * runs_.back().size);
      Run made{std::make_unique<char32_t[]>(room), room};
      for (std::size_t i = 0; i < room; ++i) made.chars[i] = U"LET"[i % 3];
      runs_.push_back(std::move(made));
    }
    return TextView(runs_.back().chars.get(), size);
  }
  /// Whether `text` is what run() gave: "LET" repeated, from a run's start.
  bool holds(TextView text) const {
    for (const Run& r : runs_)
      if (text.data() == r.chars.get()) return text.size() <= r.size && text.size() % 3 == 0;
    return false;
  }

 private:
  struct Run {
    std::unique_ptr<char32_t[]> chars;
    std::size_t size;
  };
  std::vector<Run> runs_;
};

thread_local LetRuns letRuns;

/// The command node named `full` (a backslash and its name) without
/// arguments: named by the record of the name, else (the table of names
/// being full) by a copy of it. `textGoesOn` tells whether the text the name
/// was read from goes on after it. Every control sequence read comes here:
/// the lookup of its name is made inline, though the table is asked elsewhere too.
[[gnu::flatten]] const Tex* commandNode(Env& env, Point start, Point stop, TextView full, Text blank, bool textGoesOn) {
  if (const CommandName* name = env.commandNames.find(full, hashName(full)))
    return makeReadCommand(env.arena, start, stop, *name, blank, textGoesOn);
  return makeReadCommand(env.arena, start, stop, Text::copy(full, env.arena), blank, textGoesOn);
}

/// Whether the text of the name that begins at `name` goes on at `after`.
bool sameTextGoesOn(const Input& name, const Input& after) {
  return !after.atEnd() && after.segment() == name.segment() &&
         !(after.note() && after.note()->endsTextBefore(after.segmentRest().data()));
}

/// The name after the backslash: one or more name characters, or else any one character.
Reply<Text> controlName(const Cursor& at, Env& env) {
  std::u32string name;
  auto word = manyFold(
      at, env, [&](const Cursor& c) { return controlWordName(c, env); }, [&](char32_t c) { name.push_back(c); });
  if (word.consumed) return succeed(word.next, Text::copy(name, env.arena), true, word.error);
  auto one = orElse(failAs<char32_t>(word), env, [&] { return scan::anyCharacter(at, env); });
  if (!one.ok) return failAs<Text>(one);
  return succeed(one.next, Text::single(one.value, env.arena), true, one.error);
}

/// Blanks, a backslash and a name, as a TexCommand.
Reply<const Tex*> plainControlSequence(const Cursor& at, Env& env) {
  const Point start = at.point();
  auto blanks = scan::parseBlanks(at, env);
  auto backslash = then(blanks, scan::backslashChar(blanks.next, env), env);
  if (!backslash.ok) return failAs<const Tex*>(backslash);
  auto name = then(backslash, controlName(backslash.next, env), env);
  if (!name.ok) return failAs<const Tex*>(name);
  std::u32string full = U"\\";
  full.append(name.value.view());
  const Tex* node = commandNode(env, start, name.next.point(), full, blanks.value,
                                sameTextGoesOn(blanks.next.input, name.next.input));
  return succeed(name.next, node, true, name.error);
}

/// Whether the control sequence `full` (a backslash and its name) may begin the
/// constructed form: "\\csname" that no letter follows ("\\csname@x" too).
[[gnu::always_inline]] inline bool startsCsname(TextView full) {
  return full.size() >= 7 && full[1] == U'c' && full.starts_with(U"\\csname"sv) &&
         (full.size() == 7 || !isLetter(full[7]));
}

/// The command whose name is a backslash, the "LET" run `run` that `in`
/// stands at, and the name characters after it, read from `in` on: with the
/// prefixes counted, not written out (TexCommand::letPrefixes).
Reply<const Tex*> nameAfterRun(const Cursor& at, Env& env, Input in, TextView run, Text blank) {
  in.advanceInLine(static_cast<std::uint32_t>(run.size()));
  std::u32string rest = U"\\";
  for (; !in.atEnd() && isNameChar(in.peek()); in.advance()) rest.push_back(in.peek());
  // The characters after the run may begin with the prefix too: the count
  // takes them, so that the name has one form.
  const std::size_t written = letPrefixesOf(rest);
  const std::uint64_t prefixes = run.size() / 3 + written;
  const Point stop = in.point();
  const Cursor next{in, at.state};
  if (prefixes > kMaxLetPrefixes) {
    std::u32string full = U"\\";
    for (std::uint64_t i = 0; i < prefixes; ++i) full += U"LET";
    full += TextView(rest).substr(1 + 3 * written);
    return succeed(next, commandNode(env, at.point(), stop, full, blank, false), true, ParseError{});
  }
  rest.erase(1, 3 * written);
  return succeed(next,
                 makeLetPrefixedCommand(env.arena, at.point(), stop, static_cast<std::uint32_t>(prefixes),
                                        Text::copy(rest, env.arena), blank),
                 true, ParseError{});
}

/// readControlSequence without errors where the name is read character by
/// character from the backslash at `in` (it may go on past the text that
/// holds the backslash), with `blank` read before it: into `r`, with true;
/// false for the "\csname" form, which is read the exact way. With
/// `markerRuns`, a name that goes on into a "LET" run is read as nameAfterRun.
bool nameReadOn(const Cursor& at, Env& env, Input in, Text blank, bool markerRuns, bool& constructed,
                Reply<const Tex*>& r) {
  const Point start = at.point();
  const Input backslashAt = in;
  in.advance();
  if (in.atEnd()) {
    constructed = false;
    r = fail<const Tex*>({}, true);
    return true;
  }
  if (markerRuns && env.letRunsPut && !env.letPrefixedMeaning) {
    if (const TextView run = in.segmentRest(); letRuns.holds(run)) {
      constructed = false;
      r = nameAfterRun(at, env, in, run, blank);
      return true;
    }
  }
  // The name: one or more name characters, or else one character. A
  // fixed buffer holds most names; longer ones go to a string.
  char32_t buffer[32];
  std::u32string longName;
  std::size_t length = 0;
  auto push = [&](char32_t c) {
    if (length < std::size(buffer)) {
      buffer[length] = c;
    } else {
      if (longName.empty()) longName.assign(buffer, length);
      longName.push_back(c);
    }
    ++length;
  };
  push(U'\\');
  if (isNameChar(in.peek())) {
    for (; !in.atEnd() && isNameChar(in.peek()); in.advance()) push(in.peek());
  } else {
    push(in.peek());
    in.advance();
  }
  const TextView full = length <= std::size(buffer) ? TextView(buffer, length) : TextView(longName);
  if (!startsCsname(full)) {
    constructed = false;
    const Tex* node = commandNode(env, start, in.point(), full, blank, sameTextGoesOn(backslashAt, in));
    r = succeed(Cursor{in, at.state}, node, true, ParseError{});
    return true;
  }
  return false;
}

/// controlSequenceInText where `rest` is the text at `in`, a backslash (or
/// the input goes on in another text): inlined where a control sequence is read.
[[gnu::always_inline]] inline const Tex* nameInText(Input& in, TextView rest, Env& env, Point start, Text blank) {
  // Mostly the name ends inside the text that holds the backslash: it is
  // then looked up in that text, the backslash with it.
  std::size_t end = 1;
  while (end < rest.size() && isNameChar(rest[end])) ++end;
  if (end == 1 && rest.size() > 1) ++end;  // one character that is no name character
  const bool textGoesOn = end < rest.size();
  if (!textGoesOn && !(end == 2 && rest.size() == 2 && !isNameChar(rest[1]))) return nullptr;
  const TextView full(rest.data(), end);
  if (startsCsname(full)) return nullptr;
  if (end == 2) {
    in.advance();
    in.advance();  // any character, a line end or a tab too
  } else {
    in.advanceInLine(static_cast<std::uint32_t>(end));  // a backslash and letters
  }
  return commandNode(env, start, in.point(), full, blank,
                     textGoesOn && !(in.note() && in.note()->endsTextBefore(rest.data() + end)));
}

/// One control sequence, the "\csname" form first; never expands. `constructed`
/// tells the "\csname" form, which is never looked up. `markerRuns`: see
/// nameReadOn.
Reply<const Tex*> readControlSequence(const Cursor& at, Env& env, bool& constructed, bool markerRuns) {
  if (!env.errors.on()) {
    // Without errors to record, a control sequence that is not the "\csname"
    // form is read by scanning its name directly.
    const Point start = at.point();
    // Mostly the backslash comes first, or after one space or line feed in
    // the same text: the blanks are then told at once.
    Input in = at.input;
    Text blank;
    TextView rest = in.segmentRest();
    if (rest.empty() || rest[0] != U'\\') {
      if (rest.size() > 1 && (rest[0] == U' ' || rest[0] == U'\n') && rest[1] == U'\\') {
        // As the blank reader reads one space or line feed before a
        // character that starts no blank.
        in.advance();
        blank = Text::single(rest[0], env.arena);
      } else {
        const auto blanks = scan::parseBlanks(at, env);
        in = blanks.next.input;
        blank = blanks.value;
        if (in.atEnd() || in.peek() != U'\\') {
          constructed = false;
          return fail<const Tex*>({}, blanks.consumed);
        }
      }
      rest = in.segmentRest();
    }
    if (const Tex* node = nameInText(in, rest, env, start, blank)) {
      constructed = false;
      return succeed(Cursor{in, at.state}, node, true, ParseError{});
    }
    Reply<const Tex*> r;
    if (nameReadOn(at, env, in, blank, markerRuns, constructed, r)) return r;
  }
  auto csname = tentative(scan::parseControlSequence(at, env));
  constructed = csname.ok;
  if (csname.ok) return csname;
  return orElse(csname, env, [&] { return plainControlSequence(at, env); });
}

/// readControlSequence, remembering the last control sequence read: it does
/// not depend on the state, only on the input. A command with "LET" prefixes
/// read with `markerRuns` is not remembered: it is for the dispatch alone.
/// Inlined where it is called: every command read comes here.
[[gnu::always_inline]] inline Reply<const Tex*> readRemembered(const Cursor& at, Env& env, bool& constructed,
                                                               bool markerRuns = false) {
  if (env.errors.on()) return readControlSequence(at, env, constructed, false);
  ControlSequenceCache& cache = env.lastControlSequence;
  if (cache.segment == at.input.segmentId() && cache.offset == at.input.offset() && cache.segment &&
      env.memoryLives(cache.element)) {
    constructed = cache.constructed;
    Reply<const Tex*> r = cache.reply;
    r.next.state = at.state;
    return r;
  }
  auto r = readControlSequence(at, env, constructed, markerRuns);
  if (markerRuns && r.ok && !constructed && r.value->as<TexCommand>().letPrefixes != 0) return r;
  // Field by field, not a whole record built and copied: this runs for
  // every control sequence read. No meaning is known yet for the new one.
  cache.segment = at.input.segmentId();
  cache.offset = at.input.offset();
  cache.reply = r;
  cache.constructed = constructed;
  cache.element = env.memoryElement();
  cache.macros = 0;
  cache.meaning = nullptr;
  return r;
}

/// The command of `meaning` when it is a \let marker whose expansion is its
/// written-out name alone (no blank, no arguments) and no name with the
/// prefix has a meaning, without errors recorded; else nullptr.
const TexCommand* plainMarker(const Env& env, const Tex* meaning) {
  if (env.errors.on() || env.letPrefixedMeaning || meaning->kind != TexKind::Def) return nullptr;
  const auto& def = meaning->as<TexDef>();
  if (!def.parameterText.empty() || def.macroBody.size() != 1 || def.macroBody[0]->kind != TexKind::Command)
    return nullptr;
  const auto& marker = def.macroBody[0]->as<TexCommand>();
  if (marker.letPrefixes == 0 || !marker.commandArguments.empty() || !marker.blankBefore.empty()) return nullptr;
  return &marker;
}

/// The item that reading the expansion of `meaning`, the meaning of the
/// command `item` read, gives when `meaning` is a \let marker: the marker's
/// command, whose name is not written out (see TexCommand::letPrefixes).
/// Put back and read again, that name would be read whole as one command
/// without a meaning, at the place after the call and at the column its
/// length leads to. Nothing where that reading could go another way: errors
/// are recorded, the call or the marker's command has blanks, a name
/// character follows the call (the name would run on, or "{}" come between),
/// the input ends there, or a name with the prefix was ever given a meaning.
std::optional<Reply<const Tex*>> markerItem(const Reply<const Tex*>& item, Env& env, const Tex* meaning) {
  const TexCommand* plain = plainMarker(env, meaning);
  if (plain == nullptr) return std::nullopt;
  const TexCommand& marker = *plain;
  const Input& after = item.next.input;
  if (!item.value->as<TexCommand>().blankBefore.empty() || after.atEnd() || isNameChar(after.peek()))
    return std::nullopt;
  // The rewrite counts as one prefix and the name: the characters of the
  // other prefixes were put back when the marker they come from was read.
  env.rewrites.count(after.documentAnchor(), marker.commandName.size() + 3);
  const Point start = after.point();
  const auto length = static_cast<std::uint32_t>(writtenNameLength(marker));
  const Point stop{start.line, start.column + length};
  const Tex* node = makeLetPrefixedCommand(env.arena, start, stop, marker.letPrefixes, marker.commandName, Text());
  Input next = after;
  next.skip(0, stop);  // the same remaining input, at the position after the name
  return succeed(Cursor{next, item.next.state}, node, true, ParseError{});
}

/// controlSequenceItem, following \let markers when `followMarkers`.
Reply<const Tex*> itemExpanding(const Cursor& at, Env& env, Mode mode, bool followMarkers) {
  // A call of a user macro is replaced by its expansion and the item is read
  // again, in a loop: the rewrite bound of Env::rewrite ends an expansion that
  // leads back to itself. When the expansion cannot be read, or the item read
  // from it fails, the item is the plain command of the last call expanded.
  if (mode == Mode::Def) {
    bool constructed = false;
    return readRemembered(at, env, constructed);
  }
  Reply<const Tex*> lastCall;
  bool expanded = false;
  Cursor cur = at;
  for (;;) {
    bool constructed = false;
    auto item = readRemembered(cur, env, constructed);
    if (!item.ok) {
      if (!expanded) return item;
      lastCall.error = env.merge(lastCall.error, item.error);
      return lastCall;
    }
    if (constructed) return item;
    const auto& command = item.value->as<TexCommand>();
    const Tex* meaning = env.meaningOf(item.next.state, item.value);
    if (!isMacroMeaning(meaning)) return item;
    if (followMarkers)
      if (auto marker = markerItem(item, env, meaning)) return *marker;
    auto expansion = expandMacro(item.next, env, Mode::Def, meaning);
    if (!expansion.ok) {
      item.error = env.merge(item.error, expansion.error);
      return item;
    }
    lastCall = item;
    expanded = true;
    cur = insertExpansion(expansion.next, env, command.blankBefore, expansion.value);
  }
}

}  // namespace

const Tex* controlSequenceInText(Input& in, Env& env, Point start, Text blank) {
  const TextView rest = in.segmentRest();
  if (rest.empty() || rest[0] != U'\\') return nullptr;
  return nameInText(in, rest, env, start, blank);
}

Reply<const Tex*> controlSequenceItem(const Cursor& at, Env& env, Mode mode) {
  return itemExpanding(at, env, mode, false);
}

Reply<const Tex*> letSourceItem(const Cursor& at, Env& env, Mode mode) { return itemExpanding(at, env, mode, true); }

Reply<const Tex*> dispatchedControlSequence(const Cursor& at, Env& env) {
  bool constructed = false;
  return readRemembered(at, env, constructed, true);
}

std::optional<Cursor> markerCallInput(const Cursor& afterName, Env& env, Text blank, const Tex* meaning) {
  const TexCommand* marker = plainMarker(env, meaning);
  const Input& after = afterName.input;
  // A name character after the call would run on into the name: left to the
  // written-out form, as a letter there, before which "{}" would come.
  if (marker == nullptr || (!after.atEnd() && isNameChar(after.peek()))) return std::nullopt;
  // Counted as the written-out name would be.
  env.rewrites.count(after.documentAnchor(), blank.size() + writtenNameLength(*marker));
  // From the bottom up: the name without its backslash, the run (a text of
  // its own each time: not looked up by its characters, which would be
  // hashed one by one), the backslash, the blank. No piece ends with a
  // control word, so no "{}" comes between them.
  Input in = after.pushFront(marker->commandName.view().substr(1), false, env.arena, &env.segments);
  in = in.pushFront(letRuns.run(marker->letPrefixes), false, env.arena, nullptr);
  env.letRunsPut = true;
  in = in.pushFront(U"\\"sv, false, env.arena, &env.segments);
  in = in.pushFront(blank.view(), false, env.arena, &env.segments);
  return Cursor{in, afterName.state};
}

}  // namespace morvane::macros
