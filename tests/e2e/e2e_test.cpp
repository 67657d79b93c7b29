// End-to-end cases: every tests/cases/**/NAME.tex is fed to the real program
// on standard input. NAME.out holds the expected standard output (exit status
// 0); NAME.err holds the expected standard error (exit status 1). Bytes are
// compared exactly. MORVANE_ACCEPT=1 rewrites the expected files from what the
// program printed, for review before committing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

ProgramRun runProgram(const fs::path& input) {
  const fs::path dir = fs::temp_directory_path();
  const std::string stem = "morvane-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand());
  const fs::path out = dir / (stem + ".out"), err = dir / (stem + ".err");
  const std::string command = std::string("'") + MORVANE_BINARY + "' < '" + input.string() + "' > '" +
                              out.string() + "' 2> '" + err.string() + "'";
  const int raw = std::system(command.c_str());
  ProgramRun run{slurp(out), slurp(err), WIFEXITED(raw) ? WEXITSTATUS(raw) : -1};
  fs::remove(out);
  fs::remove(err);
  return run;
}

class Cases : public testing::TestWithParam<Case> {};

TEST_P(Cases, ProgramPrintsTheExpectedBytes) {
  const Case& c = GetParam();
  fs::path outFile = c.input, errFile = c.input;
  outFile.replace_extension(".out");
  errFile.replace_extension(".err");
  const bool accept = std::getenv("MORVANE_ACCEPT") != nullptr;
  const ProgramRun run = runProgram(c.input);
  if (accept) {
    fs::remove(outFile);
    fs::remove(errFile);
    if (run.status == 0) spit(outFile, run.out);
    else spit(errFile, run.err);
    return;
  }
  const bool hasOut = fs::exists(outFile), hasErr = fs::exists(errFile);
  ASSERT_TRUE(hasOut != hasErr) << c.input << ": needs exactly one of .out and .err";
  if (hasOut) {
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, slurp(outFile));
    EXPECT_EQ(run.err, "");
  } else {
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, slurp(errFile));
  }
}

INSTANTIATE_TEST_SUITE_P(Files, Cases, testing::ValuesIn(discoverCases()),
                         [](const auto& p) { return p.param.name; });

}  // namespace
