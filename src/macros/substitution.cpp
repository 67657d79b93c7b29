#include "macros/substitution.hpp"

#include <algorithm>

#include "macros/tex_as_txt.hpp"
#include "model/fatal_messages.hpp"

namespace morvane::macros {
namespace {

// Fatal texts as static C strings for trap pieces (the literals end in NUL).
const char* const kIndexTooLarge = messages::kIndexTooLarge.data();
const char* const kIncremental = messages::kIncremental.data();

/// The text of a \newcommand argument: a group gives its contents only.
void argumentText(const Tex& argument, std::u32string& out) {
  if (argument.kind == TexKind::Braces) {
    texListAsTxt(argument.as<TexDelimited>().contents, out);
  } else {
    texAsTxt(argument, out);
  }
}

/// Index (from 0) of the argument a reference names, or -1 when it names none:
/// numbers below 1 are as much out of range as numbers above the count.
std::int64_t argumentIndex(std::int64_t number, std::uint64_t count) {
  if (number < 1 || static_cast<std::uint64_t>(number - 1) >= count) return -1;
  return number - 1;
}

/// The checks of a reference, in order; true when `ref` stands for an argument.
bool checkReference(const TexNewCommandArg& ref, ExpansionBuilder& out) {
  if (ref.parameterMarker.empty()) {
    texAsTxt(ref, out.text());
    return false;
  }
  if (ref.parameterMarker.view() != U"#") {
    out.trap(kIncremental);
    return false;
  }
  return true;
}

template <class Arguments, class Substitute, class ArgumentAt>
void substitute(const Arguments& arguments, const Tex& node, ExpansionBuilder& out, std::uint64_t count,
                Substitute&& again, ArgumentAt&& argumentAt) {
  switch (node.kind) {
    case TexKind::NewCommandArg: {
      const auto& ref = node.as<TexNewCommandArg>();
      if (!checkReference(ref, out)) return;
      const std::int64_t index = argumentIndex(ref.parameterNumber, count);
      if (index < 0) {
        out.trap(kIndexTooLarge);
        return;
      }
      out.text() += ref.blankBefore.view();
      out.endPiece();
      argumentAt(arguments, static_cast<std::uint64_t>(index), out.text());
      out.endPiece();
      return;
    }
    case TexKind::Braces: {
      const auto& group = node.as<TexDelimited>();
      out.text() += group.blankBefore.view();
      out.text() += group.openText.view();
      for (const Tex* item : group.contents) again(arguments, *item, out);
      out.text() += group.closeText.view();
      return;
    }
    default:
      texAsTxt(node, out.text());
      return;
  }
}

}  // namespace

void ExpansionBuilder::add(const InputPiece& piece) {
  // One allocation for the pieces of most expansions.
  if (pieces_.capacity() == 0) pieces_.reserve(8);
  pieces_.push_back(piece);
}

void ExpansionBuilder::flush() {
  if (buffer_.empty()) return;
  const Text t = Text::copy(buffer_, arena_);
  add(InputPiece{t.view(), nullptr});
  buffer_.clear();
}

void ExpansionBuilder::trap(const char* message) {
  if (trapped_) return;
  flush();
  add(InputPiece{TextView(), message});
  trapped_ = true;
}

Expansion ExpansionBuilder::finish() {
  flush();
  if (pieces_.empty()) return Expansion{};
  auto* stored = arena_.array<InputPiece>(pieces_.size());
  std::copy(pieces_.begin(), pieces_.end(), stored);
  return Expansion{std::span<const InputPiece>(stored, pieces_.size())};
}

void substituteArguments(const MacroArguments& arguments, const Tex& node, ExpansionBuilder& out) {
  const std::uint64_t count = arguments.nodes.size() + arguments.padding;
  substitute(arguments, node, out, count, substituteArguments,
             [](const MacroArguments& args, std::uint64_t index, std::u32string& text) {
               // A padded argument is empty.
               if (index < args.nodes.size()) argumentText(*args.nodes[index], text);
             });
}

void substituteDelimitedArguments(const ArgumentLists& arguments, const Tex& node, ExpansionBuilder& out) {
  substitute(arguments, node, out, arguments.size(), substituteDelimitedArguments,
             [](const ArgumentLists& args, std::uint64_t index, std::u32string& text) {
               delimitedArgumentText(args[index], text);
             });
}

void delimitedArgumentText(std::span<const Tex* const> nodes, std::u32string& out) {
  for (const Tex* node : nodes) argumentText(*node, out);
}

}  // namespace morvane::macros
