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
template <class Out>
bool checkReference(const TexNewCommandArg& ref, Out& out) {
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

/// The walk over one body node: `out` is an ExpansionBuilder, or a
/// TemplateRecorder that notes where the builder's steps would come.
template <class Arguments, class Out, class Substitute, class ArgumentAt>
void substitute(const Arguments& arguments, const Tex& node, Out& out, std::uint64_t count, Substitute&& again,
                ArgumentAt&& argumentAt) {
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

/// The walk of a code list kept as a template: the characters the builder
/// would be given, and a mark at each of its other steps.
class TemplateRecorder {
 public:
  using Mark = SubstitutionTemplate::Mark;
  TemplateRecorder(std::u32string& text, std::vector<Mark>& marks) : text_(text), marks_(marks) {}
  std::u32string& text() { return trapped_ ? scratch_ : text_; }
  void trap(const char* message) {
    if (trapped_) return;
    marks_.push_back(Mark{text_.size(), SubstitutionTemplate::kPieceEnd, message});
    trapped_ = true;
  }
  void endPiece() {
    if (!trapped_) marks_.push_back(Mark{text_.size(), SubstitutionTemplate::kPieceEnd, nullptr});
  }
  void argument(std::uint64_t index) {
    if (!trapped_) marks_.push_back(Mark{text_.size(), static_cast<std::int64_t>(index), nullptr});
  }

 private:
  std::u32string& text_;
  std::vector<Mark>& marks_;
  std::u32string scratch_;
  bool trapped_ = false;
};

void recordArguments(const std::uint64_t& count, const Tex& node, TemplateRecorder& out) {
  substitute(count, node, out, count, recordArguments,
             [&out](const std::uint64_t&, std::uint64_t index, std::u32string&) { out.argument(index); });
}

/// The text of argument `index` of a \newcommand call; a padded argument is empty.
void macroArgumentText(const MacroArguments& arguments, std::uint64_t index, std::u32string& text) {
  if (index < arguments.nodes.size()) argumentText(*arguments.nodes[index], text);
}

/// The text buffer lent to one builder at a time: an expansion's text is
/// copied into the arena piece by piece, so its buffer is only scratch
/// space, and one kept from builder to builder spares an allocation for
/// each expansion.
struct LentBuffer {
  std::u32string text;
  bool lent = false;
};
thread_local LentBuffer lentBuffer;

/// A lent buffer keeps at most this much room when it is given back.
constexpr std::size_t kLentRoom = 4096;

}  // namespace

ExpansionBuilder::ExpansionBuilder(Arena& arena)
    : arena_(arena), buffer_(lentBuffer.lent ? own_ : lentBuffer.text), lent_(!lentBuffer.lent) {
  if (lent_) lentBuffer.lent = true;
}

ExpansionBuilder::~ExpansionBuilder() {
  if (!lent_) return;
  buffer_.clear();
  if (buffer_.capacity() > kLentRoom) buffer_.shrink_to_fit();
  lentBuffer.lent = false;
}

void ExpansionBuilder::add(const InputPiece& piece) {
  // Most expansions have a few pieces: they are kept in the builder.
  if (count_ < std::size(few_) && many_.empty()) {
    few_[count_++] = piece;
    return;
  }
  if (many_.empty()) many_.assign(few_, few_ + count_);
  many_.push_back(piece);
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
  const std::span<const InputPiece> pieces =
      many_.empty() ? std::span<const InputPiece>(few_, count_) : std::span<const InputPiece>(many_);
  if (pieces.empty()) return Expansion{};
  auto* stored = arena_.array<InputPiece>(pieces.size());
  std::copy(pieces.begin(), pieces.end(), stored);
  return Expansion{std::span<const InputPiece>(stored, pieces.size())};
}

void substituteArguments(const MacroArguments& arguments, const Tex& node, ExpansionBuilder& out) {
  const std::uint64_t count = arguments.nodes.size() + arguments.padding;
  substitute(arguments, node, out, count, substituteArguments, macroArgumentText);
}

SubstitutionTemplate::SubstitutionTemplate(NodeList code, std::uint64_t argumentCount) : count_(argumentCount) {
  TemplateRecorder out(text_, marks_);
  for (const Tex* node : code) recordArguments(count_, *node, out);
}

Expansion SubstitutionTemplate::fill(const MacroArguments& arguments, Arena& arena) const {
  ExpansionBuilder out(arena);
  // A piece at most before each mark, and one after the last.
  out.reservePieces(marks_.size() + 1);
  std::size_t from = 0;
  for (const Mark& mark : marks_) {
    out.text().append(text_, from, mark.textEnd - from);
    from = mark.textEnd;
    if (mark.trap != nullptr) {
      out.trap(mark.trap);
      return out.finish();
    }
    if (mark.argument == kPieceEnd) {
      out.endPiece();
    } else {
      macroArgumentText(arguments, static_cast<std::uint64_t>(mark.argument), out.text());
    }
  }
  out.text().append(text_, from);
  return out.finish();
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
