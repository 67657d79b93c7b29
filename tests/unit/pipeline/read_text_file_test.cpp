/*
 * Checks how readTextFile decodes a file's bytes into UTF-32 text under the codeset chosen by
 * LC_ALL, and what its exceptions say. A decoding case sets the locale, writes its bytes to a
 * temporary file and then reads them back, because the environment has to be in place when the
 * reader runs. The scope objects undo their changes on destruction, so a case leaves neither its
 * locale nor its file to the next.
 */
#include "pipeline/read_text_file.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "harness.hpp"

namespace morvane::pipeline {
namespace {

// Sets LC_ALL for one test and puts the old value back.
class LocaleScope {
 public:
  explicit LocaleScope(const char* value) {
    // The value is copied before setenv runs, since that call may invalidate the pointer from
    // getenv. An unset variable leaves old_ without a value, which is distinct from one set to an
    // empty string.
    if (const char* old = std::getenv("LC_ALL")) old_ = old;
    setenv("LC_ALL", value, 1);
  }
  ~LocaleScope() {
    if (old_) {
      setenv("LC_ALL", old_->c_str(), 1);
    } else {
      unsetenv("LC_ALL");
    }
  }
  LocaleScope(const LocaleScope&) = delete;
  LocaleScope& operator=(const LocaleScope&) = delete;

 private:
  std::optional<std::string> old_;
};

// A file with the given bytes, removed at the end of the test.
class TempFile {
 public:
  explicit TempFile(std::string_view bytes) {
    // mkstemp writes the chosen name over the X's, so this has to be a writable array.
    char name[] = "/tmp/morvane_read_XXXXXX";
    const int fd = mkstemp(name);
    EXPECT_GE(fd, 0);
    close(fd);
    path_ = name;
    // Binary mode keeps line ends as given. The unnamed stream dies at the end of this statement,
    // which flushes and closes the file before a test reads it.
    std::ofstream(path_, std::ios::binary) << bytes;
  }
  ~TempFile() { std::remove(path_.c_str()); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The fallback text contains neither a path nor "UTF-8", so a read that unexpectedly succeeds
// fails the searches made in the result.
std::string failureOf(const std::string& path) {
  try {
    readTextFile(path);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "no failure";
}

struct DecodeCase {
  const char* name;
  const char* locale;
  std::string bytes;
  std::u32string text;  // empty with `fails`
  bool fails = false;
};
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }
class ReadTextFile : public testing::TestWithParam<DecodeCase> {};

TEST_P(ReadTextFile, DecodesByTheEnvironmentCodeset) {
  const LocaleScope locale(GetParam().locale);
  const TempFile file(GetParam().bytes);
  if (GetParam().fails) {
    const std::string message = failureOf(file.path());
    EXPECT_NE(message.find(file.path()), std::string::npos) << message;
    EXPECT_NE(message.find("UTF-8"), std::string::npos) << message;
  } else {
    EXPECT_EQ(readTextFile(file.path()), GetParam().text);
  }
}

// The malformed cases sit just outside the valid ranges: E0 9F BF would give U+07FF, which fits in
// two bytes, ED A0 80 gives the surrogate U+D800, and F4 90 80 80 gives 0x110000, one past the
// highest code. The NUL case passes its length, 3, because a plain literal would end at the NUL.
// The unknown locale expects one character per byte although its name ends in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadTextFile,
    testing::Values(DecodeCase{"utf8_letters", "C.UTF-8", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
                               U"\u00e9t\u00e9 \u20ac \U0001F600"},
                    DecodeCase{"utf8_keeps_line_ends", "C.UTF-8", "a\r\nb\rc\n", U"a\r\nb\rc\n"},
                    DecodeCase{"utf8_keeps_byte_order_mark", "C.UTF-8", "\xEF\xBB\xBFx", U"\uFEFFx"},
                    DecodeCase{"utf8_highest_code", "C.UTF-8", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
                    DecodeCase{"utf8_nul_byte", "C.UTF-8", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
                    DecodeCase{"c_locale_is_latin1", "C", "\xC3\xA9\xFF\r\n", U"\u00c3\u00a9\u00ff\r\n"},
                    DecodeCase{"posix_locale_is_latin1", "POSIX", "\x80\x81", U"\u0080\u0081"},
                    DecodeCase{"unknown_locale_is_latin1", "xx_NOWHERE.UTF-8", "\xE9", U"\u00e9"},
                    DecodeCase{"truncated_sequence", "C.UTF-8", "ab\xC3", U"", true},
                    DecodeCase{"lone_continuation_byte", "C.UTF-8", "\x80", U"", true},
                    DecodeCase{"overlong_two_bytes", "C.UTF-8", "\xC0\x80", U"", true},
                    DecodeCase{"overlong_three_bytes", "C.UTF-8", "\xE0\x9F\xBF", U"", true},
                    DecodeCase{"surrogate", "C.UTF-8", "\xED\xA0\x80", U"", true},
                    DecodeCase{"above_highest_code", "C.UTF-8", "\xF4\x90\x80\x80", U"", true},
                    DecodeCase{"bad_third_byte", "C.UTF-8", "\xE2\x82x", U"", true},
                    DecodeCase{"latin1_bytes_under_utf8", "C.UTF-8", "caf\xE9", U"", true},
                    DecodeCase{"never_a_utf8_byte", "C.UTF-8", "\xFF", U"", true}),
    test::caseName);

TEST(ReadTextFile, NamesThePathWhenTheFileCannotBeOpenedOrRead) {
  const std::string missing = "/tmp/morvane-no-such-dir/none.tex";
  const std::string message = failureOf(missing);
  EXPECT_NE(message.find(missing), std::string::npos) << message;
  EXPECT_NE(message.find("No such file"), std::string::npos) << message;

  const std::string directory = "/tmp";
  // The wording of the system error is left open here; only the path followed by a colon and a
  // blank is required.
  EXPECT_NE(failureOf(directory).find(directory + ": "), std::string::npos) << failureOf(directory);
}

TEST(ReadTextFile, ReadsAnEmptyFileAndOneLargerThanABuffer) {
  const LocaleScope locale("C");
  // The temporary TempFile lives until the end of the full expression, so the file still exists
  // while it is read.
  EXPECT_EQ(readTextFile(TempFile("").path()), U"");
  const std::string big(200'000, 'x');
  EXPECT_EQ(readTextFile(TempFile(big).path()), std::u32string(big.size(), U'x'));
}

}  // namespace
}  // namespace morvane::pipeline
