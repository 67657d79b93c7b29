// End-to-end cases: every tests/cases/**/NAME.tex is fed to the real program
// on standard input. NAME.out holds the expected standard output (exit status
// 0); NAME.err holds the expected standard error (exit status 1). NAME.args,
// when present, gives the program's arguments, one a line; NAME.rc, when
// present, the exit status expected instead; NAME.nesting, when present, the
// levels of nesting the case needs: where the program's nesting bound is
// lower (a build with a small conversion stack), the case is skipped. Bytes
// are compared exactly; "@PROJECT_VERSION@" in an expected file stands for the
// project's version and "@NESTING_BOUND@" for the program's nesting bound.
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

#include "combinators/input.hpp"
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

/// `bytes` with every `mark` replaced by `value`.
void fillIn(std::string& bytes, const std::string& mark, const std::string& value) {
  for (auto at = bytes.find(mark); at != std::string::npos; at = bytes.find(mark, at + value.size()))
    bytes.replace(at, mark.size(), value);
}

/// The expected bytes of a case, with the project's version and the nesting bound filled in.
std::string expected(const fs::path& file) {
  std::string bytes = slurp(file);
  fillIn(bytes, "@PROJECT_VERSION@", MORVANE_VERSION);
  fillIn(bytes, "@NESTING_BOUND@", std::to_string(morvane::pipeline::kConversionNestingBound));
  return bytes;
}

/// A file name of its own in the directory for temporary files.
fs::path temporaryFile(const std::string& what) {
  return fs::temp_directory_path() /
         ("morvane-e2e-" + what + "-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()));
}

ProgramRun runProgram(const fs::path& input) {
  const fs::path stem = temporaryFile("run");
  const fs::path out = stem.string() + ".out", err = stem.string() + ".err";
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
    morvane::pipeline::runOnLargeStack([&](std::uint32_t nestingBound) {
      out = morvane::pipeline::convertLatin1(U"stdin", std::move(document), nestingBound,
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
  fs::path outFile = c.input, errFile = c.input, rcFile = c.input, nestingFile = c.input;
  outFile.replace_extension(".out");
  errFile.replace_extension(".err");
  rcFile.replace_extension(".rc");
  nestingFile.replace_extension(".nesting");
  if (fs::exists(nestingFile)) {
    const unsigned long needed = std::stoul(slurp(nestingFile));
    if (needed > morvane::pipeline::kConversionNestingBound)
      GTEST_SKIP() << "needs " << needed << " levels of nesting; the program's bound is "
                   << morvane::pipeline::kConversionNestingBound;
  }
  const bool accept = std::getenv("MORVANE_ACCEPT") != nullptr;
  const ProgramRun run = runProgram(c.input);
  if (accept) {
    fs::remove(outFile);
    fs::remove(errFile);
    fs::remove(rcFile);
    if (run.status == 0)
      spit(outFile, run.out);
    else
      spit(errFile, run.err);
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
  const fs::path input = temporaryFile("pipe");
  spit(input, document);
  const ProgramRun fromFile = runProgram(input);
  const fs::path out = input.string() + ".out";
  const std::string command =
      "cat " + shellWord(input.string()) + " | " + shellWord(MORVANE_BINARY) + " > " + shellWord(out.string());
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

// Openers repeated past the nesting bound, each inside the one before: the
// readers that take the most stack a level. Wherever the bound lies, the run
// ends in the nesting stop, never for want of stack.
struct DeepCase {
  const char* name;
  const char* before;
  const char* opener;
  int count;
};
void PrintTo(const DeepCase& c, std::ostream* os) { *os << c.name; }
class DeepNesting : public testing::TestWithParam<DeepCase> {};

TEST_P(DeepNesting, StopsAtTheNestingBound) {
  const DeepCase& c = GetParam();
  std::string document = c.before;
  for (int i = 0; i < c.count; ++i) document += c.opener;
  const fs::path input = temporaryFile("deep");
  spit(input, document + "a\n");
  const ProgramRun run = runProgram(input);
  fs::remove(input);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "morvane: Nesting too deep: more than " +
                         std::to_string(morvane::pipeline::kConversionNestingBound) +
                         " nested groups, arguments or environments.\n");
}

INSTANTIATE_TEST_SUITE_P(
    Openers, DeepNesting,
    testing::Values(DeepCase{"environments", "", "\\begin{x}", 5001},
                    DeepCase{"environment_options", "", "\\begin{x}[", 5001},
                    DeepCase{"environment_definitions", "", "\\newenvironment{", 5001},
                    DeepCase{"bold_arguments", "", "\\textbf{", 4900}, DeepCase{"box_options", "", "\\parbox[", 5001},
                    DeepCase{"boxes", "", "\\mbox{", 5001}, DeepCase{"urls", "", "\\url{a ", 6000},
                    DeepCase{"optional_macro_arguments", "\\newcommand{\\x}[2][o]{#1#2}", "\\x[", 5001},
                    DeepCase{"fractions", "$", "\\frac{", 5001}, DeepCase{"math_in_text", "", "\\ensuremath{", 5001}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Program, StopsAtOnceOnAFileOfMoreCharactersThanADocumentMayHave) {
  // A file without data of its own: it takes no room on the disk.
  const fs::path input = temporaryFile("large");
  spit(input, "");
  fs::resize_file(input, morvane::kMaxDocumentCharacters + 1);
  const ProgramRun run = runProgram(input);
  fs::remove(input);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "morvane: Document too large: more than 4294967295 characters.\n");
}

INSTANTIATE_TEST_SUITE_P(Files, Cases, testing::ValuesIn(discoverCases()), [](const auto& p) { return p.param.name; });

}  // namespace
