// The text of a command node: the prelude ("{" and names that begin with
// "\LET"), then the command-name dispatch.
#pragma once

#include <string>

#include "model/tex.hpp"

namespace morvane::render {

/// Appends the text of `command`.
void renderCommand(const TexCommand& command, std::u32string& out);

}  // namespace morvane::render
