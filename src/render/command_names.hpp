// The renderer's named commands: every name that command-name dispatch tests
// before its table fallbacks, with the rule that gives the command's text.
// The names are tested in two runs, both in ascending order of character
// codes: run 1 (24 names, tested before the rule for two-character names) and
// run 2 (the other 249, all of three or more characters).
#pragma once

#include <cstdint>
#include <span>

#include "model/name_index.hpp"
#include "model/text.hpp"

namespace morvane::render {

enum class CommandRule : std::uint8_t {
  ArgumentText,       // the blank, then the arguments
  Accent,             // the blank, then the arguments, one letter with its accent when Latin-1 has it
  FirstArgument,      // the blank, then the first argument alone
  LastArgument,       // the blank, then the last argument alone
  FixedText,          // the blank, then the fixed text
  TextThenArguments,  // the blank, the fixed text, then the arguments
  Heading,            // a line feed, the heading arguments, a line feed
  FirstArgumentLine,  // a line feed, the first argument, a line feed
  ArgumentsLine,      // a line feed, the arguments, a line feed
  LineThenArguments,  // a line feed, then the arguments
  TitlePageData,      // the fixed text alone (a line feed and a placeholder)
  LineLayout,         // the blank, a line feed, then the arguments
  Item,               // the blank, a line feed, then the arguments or the list mark
  Url,                // the blank, "_URL_", then the arguments after the first
  ForeignLanguage,    // the blank, then the arguments after the first when there are two or more
  Ding,               // the blank, then the ding text of the arguments' text
};

struct NamedCommand {
  TextView name;  // with its backslash
  CommandRule rule;
  TextView text;  // the fixed text of the rules that print one
};

/// Whether `name` (with its backslash) is one of the named commands of the two
/// runs: the commands whose text the renderer decides by their name.
bool isRendererCommandName(TextView name);

/// Run 1 and run 2, each in its order of testing.
std::span<const NamedCommand> runOneCommands();
std::span<const NamedCommand> runTwoCommands();
/// The entry of run 1, or of run 2, named exactly `name`; nullptr when there is none.
const NamedCommand* findRunOneCommand(TextView name);
const NamedCommand* findRunTwoCommand(TextView name);
/// The hashed indexes of run 1 and run 2 by name.
const NameIndex<NamedCommand>& runOneIndex();
const NameIndex<NamedCommand>& runTwoIndex();

}  // namespace morvane::render
