// End-to-end cases: every tests/cases/**/NAME.tex is fed to the real program
// on standard input. NAME.out holds the expected standard output (exit status
// 0); NAME.err holds the expected standard error (exit status 1). NAME.args,
// when present, gives the program's arguments, one a line; NAME.rc, when
// present, the exit status expected instead. Bytes are compared exactly;
// "@PROJECT_VERSION@" in an expected file stands for the project's version.
// MORVANE_ACCEPT=1 rewrites the expected files from what the program printed,
// for review before committing.
//
// The program records parse errors only to report them, and its readers take
// the quick ways that allows. Every case without arguments is also converted
// in this process with errors recorded all along, where each reader takes its
// exact way: it must print the same bytes. NAME.no-exact-run, when present,
// says why a case is not: the exact readers remember a failure by its place in
// the document, and on some inputs made to defeat quick readers they then take
// far more than linear time.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "morvane/morvane.hpp"
#include "pipeline/conversion.hpp"
#include "pipeline/large_stack.hpp"

namespace fs = std::filesystem;

namespace {

struct Case {
  std::string name;
  fs::path input;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::vector<Case> discoverCases() {
  std::vector<Case> cases;
  for (const auto& entry : fs::recursive_directory_iterator(MORVANE_CASES_DIR)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".tex") continue;
    std::string name = fs::relative(entry.path(), MORVANE_CASES_DIR).replace_extension().string();
    for (char& c : name)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    cases.push_back({name, entry.path()});
  }
  std::sort(cases.begin(), cases.end(), [](const Case& a, const Case& b) { return a.name < b.name; });
  return cases;
}

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void spit(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

struct ProgramRun {
  std::string out, err;
  int status = -1;
};

/// `text` as one word of the shell.
std::string shellWord(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

/// The case's arguments, one a line, each quoted for the shell.
std::string arguments(const fs::path& input) {
  fs::path argsFile = input;
  argsFile.replace_extension(".args");
  std::string words;
  if (!fs::exists(argsFile)) return words;
  std::istringstream lines(slurp(argsFile));
  for (std::string line; std::getline(lines, line);) words += " " + shellWord(line);
  return words;
}

/// The expected bytes of a case, with the project's version filled in.
std::string expected(const fs::path& file) {
  std::string bytes = slurp(file);
  const std::string mark = "@PROJECT_VERSION@";
  for (auto at = bytes.find(mark); at != std::string::npos; at = bytes.find(mark, at))
    bytes.replace(at, mark.size(), MORVANE_VERSION);
  return bytes;
}

ProgramRun runProgram(const fs::path& input) {
  const fs::path dir = fs::temp_directory_path();
  const std::string stem = "morvane-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand());
  const fs::path out = dir / (stem + ".out"), err = dir / (stem + ".err");
  const std::string command = shellWord(MORVANE_BINARY) + arguments(input) + " < " + shellWord(input.string()) + " > " +
                              shellWord(out.string()) + " 2> " + shellWord(err.string());
  const int raw = std::system(command.c_str());
  ProgramRun run{slurp(out), slurp(err), WIFEXITED(raw) ? WEXITSTATUS(raw) : -1};
  fs::remove(out);
  fs::remove(err);
  return run;
}

/// The case converted in this process with every parse error recorded, as
/// the program would print it.
ProgramRun convertRecordingErrors(const fs::path& input) {
  const std::string bytes = slurp(input);
  morvane::pipeline::Latin1Document document(bytes.size());
  std::copy(bytes.begin(), bytes.end(), document.bytes());
  document.size = bytes.size();
  ProgramRun run;
  try {
    morvane::pipeline::Bytes out;
    morvane::pipeline::runOnLargeStack([&] {
      out = morvane::pipeline::convertLatin1(U"stdin", std::move(document),
                                             morvane::pipeline::ErrorRecording::Always);
    });
    run.out = std::string(out.view());
    run.status = 0;
  } catch (const morvane::Fatal& stop) {
    run.err = std::string("morvane: ") + stop.what() + "\n";
    run.status = 1;
  }
  return run;
}

class Cases : public testing::TestWithParam<Case> {};

TEST_P(Cases, ProgramPrintsTheExpectedBytes) {
  const Case& c = GetParam();
  fs::path outFile = c.input, errFile = c.input, rcFile = c.input;
  outFile.replace_extension(".out");
  errFile.replace_extension(".err");
  rcFile.replace_extension(".rc");
  const bool accept = std::getenv("MORVANE_ACCEPT") != nullptr;
  const ProgramRun run = runProgram(c.input);
  if (accept) {
    fs::remove(outFile);
    fs::remove(errFile);
    fs::remove(rcFile);
    if (run.status == 0) spit(outFile, run.out);
    else spit(errFile, run.err);
    if (run.status != 0 && run.status != 1) spit(rcFile, std::to_string(run.status) + "\n");
    return;
  }
  const bool hasOut = fs::exists(outFile), hasErr = fs::exists(errFile);
  ASSERT_TRUE(hasOut != hasErr) << c.input << ": needs exactly one of .out and .err";
  const int status = fs::exists(rcFile) ? std::stoi(slurp(rcFile)) : hasOut ? 0 : 1;
  EXPECT_EQ(run.status, status) << run.err;
  if (hasOut) {
    EXPECT_EQ(run.out, expected(outFile));
    EXPECT_EQ(run.err, "");
  } else {
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, expected(errFile));
  }
  fs::path noExactFile = c.input;
  noExactFile.replace_extension(".no-exact-run");
  if (!arguments(c.input).empty() || fs::exists(noExactFile)) return;
  const ProgramRun recorded = convertRecordingErrors(c.input);
  EXPECT_EQ(recorded.status, run.status) << "with errors recorded";
  EXPECT_EQ(recorded.out, run.out) << "with errors recorded";
  EXPECT_EQ(recorded.err, run.err) << "with errors recorded";
}

TEST(Program, ReadsAPipeAsItReadsAFile) {
  // Larger than the first buffer a pipe is read into, so that it grows.
  std::string document;
  for (int i = 0; i < 40000; ++i) document += "x~y\t z\r\n\r\n";
  const fs::path input = fs::temp_directory_path() / ("morvane-e2e-pipe-" + std::to_string(::getpid()) + ".tex");
  spit(input, document);
  const ProgramRun fromFile = runProgram(input);
  const fs::path out = input.string() + ".out";
  const std::string command = "cat " + shellWord(input.string()) + " | " + shellWord(MORVANE_BINARY) + " > " +
                              shellWord(out.string());
  const int raw = std::system(command.c_str());
  const std::string fromPipe = slurp(out);
  fs::remove(out);
  fs::remove(input);
  ASSERT_EQ(fromFile.status, 0) << fromFile.err;
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0);
  EXPECT_EQ(fromFile.out.substr(0, 12), "x y z\nx y z\n");
  EXPECT_EQ(fromFile.out.size(), 6u * 40000 + 1);
  EXPECT_EQ(fromPipe, fromFile.out);
}

INSTANTIATE_TEST_SUITE_P(Files, Cases, testing::ValuesIn(discoverCases()),
                         [](const auto& p) { return p.param.name; });

}  // namespace
