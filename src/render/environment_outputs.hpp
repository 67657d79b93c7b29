// Environment outputs: the text of a `\begin` ... `\end` environment, decided
// by its opening text alone.
#pragma once

#include <string>

#include "model/tex.hpp"
#include "render/show_morvane.hpp"

namespace morvane::render {

/// Appends the text of a TexGroup node.
void renderEnvironment(const TexDelimited& group, TextOut& out, Cleaning cleaning = Cleaning::None);

/// How the text of environment `name` is made of its body, for a body
/// rendered item by item as it is read: its blank, then what its items print
/// (`Contents`); the same without the column count and heading that come
/// first (`Columns`: a brace group, and directly after it "[", what follows
/// up to the first "]" and that "]", when there is one); a line feed, its
/// blank, what its items print and a line feed (`Lines`: a list); the same
/// without the blank (`LinesWithoutBlank`: an abstract); or otherwise.
enum class BodyText { Other, Contents, Columns, Lines, LinesWithoutBlank };
BodyText bodyTextOf(TextView name);
/// Whether `node`, the item after a multi-column body's count, opens its
/// heading (a "[" with no blank before it), and whether a later item closes
/// it (a "]").
bool opensColumnsHeading(const Tex& node);
bool closesColumnsHeading(const Tex& node);

}  // namespace morvane::render
