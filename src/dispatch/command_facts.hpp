// Everything the dispatch's tables say about one command name, found with two
// lookups: the keyword level that owns it, its option and argument counts and
// whether it is a box, from the dispatch's own tables, and whether it is a
// text symbol, a font switch or a renderer command, from the renderer's
// record of it (which the renderer builds for its own lookups); and from
// these, the few levels of the chain that can take a command so named. The
// chain asks these questions of every command that has no meaning, several
// of them at several levels; one record, worked out the first time a name is
// asked about, answers them all, and a command read from the input keeps it
// in its name's record.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "dispatch/chain_level.hpp"
#include "model/text.hpp"

namespace morvane {
struct CommandName;
}

namespace morvane::dispatch {

struct CommandFacts {
  static constexpr std::int8_t kNoCount = -1;

  Level keywordLevel = Level::None;      // the keyword level that lists the name, if any
  std::int8_t optionCount = kNoCount;    // the option-count table's entry, or kNoCount
  std::int8_t argumentCount = kNoCount;  // the argument-count table's entry, or kNoCount
  bool textSymbol = false;               // a text-symbol name
  bool fontSwitch = false;               // a font or size switch
  bool rendererCommand = false;          // one of the renderer's named commands (with the backslash)
  bool boxCommand = false;               // a box command name, which the box level takes

  /// The levels of the chain whose entry tests these facts pass, in chain
  /// order: at most the name's keyword level, the text-symbol level, the
  /// value guess, the box level, the plain command and the table command.
  /// The starred macro's level is not among them: the macro table decides it.
  struct Candidates {
    static constexpr std::size_t kMax = 6;
    std::array<Level, kMax> levels{};
    std::uint8_t count = 0;
    std::span<const Level> view() const { return {levels.data(), count}; }
  };
  Candidates inText;     // read in running text or a definition's body
  Candidates inFormula;  // read in a formula

  bool hasOptionCount() const { return optionCount != kNoCount; }
  bool hasArgumentCount() const { return argumentCount != kNoCount; }
};

/// The facts of `name` (without its backslash). A name that no table lists
/// has the default facts, with the levels that take every name. The facts
/// are constant and live as long as the program.
const CommandFacts& commandFacts(TextView name);
/// The facts of the command named `fullName` (with its backslash), whose
/// hashName is `hash`.
const CommandFacts& fullNameFacts(TextView fullName, std::uint64_t hash);
/// fullNameFacts of the name of a record, kept in the record once worked out.
const CommandFacts& commandNameFacts(const CommandName& name);
/// readAsPlainInFormulas for the name of a record, with its facts.
bool givenAsReadInFormulas(const CommandName& name);

}  // namespace morvane::dispatch
