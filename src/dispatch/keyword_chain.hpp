// The keyword chain: 66 alternatives tried in a fixed order for a command
// that has no meaning in the macro table (or whose register value or macro
// call cannot be read), then the chain's end. Every level starts from the
// cursor right after the command's name. A level first tests the name (at a
// few levels the mode or a table); when the test fails it fails without
// consuming input and the next level runs. The first level that succeeds
// decides the command; a failure after consuming input ends the chain at a
// level that is not tentative. The errors of the levels tried are merged in
// chain order.
#pragma once

#include <span>
#include <string_view>

#include "dispatch/chain_level.hpp"
#include "dispatch/command_context.hpp"

namespace morvane::dispatch {

/// What decides whether a level's alternative runs.
enum class EntryTest : std::uint8_t {
  Names,          // the name is one of the level's names
  StarredMacro,   // the name ends in '*' and the name without it is a user macro
  TextSymbol,     // the name is a text-symbol name
  ValueFallback,  // running text, and the name is in no count table nor font or renderer list
  BoxNames,       // the name is a box name
  MathMode,       // the mode is "math"
  Always,         // every name
};

struct ChainLevel {
  Level level;                   // the level of this row
  std::string_view alternative;  // the alternative's name
  EntryTest test;
  std::span<const TextView> names;  // the names of an EntryTest::Names level
  bool tentative;                   // a failure after consuming input lets the chain go on
  LevelReader read;                 // the alternative's reader
};

/// The 66 levels, in chain order.
std::span<const ChainLevel> keywordChain();
/// The row of `level` (not Level::None).
const ChainLevel& chainLevel(Level level);

/// The levels of the chain, in chain order, whose entry tests a command whose
/// name has `facts` passes when read in `mode` (the starred macro's aside).
CommandFacts::Candidates candidateLevels(const CommandFacts& facts, Mode mode);

/// The level whose names hold `name`, or Level::None.
Level keywordLevelOf(TextView name);

/// Whether no level but the plain command's can take a command named `name`
/// (without its backslash) with the facts `facts` in `mode`: in a formula, a
/// name that no keyword level, text-symbol or box table lists and that does
/// not end in '*' (a starred macro). Most commands of a formula are such.
inline bool onlyPlainCommand(Mode mode, const CommandFacts& facts, TextView name) {
  return mode == Mode::Math && facts.keywordLevel == Level::None && !facts.textSymbol && !facts.boxCommand &&
         (name.empty() || name.back() != U'*');
}

/// Whether the first level that can take a command named `name` (without
/// its backslash) with the facts `facts` in a formula gives the command as
/// read and consumes nothing: the plain command's (see onlyPlainCommand), or
/// for a text-symbol name the text-symbol level, which comes before the box
/// level and reads as the plain command does.
inline bool readAsPlainInFormulas(const CommandFacts& facts, TextView name) {
  return facts.keywordLevel == Level::None && (facts.textSymbol || !facts.boxCommand) &&
         (name.empty() || name.back() != U'*');
}

/// Runs the chain for `command` on the cursor right after its name, starting
/// from the error `initial`. Fails without consuming input, with the merged
/// error, when no level accepts the command.
Reply<const Tex*> commandAlternatives(const Cursor& afterName, Env& env, const CommandContext& command,
                                      ParseError initial);

}  // namespace morvane::dispatch
