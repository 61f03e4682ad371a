// The built binary with faults injected into its reads of the dictionary
// and its writes to standard output.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "command.hpp"
#include "reference.hpp"

namespace {

using define::testing::Command;
using define::testing::Result;
using define::testing::TempDir;

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line + "\n";
  }
  return text;
}

// Lines of every kind the reader distinguishes, several of them matching.
std::string Dictionary() {
  std::string text;
  for (int i = 0; i < 60; ++i) {
    text += (i % 7 == 0 ? "Apple " : i % 5 == 0 ? "apple\r\n" : "pear ") + std::to_string(i) + " a fruit\n";
    text += i % 11 == 0 ? "\n" : "";
  }
  return text + "apple without a newline";
}

class FaultTest : public ::testing::Test {
 protected:
  std::string Run(const std::vector<std::string>& env) {
    // A sanitized build wants its runtime first; the preloaded library is
    // built with the same runtime, so the order does not matter here.
    std::vector<std::string> entries = {"LD_PRELOAD=" DEFINE_FAULT_LIBRARY, "ASAN_OPTIONS=verify_asan_link_order=0"};
    entries.insert(entries.end(), env.begin(), env.end());
    Command command(dir_);
    const Result result = command.Args({"apple"}).Env(entries).Run();
    EXPECT_TRUE(result.ExitedZero()) << "status " << result.status;
    EXPECT_EQ(result.err, "");
    return result.out;
  }

  TempDir dir_;
};

// Interrupted and short reads, and partial, interrupted and refused writes:
// the output is byte for byte that of an undisturbed run.
TEST_F(FaultTest, InterruptionsAndShortCountsChangeNothing) {
  const std::string text = Dictionary();
  dir_.Write("dictionary.txt", text);
  const std::string undisturbed = Run({});
  EXPECT_EQ(undisturbed, Joined(define::testing::ReferenceScan("apple", text)));
  for (int seed = 1; seed <= 25; ++seed) {
    EXPECT_EQ(Run({"DEFINE_FAULT_SEED=" + std::to_string(seed)}), undisturbed) << "seed " << seed;
  }
}

// A read that fails at every point of the run in turn: the lines before it,
// the unfinished line as a last line, then the failure.
TEST_F(FaultTest, ReadFailingAtEveryCall) {
  const std::string text = Dictionary();
  dir_.Write("dictionary.txt", text);
  constexpr std::size_t kRead = 97;
  const std::size_t calls = text.size() / kRead + 2;  // the last one finds the end
  for (std::size_t n = 1; n <= calls; ++n) {
    const std::size_t failAfter = std::min((n - 1) * kRead, text.size());
    const std::string expected = Joined(define::testing::ReferenceScan("apple", text, failAfter));
    ASSERT_EQ(Run({"DEFINE_FAULT_READ_MAX=97", "DEFINE_FAULT_READ_FAIL_AT=" + std::to_string(n)}), expected)
        << "failing read " << n;
  }
  EXPECT_NE(Joined(define::testing::ReferenceScan("apple", text, 0)).find("input/output error"), std::string::npos);
}

TEST_F(FaultTest, ReadFailingAfterEveryByteCount) {
  const std::string text = Dictionary();
  dir_.Write("dictionary.txt", text);
  for (std::size_t k = 0; k <= text.size(); k += 13) {
    const std::string expected = Joined(define::testing::ReferenceScan("apple", text, k));
    ASSERT_EQ(Run({"DEFINE_FAULT_READ_FAIL_AFTER=" + std::to_string(k)}), expected) << "after " << k << " bytes";
  }
}

// Short lines of `size` bytes in all, the first a match when there is room.
std::string LinesOfSize(std::size_t size) {
  std::string text = size > 8 ? "apple 1\n" : "";
  while (text.size() < size) {
    const std::size_t room = std::min<std::size_t>(size - text.size(), 100);
    text += std::string(room - 1, 'p') + "\n";
  }
  return text;
}

// A line of 65536 bytes without a newline ends the reading at its last
// byte, whether its headword may match (the line is kept) or cannot (it is
// skipped), wherever it begins and however the reads cut the file.
TEST_F(FaultTest, ReadingEndsAtTheLastByteOfATooLongLine) {
  const std::string countFile = (dir_.path() / "count").string();
  for (const std::string starts : {"apple ", "pear ", "x"}) {
    for (const std::size_t offset : std::vector<std::size_t>{0, 2, 4095, 4096, 30000, 65535, 65536, 100001}) {
      for (const std::string readMax : {"65536", "4096", "1000"}) {
        const std::string before = LinesOfSize(offset);
        const std::string text = before + starts + std::string(70000, 'x') + "\napple 2\n" + std::string(200000, 'y');
        ASSERT_EQ(before.size(), offset);
        dir_.Write("dictionary.txt", text);
        const std::string where = "line \"" + starts + "...\" at " + std::to_string(offset) + ", reads of " + readMax;
        ASSERT_EQ(Run({"DEFINE_FAULT_READ_MAX=" + readMax, "DEFINE_FAULT_COUNT_FILE=" + countFile}),
                  Joined(define::testing::ReferenceScan("apple", text)))
            << where;
        std::size_t bytes = 0;
        std::ifstream(countFile) >> bytes;
        EXPECT_EQ(bytes, offset + 65536) << where;
      }
    }
  }
}

}  // namespace
