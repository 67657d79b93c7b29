/*
 * Builds the nodes of the document tree in an arena and spells out the names of commands. The
 * factories pass their arguments straight on as fields and check none of them, so the caller
 * answers for a kind that fits the node's layout and for child nodes that live as long as the
 * parent. Command nodes keep repeated "LET" prefixes as a count, and the functions for written
 * names turn that count back into characters only when a reader needs them. A few empty nodes are
 * static and shared, so handing them out allocates nothing.
 */
#include "model/tex.hpp"

#include <cstring>

#include "model/command_names.hpp"

namespace morvane {

std::string_view texKindName(TexKind kind) {
  // Indexed by the enum's value, so the order must follow TexKind: Token is 9 and finds
  // "TexToken". A name left out would still compile, shift the later ones and leave an empty name
  // at the end.
  static constexpr std::string_view kNames[kTexKindCount] = {"TexComment",
                                                             "TexCommand",
                                                             "TexNewCommand",
                                                             "TexNewEnvironment",
                                                             "TexNewCommandArg",
                                                             "TexNewCommandArgExp",
                                                             "TexDef",
                                                             "TexDefArg",
                                                             "TexDefArgExp",
                                                             "TexToken",
                                                             "TexDimention",
                                                             "TexDigit",
                                                             "TexSymbol",
                                                             "TexVerbatim",
                                                             "TexVerbatimAllTT",
                                                             "TexVerbatimListing",
                                                             "Tex",
                                                             "TexSpace",
                                                             "TexPar",
                                                             "TexBraces",
                                                             "TexMath",
                                                             "TexMathDisp",
                                                             "TexGroup",
                                                             "TexEmpty",
                                                             "TexRegistry"};
  return kNames[static_cast<int>(kind)];
}

NodeList NodeList::copy(std::span<const Tex* const> nodes, Arena& arena) {
  if (nodes.empty()) return NodeList();
  // Only the pointers are copied, so the caller may reuse its buffer afterwards, but the nodes
  // themselves must outlive the list. An empty span has returned before this and takes nothing
  // from the arena.
  auto* items = arena.array<const Tex*>(nodes.size());
  std::memcpy(static_cast<void*>(items), nodes.data(), nodes.size() * sizeof(const Tex*));
  return NodeList(items, static_cast<std::uint32_t>(nodes.size()));
}

// The nodes are made in place from their fields: a node built first and
// copied into the arena would cost a dozen instructions more, for every node
// read.
const Tex* makeTextNode(Arena& a, TexKind kind, Point start, Point stop, Text text, Text blank) {
  return a.make<TexTextNode>(Tex{kind}, start, stop, text, blank);
}

// `kind` has to be one that isDelimitedKind accepts: Tex::as casts without a check, and readers
// choose the layout by the kind alone.
const Tex* makeDelimited(Arena& a, TexKind kind, Point start, Point stop, Text open, Text close, NodeList contents,
                         Text blank) {
  return a.make<TexDelimited>(Tex{kind}, start, stop, open, close, contents, blank);
}

const Tex* makeCommand(Arena& a, Point start, Point stop, Text name, NodeList arguments, Text blank) {
  // A node made here counts as not read from the input: no text goes on after the name, no
  // prefixes are counted and no name record is kept.
  return a.make<TexCommand>(Tex{TexKind::Command}, start, stop, false, 0u, name, arguments, blank, nullptr);
}

const Tex* makeLetPrefixedCommand(Arena& a, Point start, Point stop, std::uint32_t prefixes, Text name, Text blank) {
  return makeLetPrefixedCommand(a, start, stop, prefixes, name, NodeList(), blank);
}

const Tex* makeLetPrefixedCommand(Arena& a, Point start, Point stop, std::uint32_t prefixes, Text name,
                                  NodeList arguments, Text blank) {
  // The count is stored in a 24-bit field, hence the limit kMaxLetPrefixes. `name` keeps its own
  // backslash, which appendWrittenName drops when it puts the prefixes in between.
  return a.make<TexCommand>(Tex{TexKind::Command}, start, stop, false, prefixes, name, arguments, blank, nullptr);
}

std::size_t letPrefixesOf(TextView name) {
  constexpr TextView kLet = U"LET";
  std::size_t prefixes = 0;
  // Without a leading backslash nothing counts as a prefix, and the test for an empty name guards
  // name[0].
  if (name.empty() || name[0] != U'\\') return 0;
  // Each round strips one "LET" from the front: "\LETLETfoo" gives 2 and leaves "foo". The match
  // is on characters alone, so a name such as "\LETTER" counts 1 as well.
  for (TextView rest = name.substr(1); rest.starts_with(kLet); rest.remove_prefix(kLet.size())) ++prefixes;
  return prefixes;
}

std::size_t writtenNameLength(const TexCommand& command) {
  // The 3 is the length of "LET"; the backslash is already in commandName. For "\foo" with 2
  // prefixes this is 4 + 6 = 10, the length of "\LETLETfoo".
  return command.commandName.size() + std::size_t{3} * command.letPrefixes;
}

void appendWrittenName(const TexCommand& command, std::u32string& out) {
  const TextView name = command.commandName.view();
  // Without prefixes the name goes out as it stands, whatever its first character, even when it is
  // empty. The path below needs a name that begins with a backslash, since substr(1) drops the
  // first character and throws on an empty name.
  if (command.letPrefixes == 0) {
    out += name;
    return;
  }
  // `out` may already hold text, which is kept; one reservation covers the whole name, however
  // many prefixes follow.
  out.reserve(out.size() + writtenNameLength(command));
  out += U'\\';
  for (std::uint32_t i = 0; i < command.letPrefixes; ++i) out += U"LET";
  out += name.substr(1);
}

std::u32string writtenName(const TexCommand& command) {
  std::u32string name;
  appendWrittenName(command, name);
  return name;
}

const Tex* makeCommand(Arena& a, Point start, Point stop, const CommandName& name, NodeList arguments, Text blank) {
  // The node keeps the address of `name`, not just its text, so the record must outlive the node
  // and must not be a temporary.
  return a.make<TexCommand>(Tex{TexKind::Command}, start, stop, false, 0u, name.text, arguments, blank, &name);
}

const Tex* makeReadCommand(Arena& a, Point start, Point stop, Text name, Text blank, bool textGoesOnAfterName) {
  return a.make<TexCommand>(Tex{TexKind::Command}, start, stop, textGoesOnAfterName, 0u, name, NodeList(), blank,
                            nullptr);
}

const Tex* makeReadCommand(Arena& a, Point start, Point stop, const CommandName& name, Text blank,
                           bool textGoesOnAfterName) {
  return a.make<TexCommand>(Tex{TexKind::Command}, start, stop, textGoesOnAfterName, 0u, name.text, NodeList(), blank,
                            &name);
}

const Tex* makeNewCommand(Arena& a, Point start, Point stop, const Tex* name, std::int64_t count,
                          OptionalText defaultArgument, NodeList body, Text blank) {
  return a.make<TexNewCommand>(Tex{TexKind::NewCommand}, start, stop, name, count, defaultArgument, body, blank);
}

const Tex* makeNewEnvironment(Arena& a, Point start, Point stop, Text name, std::int64_t count,
                              OptionalText defaultArgument, NodeList beginCode, NodeList endCode, Text blank) {
  return a.make<TexNewEnvironment>(Tex{TexKind::NewEnvironment}, start, stop, name, count, defaultArgument, beginCode,
                                   endCode, blank);
}

const Tex* makeNewCommandArg(Arena& a, Point start, Point stop, std::int64_t number, Text marker, Text blank) {
  return a.make<TexNewCommandArg>(Tex{TexKind::NewCommandArg}, start, stop, number, marker, blank);
}

const Tex* makeNewCommandArgExp(Arena& a, Point start, Point stop, std::int64_t number) {
  return a.make<TexNewCommandArgExp>(Tex{TexKind::NewCommandArgExp}, start, stop, number);
}

const Tex* makeDef(Arena& a, Point start, Point stop, const Tex* name, NodeList parameters, NodeList body, Text blank) {
  return a.make<TexDef>(Tex{TexKind::Def}, start, stop, name, parameters, body, blank);
}

const Tex* makeDefArg(Arena& a, Point start, Point stop, Text delimiter) {
  return a.make<TexDefArg>(Tex{TexKind::DefArg}, start, stop, delimiter);
}

const Tex* makeDefArgExp(Arena& a, Point start, Point stop, std::int64_t number) {
  return a.make<TexDefArgExp>(Tex{TexKind::DefArgExp}, start, stop, number);
}

const Tex* makeRoot(Arena& a, Point start, Point stop, NodeList contents) {
  return a.make<TexRoot>(Tex{TexKind::Tex}, start, stop, contents);
}

// Takes a new node from the arena on every call, even for an empty text; emptyNode gives the
// shared one instead.
const Tex* makeEmpty(Arena& a, Text text) { return a.make<TexEmpty>(Tex{TexKind::Empty}, text); }

const Tex* makeRegistry(Arena& a, Point start, Point stop, const Tex* name, Text kind, const Tex* value, Text blank) {
  return a.make<TexRegistry>(Tex{TexKind::Registry}, start, stop, name, kind, value, blank);
}

namespace {
constexpr TexEmpty kEmptyNode{{TexKind::Empty}, Text()};
constexpr FixedText kZeroText{U"0"};
constexpr FixedText kOneText{U"1"};
// const and not constexpr, because FixedText::text() is not a constexpr function. The node's text
// points into kZeroText, which therefore has to be in static storage too.
const TexEmpty kEmptyZero{{TexKind::Empty}, kZeroText.text()};
const TexEmpty kEmptyOne{{TexKind::Empty}, kOneText.text()};
}  // namespace

// The same address on every call, valid beyond any arena. skipGroupArg returns this node for a
// group it has read and dropped, and parseNonEmpty passes over such nodes by their kind and empty
// text, not by their address.
const Tex* emptyNode() { return &kEmptyNode; }
const Tex* emptyNodeZero() { return &kEmptyZero; }
const Tex* emptyNodeOne() { return &kEmptyOne; }

}  // namespace morvane
