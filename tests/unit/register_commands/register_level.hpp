// Runs a register command of the keyword chain as the command dispatch would,
// through the level runner of the definition commands: the command's blank
// text becomes the node it leaves in the tree.
#pragma once

#include "definitions/command_context.hpp"
#include "register_commands/register_command.hpp"
#include "unit/definitions/level_runner.hpp"

namespace morvane::register_commands::test {

template <RegisterCommandReader Read>
Reply<const Tex*> level(const Cursor& afterName, Env& env, const definitions::CommandContext& c) {
  return Read(afterName, env, RegisterCommand{c.mode, c.start, c.blankBefore, definitions::blankNode(c, env.arena)});
}

/// A case of a register command that leaves the state as it was.
struct ReadCase {
  const char* name;
  std::string input;  // starts with the command, or with blanks and the command
  bool ok;
  bool consumed;
  std::string rest;  // after a success
};
inline void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

/// Runs `read` on the case in both error modes and in `mode`: a success
/// leaves the blank text before the command, the rest given and the state.
inline void expectRead(morvane::test::Level read, const ReadCase& c, Mode mode = Mode::Tex) {
  const auto out = morvane::test::runLevelBoth(read, c.input, "\\none", nullptr, mode);
  EXPECT_EQ(out.ok, c.ok);
  EXPECT_EQ(out.consumed, c.consumed);
  if (!out.ok || !c.ok) return;
  const std::size_t backslash = c.input.find('\\');
  EXPECT_EQ(out.value, "TexEmpty \"" + c.input.substr(0, backslash) + '"');
  EXPECT_EQ(out.rest, c.rest);
  EXPECT_TRUE(out.stateUnchanged);
}

}  // namespace morvane::register_commands::test
