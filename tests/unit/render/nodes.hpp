// Node builders for renderer tests: texts are given as ISO 8859-1 literals,
// positions are left at zero.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "model/tex.hpp"

namespace morvane::test {

// Owns the arena that receives the nodes, their texts and their lists. Returned pointers are valid
// only while this object lives, but the arguments may be temporaries, since texts and lists are
// copied.
struct Nodes {
  Arena arena;

  Text text(std::string_view latin1) { return Text::copy(fromLatin1(latin1), arena); }
  NodeList list(std::initializer_list<const Tex*> nodes) {
    // The array behind an initializer list ends with the calling expression, so the pointers are
    // copied into the arena. The nodes themselves are shared, not duplicated.
    return NodeList::copy(std::span<const Tex* const>(nodes.begin(), nodes.size()), arena);
  }
  const Tex* textNode(TexKind kind, std::string_view t, std::string_view blank = "") {
    return makeTextNode(arena, kind, kEmptyPoint, kEmptyPoint, text(t), text(blank));
  }
  const Tex* token(std::string_view t, std::string_view blank = "") { return textNode(TexKind::Token, t, blank); }
  const Tex* digit(std::string_view t, std::string_view blank = "") { return textNode(TexKind::Digit, t, blank); }
  const Tex* symbol(std::string_view t, std::string_view blank = "") { return textNode(TexKind::Symbol, t, blank); }
  /// One token per character of `letters`.
  NodeList word(std::string_view letters) {
    std::vector<const Tex*> nodes;
    // The view covers the loop variable, which is gone after each turn; this works because token
    // copies the text at once. "ab" gives two tokens, and an empty string gives an empty list.
    for (char c : letters) nodes.push_back(token(std::string_view(&c, 1)));
    return NodeList::copy(nodes, arena);
  }
  const Tex* command(std::string_view name, NodeList arguments = {}, std::string_view blank = "") {
    return makeCommand(arena, kEmptyPoint, kEmptyPoint, text(name), arguments, text(blank));
  }
  /// A command without arguments read from a text that goes on after its name.
  const Tex* commandInText(std::string_view name, std::string_view blank = "") {
    return makeReadCommand(arena, kEmptyPoint, kEmptyPoint, text(name), text(blank), true);
  }
  // The delimiters are not checked against the kind, so a caller must pass a fitting pair; the
  // defaults suit braces. This freedom also lets a test supply an unusual closing text.
  const Tex* delimited(TexKind kind, NodeList contents, std::string_view blank = "", std::string_view open = "{",
                       std::string_view close = "}") {
    return makeDelimited(arena, kind, kEmptyPoint, kEmptyPoint, text(open), text(close), contents, text(blank));
  }
  const Tex* braces(NodeList contents, std::string_view blank = "") {
    return delimited(TexKind::Braces, contents, blank);
  }
  const Tex* math(NodeList contents, std::string_view blank = "") {
    return delimited(TexKind::Math, contents, blank, "$", "$");
  }
  const Tex* mathDisp(NodeList contents, std::string_view blank = "") {
    return delimited(TexKind::MathDisp, contents, blank, "$$", "$$");
  }
  /// An environment node; `name` goes between "\begin{" and "}".
  const Tex* group(std::string_view name, NodeList contents, std::string_view blank = "") {
    // The name is inserted unchanged, so "figure*" gives "\\begin{figure*}" and a blank within the
    // name is kept. Both strings are local, and delimited copies them into the arena before they
    // end.
    const std::string open = "\\begin{" + std::string(name) + "}";
    const std::string close = "\\end{" + std::string(name) + "}";
    return delimited(TexKind::Group, contents, blank, open, close);
  }
  const Tex* root(NodeList contents) { return makeRoot(arena, kEmptyPoint, kEmptyPoint, contents); }
  const Tex* empty(std::string_view t) { return makeEmpty(arena, text(t)); }
};

}  // namespace morvane::test
