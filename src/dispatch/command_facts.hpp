// Everything the dispatch's tables say about one command name, found with two
// lookups: the keyword level that owns it, its option and argument counts and
// whether it is a box, from the dispatch's own record of the name, and whether
// it is a text symbol, a font switch or a renderer command, from the
// renderer's record of it (which the renderer builds for its own lookups).
// The chain asks these questions of every command that has no meaning,
// several of them at several levels; a command read from the input keeps
// both records in its name's record.
#pragma once

#include <cstdint>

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

  bool hasOptionCount() const { return optionCount != kNoCount; }
  bool hasArgumentCount() const { return argumentCount != kNoCount; }
};

/// The facts of `name` (without its backslash). A name that no table lists
/// has the default facts.
CommandFacts commandFacts(TextView name);
/// The facts of the command named `fullName` (with its backslash), whose
/// hashName is `hash`.
CommandFacts fullNameFacts(TextView fullName, std::uint64_t hash);
/// fullNameFacts of the name of a record, kept in the record once worked out.
CommandFacts commandNameFacts(const CommandName& name);
/// onlyPlainCommand in mode "math" for the name of a record, with its facts.
bool onlyPlainInFormulas(const CommandName& name);

}  // namespace morvane::dispatch
