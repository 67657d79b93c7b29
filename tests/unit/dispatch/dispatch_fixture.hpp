// A grammar for dispatch tests: the element parser with the command dispatch,
// whose register, glue and macro readers are small stand-ins, so that what
// the dispatch does with a value or an expansion shows without the real ones.
//
// Stand-in values: blanks, an optional "=", then digits with an optional
// "pt", bare or in braces. Stand-in glue: blanks, digits and "fil". Stand-in
// macros: a TexNewCommand whose body is one TexToken; its text is the
// expansion, with "#1" replaced by the one braced argument of a macro that
// takes one (read as raw text up to "}").
#pragma once

#include <string>

#include "dispatch/command_dispatch.hpp"
#include "parse_case.hpp"
#include "parser/element.hpp"
#include "parser/groups.hpp"
#include "scan/blanks.hpp"

namespace morvane::dispatch::test {

using morvane::test::parseBoth;
using morvane::test::Parsed;

/// The value mode the stand-in value reader was last called with.
inline registers::ValueMode lastValueMode = registers::ValueMode::Empty;

inline Reply<Text> standInFailure(const Cursor& at, Env& env, const Cursor& start, const char* what) {
  return fail<Text>(env.errors.message(at.point(), MessageKind::Expecting, what), !at.input.sameAs(start.input));
}

inline bool nextIs(const Cursor& at, char32_t c) { return !at.input.atEnd() && at.input.peek() == c; }

/// Digits at `at`, appended to `out`.
inline Cursor readDigits(Cursor at, std::u32string& out) {
  while (!at.input.atEnd() && isDigit(at.input.peek())) {
    out.push_back(at.input.peek());
    at.input.advance();
  }
  return at;
}

inline Reply<Text> standInValue(const Cursor& at, Env& env, registers::ValueMode mode, registers::KeywordEnds) {
  lastValueMode = mode;
  Cursor cur = scan::parseBlanks(at, env).next;
  if (nextIs(cur, U'=')) cur.input.advance();
  const bool braced = nextIs(cur, U'{');
  if (braced) cur.input.advance();
  std::u32string text;
  const Cursor digitsStart = cur;
  cur = readDigits(cur, text);
  if (cur.input.sameAs(digitsStart.input)) return standInFailure(cur, env, at, "value");
  if (cur.input.segmentRest().starts_with(U"pt")) {
    text += U"pt";
    cur.input.advance();
    cur.input.advance();
  }
  if (braced) {
    if (!nextIs(cur, U'}')) return standInFailure(cur, env, at, "}");
    cur.input.advance();
  }
  return succeed(cur, Text::copy(text, env.arena), true, env.noError(cur));
}

inline Reply<Text> standInGlue(const Cursor& at, Env& env, registers::ValueMode, registers::KeywordEnds) {
  Cursor cur = scan::parseBlanks(at, env).next;
  std::u32string text;
  const Cursor digitsStart = cur;
  cur = readDigits(cur, text);
  if (cur.input.sameAs(digitsStart.input) || !cur.input.segmentRest().starts_with(U"fil"))
    return standInFailure(cur, env, at, "glue");
  for (int i = 0; i < 3; ++i) cur.input.advance();
  text += U"fil";
  return succeed(cur, Text::copy(text, env.arena), true, env.noError(cur));
}

inline Reply<macros::Expansion> standInExpansion(const Cursor& afterName, Env& env, Mode, const Tex* meaning) {
  const auto& macro = meaning->as<TexNewCommand>();
  std::u32string body(macro.macroBody[0]->as<TexTextNode>().texText.view());
  Cursor cur = afterName;
  if (macro.argumentCount == 1) {
    if (!nextIs(cur, U'{'))
      return fail<macros::Expansion>(env.errors.message(cur.point(), MessageKind::Expecting, "argument"), false);
    cur.input.advance();
    std::u32string argument;
    while (!cur.input.atEnd() && cur.input.peek() != U'}') {
      argument.push_back(cur.input.peek());
      cur.input.advance();
    }
    if (cur.input.atEnd())
      return fail<macros::Expansion>(env.errors.message(cur.point(), MessageKind::Expecting, "}"), true);
    cur.input.advance();
    if (const auto at = body.find(U"#1"); at != std::u32string::npos) body.replace(at, 2, argument);
  }
  auto* piece = env.arena.make<InputPiece>(InputPiece{Text::copy(body, env.arena).view()});
  return succeed(cur, macros::Expansion{{piece, 1}}, !cur.input.sameAs(afterName.input), env.noError(cur));
}

inline constexpr DispatchServices kStandIns{&standInValue, &standInGlue, &standInExpansion};

inline Reply<const Tex*> standInDispatch(const Cursor& afterName, Env& env, Mode mode, Point start,
                                         const Tex* command) {
  return commandDispatchWith(afterName, env, mode, start, command, kStandIns);
}

inline Grammar grammarWith(DispatchReader dispatch) {
  Grammar g;
  g.parseExpr = &parser::parseExpr;
  g.parseGroupArg = &parser::parseGroupArg;
  g.commandDispatch = dispatch;
  return g;
}
/// The element parser with the dispatch on the stand-ins.
inline const Grammar& dispatchGrammar() {
  static const Grammar grammar = grammarWith(&standInDispatch);
  return grammar;
}
/// The element parser with the dispatch on the real readers.
inline const Grammar& realGrammar() {
  static const Grammar grammar = grammarWith(&commandDispatch);
  return grammar;
}

/// The state with the stand-in macros: \x gives "y", \e gives nothing,
/// \one{a} gives "(a)", \r gives "\r" again.
inline Cursor withMacros(const Cursor& at, Env& env) {
  auto macro = [&](std::u32string_view name, std::int64_t count, std::u32string_view body) {
    const Tex* command = makeCommand(env.arena, {}, {}, Text::copy(name, env.arena), NodeList(), Text());
    const Tex* text = texToken(env.arena, {}, {}, Text::copy(body, env.arena), Text());
    return makeNewCommand(env.arena, {}, {}, command, count, {}, NodeList::copy({&text, 1}, env.arena), Text());
  };
  TexState state = at.state;
  state = state.withMacro(Text::copy(U"\\x", env.arena), macro(U"\\x", 0, U"y"), env.arena);
  state = state.withMacro(Text::copy(U"\\e", env.arena), macro(U"\\e", 0, U""), env.arena);
  state = state.withMacro(Text::copy(U"\\one", env.arena), macro(U"\\one", 1, U"(#1)"), env.arena);
  state = state.withMacro(Text::copy(U"\\r", env.arena), macro(U"\\r", 0, U"\\r"), env.arena);
  return Cursor{at.input, state};
}

/// The elements of `input` read one after another in `mode`, in both error modes.
inline Parsed elements(std::string_view input, Mode mode, const Grammar& grammar = dispatchGrammar()) {
  return parseBoth(input, [mode, &grammar](const Cursor& at, Env& env) {
    env.grammar = &grammar;
    Cursor start = withMacros(at, env);
    std::vector<const Tex*> nodes;
    auto r = manyFold(
        start, env, [&](const Cursor& c) { return parser::parseExpr(c, env, mode); },
        [&](const Tex* node) { nodes.push_back(node); });
    const Tex* root = makeRoot(env.arena, start.point(), r.next.point(), NodeList::copy(nodes, env.arena));
    return succeed(r.next, root, r.consumed, r.error);
  });
}

}  // namespace morvane::dispatch::test

namespace morvane::dispatch::test {

/// One element of `input` in `mode`, in both error modes.
inline Parsed oneElement(std::string_view input, Mode mode) {
  return parseBoth(input, [mode](const Cursor& at, Env& env) {
    env.grammar = &dispatchGrammar();
    return parser::parseExpr(withMacros(at, env), env, mode);
  });
}

}  // namespace morvane::dispatch::test
