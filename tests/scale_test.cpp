// Dictionaries larger than any 32-bit count, without the disk they would
// take: one streamed through a FIFO, one sparse.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

#include "command.hpp"

namespace {

using define::testing::Command;
using define::testing::Result;
using define::testing::TempDir;

// Every count of the file's bytes is 64-bit, also in a 32-bit build.
constexpr std::uint64_t kGib = std::uint64_t{1} << 30;

// 5.5 GiB; under an emulator, which runs the command many times slower,
// 1.5 GiB.
std::uint64_t StreamSize() {
  return Command::Emulated() ? kGib + kGib / 2 : 5 * kGib + kGib / 2;
}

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

// Matches at the start and at the very end are both printed, the first
// while the file is still being written, and memory stays that of a small
// dictionary.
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
  const std::uint64_t size = StreamSize();
  std::uint64_t streamed = 0;
  std::thread writer([&] {
    const int fd = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    fcntl(fd, F_SETPIPE_SZ, 1 << 20);
    const std::string block = FillerBlock();
    bool ok = WriteAll(fd, "apple first\n");
    while (ok && streamed < size) {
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
  EXPECT_GE(streamed, size);
  EXPECT_TRUE(result.ExitedZero());
  EXPECT_EQ(result.out, "apple first\nAPPLE last\n");
  EXPECT_TRUE(firstBeforeEnd) << "the first match came only after the whole stream";
  // Within a few per cent of the small run: sanitized builds have a large,
  // slightly varying base.
  EXPECT_LE(result.peakKib, baseline.peakKib + baseline.peakKib / 20 + 256)
      << "small dictionary: " << baseline.peakKib << " KiB";
  RecordProperty("peak_kib", std::to_string(result.peakKib));
}

// A file whose size is over 4 GiB opens in every build: its first line is
// printed, and the hole after it reads as one line of zero bytes, too long.
TEST(ScaleTest, SparseFileOverFourGibibytes) {
  TempDir dir;
  dir.Write("dictionary.txt", "apple first\n");
  const std::string path = (dir.path() / "dictionary.txt").string();
  ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(4 * kGib + 4096)), 0) << std::strerror(errno);
  Command command(dir);
  const Result result = command.Args({"apple"}).Run();
  EXPECT_TRUE(result.ExitedZero());
  EXPECT_EQ(result.out, "apple first\nlinereader: token too long\n");
}

}  // namespace
