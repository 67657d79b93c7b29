/*
 * Checks that readLatin1Document returns all the bytes up to its limit and stops with a message
 * past it, for a file as well as for a stream. Source supplies the input in either form, and the
 * test compares the bytes read or the text of the stop. The length check is also called directly,
 * which tests the 32-bit limit without a document of that size.
 */
#include "pipeline/read_document.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

#include "harness.hpp"
#include "morvane/morvane.hpp"

namespace morvane::pipeline {
namespace {

// Input of `size` bytes from a file or another stream, read with a limit of `limit`.
struct ReadCase {
  const char* name;
  bool fromStream;
  std::size_t size;
  std::uint64_t limit;
  bool stops;
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }
class ReadWithALimit : public testing::TestWithParam<ReadCase> {};

/// `bytes` to read: from a file, or from a stream that is no file (a socket)
/// that a thread writes and closes.
class Source {
 public:
  Source(const std::string& bytes, bool fromStream) {
    // The file is complete before the reader starts; rewinding puts the read position back at its
    // first byte.
    if (!fromStream) {
      in_ = std::tmpfile();
      std::fwrite(bytes.data(), 1, bytes.size(), in_);
      std::rewind(in_);
      return;
    }
    int ends[2];
    // On failure in_ stays null, which the test asserts against before it reads.
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return;
    in_ = fdopen(ends[0], "r");
    // A socket buffers only a limited amount, so sending a large input from this thread before
    // anyone reads could block for good. The lambda holds its own copy of the bytes.
    writer_ = std::thread([bytes, end = ends[1]] {
      // The reader may stop early: then the rest cannot be written.
      for (std::size_t at = 0; at < bytes.size();) {
        // Without MSG_NOSIGNAL, sending after the reader has closed would raise SIGPIPE and end
        // the test program. A send may also take only part of the bytes, hence the loop.
        const ssize_t n = send(end, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        if (n <= 0) break;
        at += static_cast<std::size_t>(n);
      }
      // Closing this end is what gives the reader its end of input.
      close(end);
    });
  }
  // The reading end is closed before the join: after an early stop the writer may be blocked in
  // send, and only the close makes that call fail and the thread finish.
  ~Source() {
    if (in_) std::fclose(in_);
    if (writer_.joinable()) writer_.join();
  }
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;
  std::FILE* in() const { return in_; }

 private:
  std::FILE* in_ = nullptr;
  std::thread writer_;
};

TEST_P(ReadWithALimit, StopsPastTheLimitAndReadsAllUpToIt) {
  const ReadCase& c = GetParam();
  std::string bytes;
  for (std::size_t i = 0; i < c.size; ++i) bytes += static_cast<char>('a' + i % 26);
  const Source source(bytes, c.fromStream);
  ASSERT_NE(source.in(), nullptr);
  std::string read, message;
  try {
    Latin1Document document = readLatin1Document(source.in(), c.limit);
    read = std::string(document.view());
  } catch (const Fatal& stop) {
    message = stop.what();
  }
  if (c.stops) {
    EXPECT_EQ(message, "Document too large: more than " + std::to_string(c.limit) + " characters.");
  } else {
    EXPECT_EQ(message, "");
    EXPECT_EQ(read, bytes);
  }
}

// The limit itself is allowed: 10 bytes pass a limit of 10 and 11 stop, and an empty input passes
// a limit of 0.
INSTANTIATE_TEST_SUITE_P(
    Inputs, ReadWithALimit,
    testing::Values(ReadCase{"stream_at_the_limit", true, 10, 10, false},
                    ReadCase{"stream_one_past_the_limit", true, 11, 10, true},
                    ReadCase{"stream_past_a_limit_in_the_first_buffer", true, 40000, 30000, true},
                    ReadCase{"stream_that_fills_buffers_up_to_the_limit", true, 300000, 300000, false},
                    ReadCase{"stream_that_fills_buffers_past_the_limit", true, 300000, 200000, true},
                    ReadCase{"stream_that_fills_buffers_below_the_limit", true, 300000, 1000000, false},
                    ReadCase{"empty_stream", true, 0, 0, false}, ReadCase{"file_at_the_limit", false, 10, 10, false},
                    ReadCase{"file_one_past_the_limit", false, 11, 10, true},
                    ReadCase{"empty_file", false, 0, 0, false}),
    test::caseName);

TEST(DocumentLength, IsCheckedAgainstTheLimitOfThirtyTwoBits) {
  EXPECT_NO_THROW(checkDocumentLength(kMaxDocumentCharacters));
  try {
    // The sum must be formed in more than 32 bits, or it would wrap to 0 and pass.
    checkDocumentLength(kMaxDocumentCharacters + 1);
    FAIL() << "no stop";
  } catch (const Fatal& stop) {
    EXPECT_STREQ(stop.what(), "Document too large: more than 4294967295 characters.");
  }
}

}  // namespace
}  // namespace morvane::pipeline
