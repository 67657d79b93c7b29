// The program's command line: the document always comes on standard input, so
// the only arguments are the requests for the usage text and the version.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace morvane::cli {

/// What the arguments ask for instead of a conversion: the text to print on
/// standard output or standard error, and the exit status.
struct Answer {
  std::string out;
  std::string err;
  int status = 0;
};

/// Nothing when there are no arguments (convert standard input). `--help` or
/// `-h` gives the usage text and `--version` the version, both with status 0;
/// any other argument is a usage error (status 2) naming the first such one.
std::optional<Answer> answerArguments(std::string_view program, std::span<char* const> arguments);

}  // namespace morvane::cli
