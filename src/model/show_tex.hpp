// Printed form of nodes: a one-line text that shows a node with all its fields,
// the way the node would be written as a literal value (the kind's name, then
// the fields in declaration order). The fatal message about a bad \def
// parameter text holds it, so it must come out byte for byte. Only the
// characters 32 to 126 are written; every other character is an escape.
#pragma once

#include <span>
#include <string>

#include "model/tex.hpp"

namespace morvane {

/// Level of a value printed on its own: the top of a message, a list element.
inline constexpr int kTopLevel = 0;
/// Level of a value printed as a field of a node; wraps nodes, positions and negative numbers.
inline constexpr int kFieldLevel = 11;

/// Appends the printed form of `node` at `level` (wrapped in parentheses at 11 and above).
void showTexNode(int level, const Tex& node, std::string& out);

/// Appends "[]" or "[" node "," node ... "]", every node at level 0.
/// A NodeList converts to the span, and so does the tail of one.
void showTexList(std::span<const Tex* const> nodes, std::string& out);

/// Appends "Start line column" or "Stop line column" (wrapped at 11 and above).
void showPos(int level, const Pos& pos, std::string& out);

/// The printed form of a node list as a new string.
std::string showTexList(std::span<const Tex* const> nodes);

}  // namespace morvane
