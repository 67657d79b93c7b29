// The program: reads a LaTeX document on standard input as ISO 8859-1 and
// writes its plain text and one line feed on standard output. Its arguments
// (command_line.hpp) only ask for the usage text or the version.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "command_line.hpp"
#include "model/fatal_messages.hpp"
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

void write(const std::string& program, std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0) {
    // The reader stopped reading: that is no failure of the filter.
    if (errno == EPIPE) std::_Exit(0);
    stop(program, "<stdout>: write failed");
  }
}

/// Reads standard input to `bytes` until it ends or `capacity` bytes are
/// there; `size` is how many there are.
void readUpTo(char* bytes, std::size_t capacity, std::size_t& size) {
  while (size < capacity) {
    const std::size_t n = std::fread(bytes + size, 1, capacity - size, stdin);
    if (n == 0) break;
    size += n;
  }
}

/// All of standard input, in the end of the buffer that its characters will
/// take. A file is read straight there; other input (or a file that grows
/// as it is read) first to a buffer that doubles as it fills.
morvane::pipeline::Latin1Document readStandardInput(const std::string& program) {
  using morvane::pipeline::Latin1Document;
  morvane::pipeline::Bytes bytes;
  std::size_t capacity = 1 << 16;
  struct stat status;
  if (fstat(STDIN_FILENO, &status) == 0 && S_ISREG(status.st_mode)) {
    const off_t at = lseek(STDIN_FILENO, 0, SEEK_CUR);
    if (at >= 0 && status.st_size > at) {
      // One byte more than the file holds shows that it ends there.
      Latin1Document document(static_cast<std::size_t>(status.st_size - at) + 1);
      readUpTo(document.bytes(), document.capacity(), document.size);
      if (std::ferror(stdin)) stop(program, "<stdin>: read failed");
      if (document.size < document.capacity()) return document;
      capacity = 2 * document.capacity();
      bytes = morvane::pipeline::Bytes{morvane::pipeline::Bytes::room(capacity), document.size};
      std::memcpy(bytes.data(), document.bytes(), document.size);
    }
  }
  if (!bytes.storage) bytes.storage = morvane::pipeline::Bytes::room(capacity);
  for (;;) {
    readUpTo(bytes.data(), capacity, bytes.size);
    if (bytes.size < capacity || std::ferror(stdin)) break;
    std::unique_ptr<char32_t[]> larger = morvane::pipeline::Bytes::room(2 * capacity);
    std::memcpy(larger.get(), bytes.data(), bytes.size);
    bytes.storage = std::move(larger);
    capacity *= 2;
  }
  if (std::ferror(stdin)) stop(program, "<stdin>: read failed");
  Latin1Document document(bytes.size);
  std::memcpy(document.bytes(), bytes.data(), bytes.size);
  document.size = bytes.size;
  return document;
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
      return readStandardInput(program);
    } catch (const std::bad_alloc&) {
      stop(program, std::string(morvane::messages::kOutOfMemory));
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
