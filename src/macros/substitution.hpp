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
  explicit ExpansionBuilder(Arena& arena);
  ~ExpansionBuilder();
  ExpansionBuilder(const ExpansionBuilder&) = delete;
  ExpansionBuilder& operator=(const ExpansionBuilder&) = delete;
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
  /// Room for `count` pieces, where about that many are known to come.
  void reservePieces(std::size_t count) {
    if (count > std::size(few_)) many_.reserve(count);
  }
  /// The pieces, in arena storage.
  Expansion finish();

 private:
  void add(const InputPiece& piece);
  void flush();
  Arena& arena_;
  // The characters of the current piece: a buffer lent for the builder's
  // life where one is free (see substitution.cpp), else its own.
  std::u32string own_;
  std::u32string& buffer_;
  std::u32string scratch_;
  // The pieces: the first ones here, all of them in `many_` past those.
  InputPiece few_[8];
  std::size_t count_ = 0;
  std::vector<InputPiece> many_;
  bool lent_ = false;
  bool trapped_ = false;
};

/// Appends the text of one \newcommand body node with its references replaced.
void substituteArguments(const MacroArguments& arguments, const Tex& node, ExpansionBuilder& out);
/// The same with the arguments given as their texts.
void substituteTexts(std::span<const TextView> arguments, const Tex& node, ExpansionBuilder& out);

/// A code list made ready for \newcommand arguments of one count: its text
/// between the references, made once, and the pieces it gives, as steps.
/// Filling it gives the pieces that substituteArguments gives over the list,
/// without walking the nodes again.
class SubstitutionTemplate {
 public:
  SubstitutionTemplate(NodeList code, std::uint64_t argumentCount);
  /// The arguments count the template was made for.
  std::uint64_t argumentCount() const { return count_; }
  /// What the template holds: characters of code text, and steps.
  std::size_t size() const { return text_.size() + steps_.size(); }
  /// The expansion with `arguments` in place; they must be of argumentCount().
  Expansion fill(const MacroArguments& arguments, Arena& arena) const;
  /// The same with the arguments of a \def call (as many lists as argumentCount()).
  Expansion fill(const ArgumentLists& arguments, Arena& arena) const;
  /// The same with arguments given as their texts (as many as argumentCount()).
  Expansion fill(std::span<const TextView> arguments, Arena& arena) const;

  /// One piece of the expansion: code text, an argument's text (a piece of
  /// its own where it is not empty), or the trap that ends the pieces.
  struct Step {
    std::size_t from, to;   // the code text of the piece, where it is one
    std::int64_t argument;  // index of the argument put here, or kCodeText
    const char* trap;       // or the trap set here
  };
  static constexpr std::int64_t kCodeText = -1;

 private:
  template <class ArgumentText>
  Expansion fillWith(ArgumentText&& textOf, Arena& arena) const;
  std::u32string text_;
  std::vector<Step> steps_;
  std::uint64_t count_;
};

/// The body of the macro `meaning` (a TexNewCommand or TexDef) as a template
/// for `count` arguments, where it was met before: the meanings called last
/// are kept by the version of the macro table they were found in, `version`
/// (a number no other table is given, see PersistentMap::version), so that
/// what is kept is never taken for another meaning. nullptr at a meaning's
/// first call in a table (most macros called once are not worth a template)
/// and for a body too large to keep: the caller walks the body.
const SubstitutionTemplate* bodyTemplate(std::uint64_t version, const Tex& meaning, NodeList body, std::uint64_t count);

/// Appends the text of one \def body node with its references replaced.
void substituteDelimitedArguments(const ArgumentLists& arguments, const Tex& node, ExpansionBuilder& out);
/// Appends the text of one \def argument: braced elements lose their braces and blanks.
void delimitedArgumentText(std::span<const Tex* const> nodes, std::u32string& out);

}  // namespace morvane::macros
