// User macros for the value-reader tests: \def meanings whose body is one text,
// put into the parser state by hand, and a stand-in for macro expansion that
// yields that text (a meaning with parameters cannot be read: its expansion
// reads one character and fails).
#pragma once

#include <initializer_list>
#include <string>

#include "macros/expand_macro.hpp"
#include "macros/tex_as_txt.hpp"
#include "value_cases.hpp"

namespace morvane::registers {

struct TestMacro {
  std::u32string_view name;  // with its backslash
  std::u32string_view body;
  bool takesArgument = false;
};

/// The macros every expansion test knows.
inline constexpr TestMacro kTestMacros[] = {{U"\\two", U"2"},
                                            {U"\\a", U"\\b"},
                                            {U"\\b", U"7"},
                                            {U"\\e", U""},
                                            {U"\\w", U"3pt"},
                                            {U"\\minus", U"-"},
                                            {U"\\spaced", U" \\tolerance"},
                                            {U"\\needs", U"", true},
                                            {U"\\c", U"\\needs"},
                                            {U"\\recur", U"\\recur"},
                                            {U"\\eq", U"=3pt"},
                                            {U"\\widthmacro", U"\\textwidth"},
                                            {U"\\dimenthree", U"\\dimen3"},
                                            {U"\\plustwo", U"plus 2pt"}};

inline TexState withMacros(const TexState& state, Arena& arena) {
  TexState s = state;
  for (const TestMacro& m : kTestMacros) {
    const Text name = Text::copy(m.name, arena);
    const Tex* command = makeCommand(arena, kEmptyPoint, kEmptyPoint, name, NodeList(), Text());
    const Tex* body[] = {makeEmpty(arena, Text::copy(m.body, arena))};
    const Tex* parameter[] = {makeDefArgExp(arena, kEmptyPoint, kEmptyPoint, 1)};
    const NodeList parameters = m.takesArgument ? NodeList::copy(parameter, arena) : NodeList();
    s = s.withMacro(name,
                    makeDef(arena, kEmptyPoint, kEmptyPoint, command, parameters, NodeList::copy(body, arena), Text()),
                    arena);
  }
  return withRegister(s, arena, U"\\mylen", U"dimen");
}

/// Stand-in for macros::expandMacro over the meanings of withMacros.
inline Reply<macros::Expansion> bodyExpansion(const Cursor& afterName, Env& env, Mode, const Tex* meaning) {
  const auto& def = meaning->as<TexDef>();
  if (!def.parameterText.empty()) {
    if (afterName.input.atEnd()) return fail<macros::Expansion>(env.noError(afterName), false);
    const Cursor next{afterName.input.next(), afterName.state};
    return fail<macros::Expansion>(env.noError(next), true);
  }
  const Text body = Text::copy(macros::texListAsTxt(def.macroBody.span()), env.arena);
  auto* piece = env.arena.make<InputPiece>(InputPiece{body.view()});
  return succeed(afterName, macros::Expansion{{piece, 1}}, false, env.noError(afterName));
}

/// Runs `read` on a cursor whose state knows the test macros.
template <class F>
auto withTestMacros(F read) {
  return [read](const Cursor& at, Env& env) { return read(Cursor{at.input, withMacros(at.state, env.arena)}, env); };
}

}  // namespace morvane::registers
