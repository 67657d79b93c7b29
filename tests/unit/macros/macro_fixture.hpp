// Test helpers for the macro readers: meanings defined from short source
// texts (bodies are read with the definition-text reader, \def parameter texts
// from a compact notation), the texts of argument lists and expansions, and a
// runner that reads a text put in front of the input until a fatal stop.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "harness.hpp"
#include "macros/expand_macro.hpp"
#include "macros/group_contents.hpp"
#include "macros/tex_as_txt.hpp"

namespace morvane::test {

/// The items of a definition body written as `source` (its braces left out).
inline NodeList bodyOf(Env& env, std::string_view source) {
  const std::u32string text = chars(source);
  Cursor c{Input::document(text, env.arena), initialState()};
  std::vector<const Tex*> items;
  while (!c.input.atEnd()) {
    auto r = macros::defGroupContents(c, env);
    if (!r.ok) break;
    items.push_back(r.value);
    c = r.next;
  }
  return NodeList::copy(items, env.arena);
}

/// A parameter text in a compact notation: "#n" a parameter, "#{" the marker,
/// "<ab>" one delimiter node "ab", any other character one delimiter node.
inline NodeList parametersOf(Env& env, std::string_view notation) {
  std::vector<const Tex*> nodes;
  const Point p{1, 1};
  for (std::size_t i = 0; i < notation.size(); ++i) {
    const char c = notation[i];
    if (c == '#' && i + 1 < notation.size()) {
      const char n = notation[++i];
      nodes.push_back(makeDefArgExp(env.arena, p, p, n == '{' ? 0 : n - '0'));
    } else if (c == '<') {
      const std::size_t close = notation.find('>', i);
      nodes.push_back(makeDefArg(env.arena, p, p, Text::copy(chars(notation.substr(i + 1, close - i - 1)), env.arena)));
      i = close;
    } else {
      nodes.push_back(makeDefArg(env.arena, p, p, Text::single(static_cast<unsigned char>(c), env.arena)));
    }
  }
  return NodeList::copy(nodes, env.arena);
}

inline const Tex* commandNode(Env& env, std::string_view name) {
  return makeCommand(env.arena, {1, 1}, {1, 1}, Text::copy(chars(name), env.arena), NodeList(), Text());
}

/// A \newcommand meaning; `defaultText` null for none.
inline const Tex* newCommandMeaning(Env& env, std::string_view name, std::int64_t count, const char* defaultText,
                                    std::string_view body) {
  const OptionalText d = defaultText ? OptionalText::just(Text::copy(chars(defaultText), env.arena)) : OptionalText{};
  return makeNewCommand(env.arena, {1, 1}, {1, 1}, commandNode(env, name), count, d, bodyOf(env, body), Text());
}

/// A \def meaning with a parameter text in the notation of parametersOf.
inline const Tex* defMeaning(Env& env, std::string_view name, std::string_view parameters, std::string_view body) {
  return makeDef(env.arena, {1, 1}, {1, 1}, commandNode(env, name), parametersOf(env, parameters), bodyOf(env, body),
                 Text());
}

/// `state` with `meaning` stored under its name.
inline TexState withMeaning(Env& env, const TexState& state, const Tex* meaning) {
  const Tex* name =
      meaning->kind == TexKind::Def ? meaning->as<TexDef>().macroName : meaning->as<TexNewCommand>().macroName;
  return state.withMacro(name->as<TexCommand>().commandName, meaning, env.arena);
}

/// The text of each list, "[a,b][c]": every node's TeX text, commas between nodes.
template <class Lists>
std::string listsText(const Lists& lists) {
  std::string out;
  for (const auto& list : lists) {
    out += '[';
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (i > 0) out += ',';
      out += latin1(macros::texAsTxt(*list[i]));
    }
    out += ']';
  }
  return out;
}

/// The text of an expansion, each trap shown as "<stop>".
inline std::string expansionText(const macros::Expansion& e) {
  std::string out;
  for (const InputPiece& p : e.pieces) out += p.trap ? std::string("<stop>") : latin1(p.text);
  return out;
}

/// Reads `at` to its end; the message of the fatal stop met, or "" when none was.
inline std::string readToEnd(Input in) {
  try {
    while (!in.atEnd()) in.advance();
  } catch (const Fatal& stop) {
    return stop.what();
  }
  return "";
}

}  // namespace morvane::test
