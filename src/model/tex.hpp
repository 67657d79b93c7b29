// The document tree: `Tex`, an immutable tagged variant of 25 kinds, and the
// source positions its nodes carry. Nodes live in a conversion's arena (or in
// static storage for the built-in ones) and are shared freely between the
// tree, macro bodies and the parser state; no step changes a node once built.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>

#include "model/text.hpp"

namespace morvane {

/// The 25 node kinds, in declaration order: the order is part of a node's value.
// clang-format off
enum class TexKind : std::uint8_t {
  Comment, Command, NewCommand, NewEnvironment, NewCommandArg, NewCommandArgExp,
  Def, DefArg, DefArgExp, Token, Dimention, Digit, Symbol, Verbatim,
  VerbatimAllTT, VerbatimListing, Tex, Space, Par, Braces, Math, MathDisp,
  Group, Empty, Registry,
};
// clang-format on
inline constexpr int kTexKindCount = 25;
static_assert(static_cast<int>(TexKind::Registry) + 1 == kTexKindCount);

/// The kind's name as the printed form writes it ("TexToken", "Tex", ...).
std::string_view texKindName(TexKind kind);

/// A line and a column in the parsed text, both from 1 (0 in built-in nodes).
/// Whether it is a `Start` or a `Stop` follows from the field that holds it.
struct Point {
  std::uint32_t line = 0;
  std::uint32_t column = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

/// A source position as a value of its own: `Start` or `Stop`, with a line and a column.
struct Pos {
  enum class Kind : std::uint8_t { Start, Stop };
  Kind kind = Kind::Start;
  std::int64_t posLine = 0;
  std::int64_t posColumn = 0;
};
inline Pos Start(std::int64_t line, std::int64_t column) { return {Pos::Kind::Start, line, column}; }
inline Pos Stop(std::int64_t line, std::int64_t column) { return {Pos::Kind::Stop, line, column}; }
inline Pos startOf(Point p) { return Start(p.line, p.column); }
inline Pos stopOf(Point p) { return Stop(p.line, p.column); }
/// Line 0, column 0: the positions of built-in nodes.
inline constexpr Point kEmptyPoint{0, 0};
inline Pos emptyStart() { return Start(0, 0); }
inline Pos emptyStop() { return Stop(0, 0); }

struct Tex;
struct CommandName;

/// An ordered, immutable list of nodes (arena storage).
class NodeList {
 public:
  constexpr NodeList() = default;
  NodeList(const Tex* const* items, std::uint32_t count) : items_(items), count_(count) {}
  /// Copies `nodes` into the arena.
  static NodeList copy(std::span<const Tex* const> nodes, Arena& arena);

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const Tex* operator[](std::size_t i) const { return items_[i]; }
  const Tex* const* begin() const { return items_; }
  const Tex* const* end() const { return items_ + count_; }
  std::span<const Tex* const> span() const { return {items_, count_}; }

