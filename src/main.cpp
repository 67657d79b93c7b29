// The program: reads a LaTeX document on standard input as ISO 8859-1 and
// writes its plain text and one line feed on standard output. Its arguments
// (command_line.hpp) only ask for the usage text or the version.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "command_line.hpp"
#include "morvane/morvane.hpp"
#include "pipeline/conversion.hpp"
#include "pipeline/large_stack.hpp"
#include "pipeline/latin1_output.hpp"

namespace {

std::string programName(const char* argv0) {
  std::string name = argv0 ? argv0 : "morvane";
  const auto slash = name.find_last_of("/\\");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

[[noreturn]] void stop(const std::string& program, const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s\n", program.c_str(), message.c_str());
  std::exit(1);
}

void write(const std::string& program, const std::string& bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0) {
    // The reader stopped reading: that is no failure of the filter.
    if (errno == EPIPE) std::_Exit(0);
    stop(program, "<stdout>: write failed");
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program = programName(argv[0]);
  std::signal(SIGPIPE, SIG_IGN);
  if (const auto answer = morvane::cli::answerArguments(program, {argv + 1, argv + argc})) {
    std::fputs(answer->err.c_str(), stderr);
    write(program, answer->out);
    return answer->status;
  }

  std::string bytes;
  char buffer[1 << 16];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;) bytes.append(buffer, n);
  if (std::ferror(stdin)) stop(program, "<stdin>: read failed");
  // Each byte is the ISO 8859-1 character of the same code.
  std::u32string document(bytes.size(), U'\0');
  const auto* const bytesRead = reinterpret_cast<const unsigned char*>(bytes.data());
  char32_t* const characters = document.data();
  for (std::size_t i = 0, n = bytes.size(); i < n; ++i) characters[i] = bytesRead[i];
  std::string().swap(bytes);

  std::u32string text;
  try {
    // The document is handed over: the conversion normalises it in place
    // instead of keeping a copy of its own.
    morvane::pipeline::runOnLargeStack(
        [&] { text = morvane::pipeline::convertOwned(U"stdin", std::move(document)); });
  } catch (const morvane::Fatal& fatal) {
    stop(program, fatal.what());
  }
  // One byte per character; a character beyond ISO 8859-1 as a reader of it reads it.
  std::string out = morvane::pipeline::latin1Output(text);
  out.push_back('\n');
  write(program, out);
  return 0;
}
