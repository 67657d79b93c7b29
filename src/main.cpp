// The program: reads a LaTeX document on standard input as ISO 8859-1 and
// writes its plain text and one line feed on standard output. Its arguments
// (command_line.hpp) only ask for the usage text or the version.
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "command_line.hpp"
#include "model/fatal_messages.hpp"
#include "morvane/morvane.hpp"
#include "pipeline/conversion.hpp"
#include "pipeline/large_stack.hpp"
#include "pipeline/latin1_output.hpp"
#include "pipeline/read_document.hpp"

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

void write(const std::string& program, std::string_view bytes) {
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

  // Each byte is the ISO 8859-1 character of the same code.
  morvane::pipeline::Latin1Document document = [&] {
    try {
      return morvane::pipeline::readLatin1Document(stdin);
    } catch (const morvane::Fatal& fatal) {
      stop(program, fatal.what());
    } catch (const std::bad_alloc&) {
      stop(program, std::string(morvane::messages::kOutOfMemory));
    } catch (const std::runtime_error& failure) {
      stop(program, std::string("<stdin>: ") + failure.what());
    }
  }();
  morvane::pipeline::Bytes out;
  try {
    // The document is handed over: the conversion widens it as it normalises
    // it instead of keeping a copy of its own.
    morvane::pipeline::runOnLargeStack([&](std::uint32_t nestingBound) {
      out = morvane::pipeline::convertLatin1(U"stdin", std::move(document), nestingBound);
    });
  } catch (const morvane::Fatal& fatal) {
    stop(program, fatal.what());
  }
  write(program, out.view());
  return 0;
}
