/*
 * Turns the argument list into a finished answer, texts and exit status, and leaves printing and
 * exiting to the caller.
 */
#include "command_line.hpp"

namespace morvane::cli {

namespace {

std::string usage(std::string_view program) {
  const std::string name(program);
  return "Usage: " + name +
         " < document.tex > document.txt\n"
         "Reads a LaTeX document (ISO 8859-1) on standard input and writes its running\n"
         "text on standard output, with placeholder words such as _MATH_ for material\n"
         "that is not prose.\n"
         "\n"
         "  -h, --help     print this text and exit\n"
         "      --version  print the version and exit\n"
         "\n"
         "Exit status: 0 when the text is written, 1 when the document stops the run,\n"
         "2 for an argument it does not take.\n";
}

}  // namespace

std::optional<Answer> answerArguments(std::string_view program, std::span<char* const> arguments) {
  if (arguments.empty()) return std::nullopt;
  // Every argument is checked before a request is answered, so "--help extra" gives the error with
  // status 2, not the usage text.
  for (const std::string_view argument : arguments) {
    if (argument != "--help" && argument != "-h" && argument != "--version")
      return Answer{"",
                    std::string(program) + ": unexpected argument '" + std::string(argument) +
                        "': the document is read from standard input (see --help)\n",
                    2};
  }
  // The first argument alone picks the answer: "--version --help" gives the version, "--help
  // --version" the usage. The early return for an empty list is what makes front() valid here.
  if (std::string_view(arguments.front()) == "--version")
    return Answer{std::string(program) + " " MORVANE_VERSION "\n", "", 0};
  return Answer{usage(program), "", 0};
}

}  // namespace morvane::cli
