// Skips and colours: the vertical and horizontal skip families with their
// length, the arrow declaration \newarrow, the colour definitions and
// switches, and the commands that colour a text. Lengths, colour models and
// colour names are read and dropped; a coloured text stays as the one
// argument of its command.
#pragma once

#include "combinators/grammar.hpp"
#include "combinators/primitives.hpp"

namespace morvane::layout {

/// A vertical skip's value; yields the blank line that stands for the skip.
/// Tentative as a whole.
Reply<const Tex*> vskipArguments(const Cursor& at, Env& env, Mode mode);
/// A horizontal skip's value; yields emptyNode (the chain keeps the blanks
/// read before the command in its place). Tentative as a whole.
Reply<const Tex*> hspaceArguments(const Cursor& at, Env& env, Mode mode);

/// \newarrow: exactly six argument items, dropped. Tentative as a whole.
Reply<const Tex*> newarrowArguments(const Cursor& at, Env& env, Mode mode);

/// \definecolor: three groups (name, model, specification), dropped.
/// Tentative as a whole.
Reply<const Tex*> definecolorArguments(const Cursor& at, Env& env, Mode mode);
/// \color and \pagecolor: an optional model "[text]" and one group, dropped.
/// Tentative as a whole.
Reply<const Tex*> colorArguments(const Cursor& at, Env& env, Mode mode);

/// \textcolor and \colorbox: an optional model "[text]", the colour group and
/// the text group; a TexCommand of the name as read whose one argument is the
/// text group. \fcolorbox: the frame and background colour groups and the
/// text group; the same command, named "\colorbox". Both tentative as a whole.
Reply<const Tex*> textcolorCommand(const Cursor& afterName, Env& env, Mode mode, Point elementStart, Text blank,
                                   TextView name);
Reply<const Tex*> fcolorboxCommand(const Cursor& afterName, Env& env, Mode mode, Point elementStart, Text blank,
                                   TextView name);

}  // namespace morvane::layout
