// Parameter substitution: the TeX text of a macro body with the arguments of
// a call in place of its parameter references. A reference that names no
// argument, or has a marker other than "#", becomes a trap in the text: the
// run stops with its message only when reading reaches that place, so text
// that is never read raises nothing.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "macros/argument_ends.hpp"
#include "macros/expand_macro.hpp"

namespace morvane::macros {

/// The arguments of one \newcommand call (or user environment): the nodes
/// read, then `padding` empty arguments. Huge counts stay a number.
struct MacroArguments {
  std::vector<const Tex*> nodes;
  std::uint64_t padding = 0;
};

/// Collects an expansion: text, and traps in place of bad references. Text
/// after the first trap can never be read and is dropped.
class ExpansionBuilder {
 public:
  explicit ExpansionBuilder(Arena& arena) : arena_(arena) {}
  /// Where the next characters go (a scratch text once a trap is set).
  std::u32string& text() { return trapped_ ? scratch_ : buffer_; }
  /// Puts a trap that stops the run with `message` (a static text).
  void trap(const char* message);
  /// Ends the current piece. An argument's text is a piece of its own, so that
  /// where the expansion is put back, the joints between it and the body text
  /// are joints between pieces.
  void endPiece() {
    if (!trapped_) flush();
  }
  /// The pieces, in arena storage.
  Expansion finish();

 private:
  void add(const InputPiece& piece);
  void flush();
  Arena& arena_;
  std::u32string buffer_, scratch_;
  std::vector<InputPiece> pieces_;
  bool trapped_ = false;
};

/// Appends the text of one \newcommand body node with its references replaced.
void substituteArguments(const MacroArguments& arguments, const Tex& node, ExpansionBuilder& out);
/// Appends the text of one \def body node with its references replaced.
void substituteDelimitedArguments(const ArgumentLists& arguments, const Tex& node, ExpansionBuilder& out);
/// Appends the text of one \def argument: braced elements lose their braces and blanks.
void delimitedArgumentText(std::span<const Tex* const> nodes, std::u32string& out);

}  // namespace morvane::macros
