// Environment outputs: the text of a `\begin` ... `\end` environment, decided
// by its opening text alone.
#pragma once

#include <string>

#include "model/tex.hpp"
#include "render/show_morvane.hpp"

namespace morvane::render {

/// Appends the text of a TexGroup node.
void renderEnvironment(const TexDelimited& group, std::u32string& out, Cleaning cleaning = Cleaning::None);

}  // namespace morvane::render
