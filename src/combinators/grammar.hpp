// The grammar's doors between modules. The element parser reads some of its
// alternatives and commands through readers of modules
// that themselves read nested material with the element parser; those modules
// stand above the parser, so the parser reaches them through this table, which
// the conversion fills once. A null entry is a reader that is not there: it
// fails without consuming input, with an error at its start that holds no
// message, and the element parser goes on to its next alternative. The table
// also holds the end texts of the modules' item loops, for the failure memo.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "combinators/end_texts.hpp"
#include "combinators/reply.hpp"

namespace morvane {

struct Env;
struct CommandName;

/// Parse mode: "tex" for running text, "math" inside formulas, "def" inside definitions.
enum class Mode : std::uint8_t { Tex, Math, Def };

/// A reader of one node in a mode.
using NodeReader = Reply<const Tex*> (*)(const Cursor& at, Env& env, Mode mode);
/// A reader run after the blanks of an element: it gets the element start and the blank text.
using StartedReader = Reply<const Tex*> (*)(const Cursor& afterBlanks, Env& env, Mode mode, Point elementStart,
                                            Text blank);
/// The command dispatch: run after the control sequence `command` was read.
using DispatchReader = Reply<const Tex*> (*)(const Cursor& afterName, Env& env, Mode mode, Point elementStart,
                                             const Tex* command);

/// Whether the dispatch, run with errors off in mode "math" on the command
/// whose name record is `name` and after whose name the state is `state`,
/// gives the command as read and reads nothing after the name.
using PlainCommandTest = bool (*)(const CommandName& name, const TexState& state, const Env& env);

/// The number of slots for element alternatives of modules above the parser.
inline constexpr std::size_t kElementDoorSlots = 8;

struct Grammar {
  // The element alternatives that modules above the parser provide, each in
  // the slot the parser names (parser/element_doors.hpp); a slot no module
  // fills stays null.
  std::array<StartedReader, kElementDoorSlots> elementDoors{};
  // Element alternative 11, after the control sequence.
  DispatchReader commandDispatch = nullptr;
  // What the dispatch does with a formula's command, told without running it.
  PlainCommandTest plainMathCommand = nullptr;

  // The parser's own entries, for the modules below it (macro expansion reads
  // nested material with them). Filled by the conversion with the parser's readers.
  NodeReader parseExpr = nullptr;
  NodeReader parseGroupArg = nullptr;

  // The end texts of the modules' item loops, as the remembered loops note
  // them (none: a loop is then known to fail only from records of its own kind).
  EndTexts endTexts;
};

}  // namespace morvane
