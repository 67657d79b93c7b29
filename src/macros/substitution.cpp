#include "macros/substitution.hpp"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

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
/// would be given, and a step for each piece it would make.
class TemplateRecorder {
 public:
  using Step = SubstitutionTemplate::Step;
  TemplateRecorder(std::u32string& text, std::vector<Step>& steps) : text_(text), steps_(steps) {}
  std::u32string& text() { return trapped_ ? scratch_ : text_; }
  void trap(const char* message) {
    if (trapped_) return;
    endPiece();
    steps_.push_back(Step{0, 0, SubstitutionTemplate::kCodeText, message});
    trapped_ = true;
  }
  /// As the builder ends a piece: the code text since the last piece, if any.
  void endPiece() {
    if (trapped_ || text_.size() == pieceStart_) return;
    steps_.push_back(Step{pieceStart_, text_.size(), SubstitutionTemplate::kCodeText, nullptr});
    pieceStart_ = text_.size();
  }
  /// An argument's text, which the walk puts between two ends of pieces.
  void argument(std::uint64_t index) {
    if (!trapped_) steps_.push_back(Step{0, 0, static_cast<std::int64_t>(index), nullptr});
  }

 private:
  std::u32string& text_;
  std::vector<Step>& steps_;
  std::u32string scratch_;
  std::size_t pieceStart_ = 0;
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

void substituteTexts(std::span<const TextView> arguments, const Tex& node, ExpansionBuilder& out) {
  substitute(arguments, node, out, arguments.size(), substituteTexts,
             [](std::span<const TextView> texts, std::uint64_t index, std::u32string& text) { text += texts[index]; });
}

SubstitutionTemplate::SubstitutionTemplate(NodeList code, std::uint64_t argumentCount) : count_(argumentCount) {
  TemplateRecorder out(text_, steps_);
  for (const Tex* node : code) recordArguments(count_, *node, out);
  out.endPiece();
}

namespace {

/// The text of an argument made from its nodes, in a buffer kept from call
/// to call (a fill makes one argument's text at a time).
template <class Append>
TextView argumentTextIn(Append&& append) {
  thread_local std::u32string buffer;
  if (buffer.capacity() > kLentRoom) std::u32string().swap(buffer);
  buffer.clear();
  append(buffer);
  return buffer;
}

}  // namespace

Expansion SubstitutionTemplate::fill(const MacroArguments& arguments, Arena& arena) const {
  return fillWith(
      [&](std::uint64_t index) {
        return argumentTextIn([&](std::u32string& text) { macroArgumentText(arguments, index, text); });
      },
      arena);
}

Expansion SubstitutionTemplate::fill(const ArgumentLists& arguments, Arena& arena) const {
  return fillWith(
      [&](std::uint64_t index) {
        return argumentTextIn([&](std::u32string& text) { delimitedArgumentText(arguments[index], text); });
      },
      arena);
}

Expansion SubstitutionTemplate::fill(std::span<const TextView> arguments, Arena& arena) const {
  return fillWith([&](std::uint64_t index) { return arguments[index]; }, arena);
}

template <class ArgumentText>
Expansion SubstitutionTemplate::fillWith(ArgumentText&& textOf, Arena& arena) const {
  if (steps_.empty()) return Expansion{};
  // A piece at most for each step.
  auto* pieces = arena.array<InputPiece>(steps_.size());
  std::size_t count = 0;
  for (const Step& step : steps_) {
    if (step.trap != nullptr) {
      pieces[count++] = InputPiece{TextView(), step.trap};
      break;
    }
    const TextView text = step.argument == kCodeText ? TextView(text_).substr(step.from, step.to - step.from)
                                                     : textOf(static_cast<std::uint64_t>(step.argument));
    if (!text.empty()) pieces[count++] = InputPiece{Text::copy(text, arena).view(), nullptr};
  }
  if (count == 0) return Expansion{};
  return Expansion{std::span<const InputPiece>(pieces, count)};
}

namespace {

/// The bodies of the macros called last, as templates (see bodyTemplate). A
/// slot first notes a meaning and makes its template at its second call; a
/// few slots, and bodies of a bounded size only, keep what is held small.
class BodyTemplates {
 public:
  const SubstitutionTemplate* of(std::uint64_t version, const Tex& meaning, NodeList body, std::uint64_t count) {
    Slot& slot = slots_[slotOf(version, &meaning)];
    if (slot.version != version || slot.meaning != &meaning || slot.count != count) {
      slot = Slot{version, &meaning, count, false, std::nullopt};
      return nullptr;
    }
    if (!slot.made) {
      slot.made = true;
      slot.code.emplace(body, count);
      if (slot.code->size() > kMaxSize) slot.code.reset();
    }
    return slot.code ? &*slot.code : nullptr;
  }

 private:
  // Characters and steps kept per body at most (see SubstitutionTemplate::size).
  static constexpr std::size_t kMaxSize = 1 << 10;
  struct Slot {
    std::uint64_t version = 0;  // 0: no table's (the empty map's), never looked up in
    const Tex* meaning = nullptr;
    std::uint64_t count = 0;
    bool made = false;  // whether the template was made (it may have been too large)
    std::optional<SubstitutionTemplate> code;
  };
  static std::size_t slotOf(std::uint64_t version, const Tex* meaning) {
    const std::uint64_t h = (version ^ reinterpret_cast<std::uintptr_t>(meaning)) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h >> 58);
  }
  std::array<Slot, 64> slots_;
};

}  // namespace

const SubstitutionTemplate* bodyTemplate(std::uint64_t version, const Tex& meaning, NodeList body,
                                         std::uint64_t count) {
  // Made at the first call, so that a thread that expands no macro holds none.
  thread_local std::unique_ptr<BodyTemplates> templates;
  if (version == 0) return nullptr;
  if (!templates) templates = std::make_unique<BodyTemplates>();
  return templates->of(version, meaning, body, count);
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
