// Shown texts: a text written as a quoted literal with escapes. One routine
// serves the printed form of nodes and the texts quoted in parse errors.
#pragma once

#include <string>

#include "model/text.hpp"

namespace morvane {

/// Appends `text` between double quotes, escaped (a double quote and a backslash
/// get a backslash; control characters, 127 and everything above 126 are escapes).
void showQuotedText(TextView text, std::string& out);
std::string showQuotedText(TextView text);

/// A single character between single quotes, with the same escapes
/// (a single quote gets a backslash here; a double quote does not).
std::string showCharLiteral(char32_t c);

}  // namespace morvane
