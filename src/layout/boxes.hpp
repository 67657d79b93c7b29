// Box commands: the readers that take the arguments of the box-making
// commands. Sizes, positions, options and scale factors are read and dropped,
// so no dimension reaches the text, while the boxed text stays in the tree:
// as the one argument of a TexCommand for the names of `boxCommandNames`, and
// as the text group itself, standing for the whole command, for \circle,
// \makebox, \framebox, \raisebox, \resizebox and \scalebox.
//
// The readers run just after the command name. The command alternatives
// (`...Command`) carry the command chain's name test: any other name fails
// at once, without consuming input, with an empty message.
#pragma once

#include "combinators/grammar.hpp"
#include "combinators/primitives.hpp"

namespace morvane::layout {

/// The 17 box command names, without backslash; only membership counts.
inline constexpr TextView boxCommandNames[] = {U"vtop",      U"mbox",         U"vbox",
                                               U"hbox",      U"fbox",         U"scalebox",
                                               U"framebox",  U"splittextbox", U"stopririzovibox",
                                               U"rotatebox", U"raisebox",     U"reflectbox",
                                               U"parbox",    U"ovalbox",      U"boxed",
                                               U"doublebox", U"shadowbox"};
/// Whether `name` (without backslash) is one of `boxCommandNames`.
bool isBoxCommandName(TextView name);

/// A box of `boxCommandNames`: blanks, an optional size ("to", "in" or
/// "spread" and a value), an optional value, any bracket options and an
/// optional text group read in mode "tex", as a TexCommand "\name" whose one
/// argument is the group. Once the name is accepted it always succeeds.
Reply<const Tex*> boxCommand(const Cursor& afterName, Env& env, Mode mode, Point elementStart, Text blank,
                             TextView name);

/// "[" at once, a value, blanks, "]"; tentative as a whole. Yields "]".
Reply<Text> bracketedRegisterValue(const Cursor& at, Env& env, Mode mode);
/// "{" at once, a value, blanks, "}"; not tentative. Yields "}".
Reply<Text> skipBracedValue(const Cursor& at, Env& env, Mode mode);

/// The argument readers: each yields the text group's node, read in `mode`,
/// and is tentative as a whole.
/// \circle: the group.
Reply<const Tex*> circleArguments(const Cursor& at, Env& env, Mode mode);
/// \makebox and \framebox: an optional width "[value]", an optional position
/// "[text]" and the group.
Reply<const Tex*> makeboxArguments(const Cursor& at, Env& env, Mode mode);
Reply<const Tex*> frameboxArguments(const Cursor& at, Env& env, Mode mode);
/// \raisebox: the lift "{value}", up to two "[value]" (height and depth) and the group.
Reply<const Tex*> raiseboxArguments(const Cursor& at, Env& env, Mode mode);
/// \resizebox: a width and a height, each "{" then "!" or a value then "}", and the group.
Reply<const Tex*> resizeboxArguments(const Cursor& at, Env& env, Mode mode);
/// \scalebox: the factor "{value}", an optional vertical factor "[value]" and the group.
Reply<const Tex*> scaleboxArguments(const Cursor& at, Env& env, Mode mode);

/// `node` with `blank` put in front of its own blank text; nothing else
/// changes. A reader whose text group stands for the command gives the group
/// the blanks that were read before the command.
const Tex* withLeadingBlank(const Tex* node, Text blank, Arena& arena);

/// Command alternatives of the chain, run just after the control sequence
/// with the element start, the command's blank text and its name without
/// backslash. The named ones yield the text group carrying the command's
/// blank text in front of its own; `boxCommandAlternative` yields the box.
Reply<const Tex*> circleCommand(const Cursor& afterName, Env& env, Mode mode, Point elementStart, Text blank,
                                TextView name);
Reply<const Tex*> makeboxCommand(const Cursor& afterName, Env& env, Mode mode, Point elementStart, Text blank,
                                 TextView name);
Reply<const Tex*> frameboxCommand(const Cursor& afterName, Env& env, Mode mode, Point elementStart, Text blank,
                                  TextView name);
Reply<const Tex*> raiseboxCommand(const Cursor& afterName, Env& env, Mode mode, Point elementStart, Text blank,
                                  TextView name);
Reply<const Tex*> resizeboxCommand(const Cursor& afterName, Env& env, Mode mode, Point elementStart, Text blank,
                                   TextView name);
Reply<const Tex*> scaleboxCommand(const Cursor& afterName, Env& env, Mode mode, Point elementStart, Text blank,
                                  TextView name);
Reply<const Tex*> boxCommandAlternative(const Cursor& afterName, Env& env, Mode mode, Point elementStart, Text blank,
                                        TextView name);

}  // namespace morvane::layout