 private:
  const Tex* const* items_ = nullptr;
  std::uint32_t count_ = 0;
};

/// An optional text (`defaultArgument`).
struct OptionalText {
  bool present = false;
  Text text;
  static OptionalText just(Text t) { return {true, t}; }
};

struct Tex {
  TexKind kind;
  template <class T>
  const T& as() const {
    return static_cast<const T&>(*this);
  }
};

// Kinds 0, 9 to 15, 17 and 18 share one layout.
struct TexTextNode : Tex {
  Point texStart, texStop;
  Text texText, blankBefore;
};
// Kinds 19 to 22 share one layout.
struct TexDelimited : Tex {
  Point texStart, texStop;
  Text openText, closeText;
  NodeList contents;
  Text blankBefore;
};

struct TexCommand : Tex {
  Point texStart, texStop;
  // Whether the text the name was read from goes on after it: false where the
  // name ends a macro's expansion or an argument put in front of the input,
  // and for nodes that were not read from the input. No part of the node's
  // value (it takes the room the layout leaves before the texts).
  bool textGoesOnAfterName = false;
  // How often "LET" stands between the backslash and the rest of
  // `commandName`: the name is a backslash, "LET" that many times, then
  // `commandName` without its backslash. Nonzero only in the marker bodies
  // that \let makes and in the commands the dispatch reads from a marker's
  // expansion: a chain of \let copies adds the prefix once per copy, and a
  // name written out at each would cost the square of the chain's length.
  // Every reader of such a node sees the name as written out.
  std::uint32_t letPrefixes : 24 = 0;
  Text commandName;
  NodeList commandArguments;
  Text blankBefore;
  // The record whose text `commandName` is, when the name was read from the
  // input (see CommandNames), or nullptr. No part of the node's value.
  const CommandName* nameRecord = nullptr;
};
struct TexNewCommand : Tex {
  Point texStart, texStop;
  const Tex* macroName;  // a TexCommand
  std::int64_t argumentCount;
  OptionalText defaultArgument;
  NodeList macroBody;
  Text blankBefore;
};
struct TexNewEnvironment : Tex {
  Point texStart, texStop;
  Text environmentName;
  std::int64_t argumentCount;
  OptionalText defaultArgument;
  NodeList beginCode, endCode;
  Text blankBefore;
};
struct TexNewCommandArg : Tex {
  Point texStart, texStop;
  std::int64_t parameterNumber;
  Text parameterMarker;
  Text blankBefore;
};
struct TexNewCommandArgExp : Tex {
  Point texStart, texStop;
  std::int64_t parameterNumber;
};
struct TexDef : Tex {
  Point texStart, texStop;
  const Tex* macroName;  // a TexCommand
  NodeList parameterText, macroBody;
  Text blankBefore;
};
struct TexDefArg : Tex {
  Point texStart, texStop;
  Text delimiterText;
};
struct TexDefArgExp : Tex {
  Point texStart, texStop;
  std::int64_t parameterNumber;
};
/// Kind `Tex`: the root of a document tree.
struct TexRoot : Tex {
  Point texStart, texStop;
  NodeList contents;
};
struct TexEmpty : Tex {
  Text emptyText;
};
struct TexRegistry : Tex {
  Point texStart, texStop;
  const Tex* registerName;   // a TexCommand without arguments
  Text registerKind;         // "count", "dimen", "skip" or "token"
  const Tex* registerValue;  // a TexEmpty holding the value text
  Text blankBefore;
};

static_assert(std::is_trivially_destructible_v<TexTextNode>);
static_assert(std::is_trivially_destructible_v<TexDelimited>);
static_assert(std::is_trivially_destructible_v<TexNewEnvironment>);
static_assert(sizeof(TexTextNode) <= 40, "one node per letter: keep the text node small");
static_assert(sizeof(TexCommand) <= 64, "the command node's flag takes room the layout leaves");

inline bool isTextKind(TexKind k) {
  switch (k) {
    case TexKind::Comment:
    case TexKind::Token:
    case TexKind::Dimention:
    case TexKind::Digit:
    case TexKind::Symbol:
    case TexKind::Verbatim:
    case TexKind::VerbatimAllTT:
    case TexKind::VerbatimListing:
    case TexKind::Space:
    case TexKind::Par:
      return true;
    default:
      return false;
  }
}
inline bool isDelimitedKind(TexKind k) {
  return k == TexKind::Braces || k == TexKind::Math || k == TexKind::MathDisp || k == TexKind::Group;
}

//=== constructors: one per kind, fields in declaration order ===//

const Tex* makeTextNode(Arena& a, TexKind kind, Point start, Point stop, Text text, Text blank);
// clang-format off
inline const Tex* texComment(Arena& a, Point s, Point e, Text t, Text b) { return makeTextNode(a, TexKind::Comment, s, e, t, b); }
inline const Tex* texToken(Arena& a, Point s, Point e, Text t, Text b) { return makeTextNode(a, TexKind::Token, s, e, t, b); }
inline const Tex* texDimention(Arena& a, Point s, Point e, Text t, Text b) { return makeTextNode(a, TexKind::Dimention, s, e, t, b); }
inline const Tex* texSymbol(Arena& a, Point s, Point e, Text t, Text b) { return makeTextNode(a, TexKind::Symbol, s, e, t, b); }
inline const Tex* texVerbatim(Arena& a, Point s, Point e, Text t, Text b) { return makeTextNode(a, TexKind::Verbatim, s, e, t, b); }
inline const Tex* texVerbatimAllTT(Arena& a, Point s, Point e, Text t, Text b) { return makeTextNode(a, TexKind::VerbatimAllTT, s, e, t, b); }
inline const Tex* texVerbatimListing(Arena& a, Point s, Point e, Text t, Text b) { return makeTextNode(a, TexKind::VerbatimListing, s, e, t, b); }
inline const Tex* texSpace(Arena& a, Point s, Point e, Text t, Text b) { return makeTextNode(a, TexKind::Space, s, e, t, b); }
inline const Tex* texPar(Arena& a, Point s, Point e, Text t, Text b) { return makeTextNode(a, TexKind::Par, s, e, t, b); }
// clang-format on

const Tex* makeDelimited(Arena& a, TexKind kind, Point start, Point stop, Text open, Text close, NodeList contents,
                         Text blank);
// clang-format off
inline const Tex* texBraces(Arena& a, Point s, Point e, Text o, Text c, NodeList n, Text b) { return makeDelimited(a, TexKind::Braces, s, e, o, c, n, b); }
inline const Tex* texMath(Arena& a, Point s, Point e, Text o, Text c, NodeList n, Text b) { return makeDelimited(a, TexKind::Math, s, e, o, c, n, b); }
inline const Tex* texMathDisp(Arena& a, Point s, Point e, Text o, Text c, NodeList n, Text b) { return makeDelimited(a, TexKind::MathDisp, s, e, o, c, n, b); }
inline const Tex* texGroup(Arena& a, Point s, Point e, Text o, Text c, NodeList n, Text b) { return makeDelimited(a, TexKind::Group, s, e, o, c, n, b); }
// clang-format on

const Tex* makeCommand(Arena& a, Point start, Point stop, Text name, NodeList arguments, Text blank);
/// The most "LET" prefixes a command node counts (see TexCommand::letPrefixes).
inline constexpr std::uint32_t kMaxLetPrefixes = (std::uint32_t{1} << 24) - 1;
/// A command without arguments named by a backslash, "LET" `prefixes` times
/// (at most kMaxLetPrefixes) and `name` without its backslash. The count
/// holds every prefix: `name` does not begin with "\LET" itself, so that
/// equal names have one form.
const Tex* makeLetPrefixedCommand(Arena& a, Point start, Point stop, std::uint32_t prefixes, Text name, Text blank);
/// makeLetPrefixedCommand with arguments.
const Tex* makeLetPrefixedCommand(Arena& a, Point start, Point stop, std::uint32_t prefixes, Text name,
                                  NodeList arguments, Text blank);
/// How often "LET" stands after the backslash at the start of `name` (a name
/// with its backslash): the prefixes that \let's markers put before a name.
std::size_t letPrefixesOf(TextView name);
/// The name of `command` as written out, and its length.
std::u32string writtenName(const TexCommand& command);
std::size_t writtenNameLength(const TexCommand& command);
/// Appends the name of `command` as written out.
void appendWrittenName(const TexCommand& command, std::u32string& out);
/// makeCommand named by the record `name`, which the node keeps.
const Tex* makeCommand(Arena& a, Point start, Point stop, const CommandName& name, NodeList arguments, Text blank);
/// A command without arguments as read from the input: `textGoesOnAfterName`
/// tells whether the text it was read from goes on after its name.
const Tex* makeReadCommand(Arena& a, Point start, Point stop, Text name, Text blank, bool textGoesOnAfterName);
const Tex* makeReadCommand(Arena& a, Point start, Point stop, const CommandName& name, Text blank,
                           bool textGoesOnAfterName);
const Tex* makeNewCommand(Arena& a, Point start, Point stop, const Tex* name, std::int64_t count,
                          OptionalText defaultArgument, NodeList body, Text blank);
const Tex* makeNewEnvironment(Arena& a, Point start, Point stop, Text name, std::int64_t count,
                              OptionalText defaultArgument, NodeList beginCode, NodeList endCode, Text blank);
const Tex* makeNewCommandArg(Arena& a, Point start, Point stop, std::int64_t number, Text marker, Text blank);
const Tex* makeNewCommandArgExp(Arena& a, Point start, Point stop, std::int64_t number);
const Tex* makeDef(Arena& a, Point start, Point stop, const Tex* name, NodeList parameters, NodeList body, Text blank);
const Tex* makeDefArg(Arena& a, Point start, Point stop, Text delimiter);
const Tex* makeDefArgExp(Arena& a, Point start, Point stop, std::int64_t number);
const Tex* makeRoot(Arena& a, Point start, Point stop, NodeList contents);
const Tex* makeEmpty(Arena& a, Text text);
const Tex* makeRegistry(Arena& a, Point start, Point stop, const Tex* name, Text kind, const Tex* value, Text blank);

/// The shared `TexEmpty` with the empty text (`emptyNode`).
const Tex* emptyNode();
/// The shared `TexEmpty` nodes holding "0" and "1" (default values of built-in registers).
const Tex* emptyNodeZero();
const Tex* emptyNodeOne();

}  // namespace morvane
