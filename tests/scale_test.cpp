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
#include <fstream>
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

// The command's own peak resident memory so far, in KiB, from its status.
long PeakKib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmHWM:")) {
      return std::stol(line.substr(6));
    }
  }
  return 0;
}

struct Streamed {
  std::string out;
  bool exitedZero = false;
  // Whether the first match came out while the stream was still open.
  bool firstBeforeEnd = false;
  long peakKib = 0;
};

// Looks up apple in a FIFO that streams a first match, `size` bytes of
// filler and a last match. Before the stream ends, the writer waits for
// the first match to come out and reads the command's peak memory, which
// by then has seen nearly every byte.
Streamed StreamThroughFifo(std::uint64_t size) {
  TempDir dir;
  const std::string fifo = (dir.path() / "dictionary.txt").string();
  EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  enum Seen : int { kNothing, kFirst, kEnd };
  std::atomic<int> seen = kNothing;
  std::atomic<pid_t> child = 0;
  Streamed streamed;
  std::thread writer([&] {
    const int fd = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);  // once the command has opened it
    fcntl(fd, F_SETPIPE_SZ, 1 << 20);
    const std::string block = FillerBlock();
    bool ok = WriteAll(fd, "apple first\n");
    for (std::uint64_t written = 0; ok && written < size; written += block.size()) {
      ok = WriteAll(fd, block);
    }
    seen.wait(kNothing);
    streamed.firstBeforeEnd = seen == kFirst;
    child.wait(0);
    streamed.peakKib = PeakKib(child);
    ok = ok && WriteAll(fd, "APPLE last");
    close(fd);
  });
  Command command(dir);
  command.Args({"apple"}).Started([&](pid_t pid) {
    child = pid;
    child.notify_all();
  });
  command.Converse([&](int in, int out, std::string& got) {
    close(in);
    char block[4096];
    for (ssize_t n = 0; (n = read(out, block, sizeof block)) > 0;) {
      got.append(block, static_cast<std::size_t>(n));
      if (seen.exchange(kFirst) == kNothing) {
        seen.notify_all();
      }
    }
    seen = kEnd;  // should the first match never come, the writer goes on
    seen.notify_all();
  });
  const Result result = command.Run();
  writer.join();
  streamed.out = result.out;
  streamed.exitedZero = result.ExitedZero();
  return streamed;
}

// Matches at the start and at the very end are both printed, the first
// while the file is still being written, and memory stays that of a small
// dictionary.
TEST(ScaleTest, FiveGibibytesThroughAFifo) {
  const Streamed small = StreamThroughFifo(1);
  ASSERT_EQ(small.out, "apple first\nAPPLE last\n");
  const Streamed large = StreamThroughFifo(StreamSize());
  EXPECT_TRUE(large.exitedZero);
  EXPECT_EQ(large.out, "apple first\nAPPLE last\n");
  EXPECT_TRUE(large.firstBeforeEnd) << "the first match came only after the whole stream";
  // Within a few per cent of the small run: sanitized builds have a large,
  // slightly varying base.
  EXPECT_LE(large.peakKib, small.peakKib + small.peakKib / 20 + 256) << "small dictionary: " << small.peakKib << " KiB";
  RecordProperty("peak_kib", std::to_string(large.peakKib));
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
