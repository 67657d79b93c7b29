// morvane: LaTeX to plain running text for prose checkers.
//
// Both calls may run on several threads at once: conversions share only the
// program's own tables about command names, each entry of which is worked out
// once and then read alike by all. What a conversion builds (its nodes, the
// record of every command name it reads) is given back when it returns.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace morvane {

/// A fatal stop: the run ends with this message (the program prints it after "morvane: ").
class Fatal : public std::runtime_error {
 public:
  explicit Fatal(const std::string& message) : std::runtime_error(message) {}
};

/// Converts a document (one character per code point, ISO 8859-1 input) to plain text.
/// `sourceName` appears only in parse-failure messages. Throws Fatal.
std::u32string morvane(std::u32string_view sourceName, std::u32string_view document);

/// Converts the file at `path` and breaks each line of the result at sentence ends.
/// Throws Fatal for a fatal stop and std::runtime_error when the file cannot be read or decoded.
std::u32string morvaneFile(const std::string& path);

}  // namespace morvane
