// A dictionary larger than 5 GiB, streamed through a FIFO so that it needs
// no disk: matches at the start and at the very end are both printed, the
// first while the file is still being written, and memory stays that of a
// small dictionary.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "command.hpp"

namespace {

using define::testing::Command;
using define::testing::Result;
using define::testing::TempDir;

constexpr std::size_t kStream = (std::size_t{5} << 30) + (std::size_t{1} << 29);  // 5.5 GiB

std::string FillerBlock() {
  const std::string line = "filler (n.) a line of the stream that matches nothing\n";
  std::string block;
  while (block.size() + line.size() <= (std::size_t{1} << 20)) {
    block += line;
  }
  return block;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) {
      continue;
    }
    if (put <= 0) {
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

TEST(ScaleTest, FiveGibibytesThroughAFifo) {
  TempDir small;
  small.Write("dictionary.txt", FillerBlock() + "apple small\n");
  Command reference(small);
  const Result baseline = reference.Args({"apple"}).Run();
  ASSERT_EQ(baseline.out, "apple small\n");

  TempDir dir;
  const std::string fifo = (dir.path() / "dictionary.txt").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::atomic<bool> written = false;
  std::size_t streamed = 0;
  std::thread writer([&] {
    const int fd = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    fcntl(fd, F_SETPIPE_SZ, 1 << 20);
    const std::string block = FillerBlock();
    bool ok = WriteAll(fd, "apple first\n");
    while (ok && streamed < kStream) {
      ok = WriteAll(fd, block);
      streamed += block.size();
    }
    ok = ok && WriteAll(fd, "APPLE last");
    close(fd);
    written = true;
  });
  bool firstBeforeEnd = false;
  Command command(dir);
  command.Args({"apple"}).Converse([&](int in, int out, std::string& got) {
    close(in);
    char block[4096];
    for (;;) {
      const ssize_t n = read(out, block, sizeof block);
      if (n <= 0) {
        return;
      }
      if (got.empty()) {
        firstBeforeEnd = !written;
      }
      got.append(block, static_cast<std::size_t>(n));
    }
  });
  const Result result = command.Run();
  writer.join();
  EXPECT_GT(streamed, std::size_t{5} << 30);
  EXPECT_TRUE(result.ExitedZero());
  EXPECT_EQ(result.out, "apple first\nAPPLE last\n");
  EXPECT_TRUE(firstBeforeEnd) << "the first match came only after the whole stream";
  // Within a few per cent of the small run: sanitized builds have a large,
  // slightly varying base.
  EXPECT_LE(result.peakKib, baseline.peakKib + baseline.peakKib / 20 + 256)
      << "small dictionary: " << baseline.peakKib << " KiB";
  RecordProperty("peak_kib", std::to_string(result.peakKib));
}

}  // namespace
