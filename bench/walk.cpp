// Times the walk alone, along every path this processor runs, over a file
// read in blocks of 64 KiB as the lookup reads it, beside the cost of
// merely loading each freshly read block once. Only the work on a block is
// timed, not its read; a block is walked as it was read, without looking
// at the lines that it cuts. Each figure is the least of several passes
// over the whole file, in milliseconds per gibibyte.
//
//   define_walk FILE [PASSES] [WORD...]     (words: apple zyzzyvaqx)

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "block_load.hpp"
#include "lead_bytes.hpp"
#include "line_starts.hpp"
#include "paths.hpp"

namespace {

constexpr std::size_t kBlock = 65536;

struct Pass {
  double ns = 0;
  std::size_t bytes = 0;
  std::size_t result = 0;  // kept, so that the timed work is not left out
};

// One pass over the file: `work` timed on each block just read.
template <typename Work>
Pass TimeBlocks(const char* file, std::vector<char>& buffer, Work work) {
  Pass pass;
  const int fd = open(file, O_RDONLY);
  if (fd < 0) {
    std::perror(file);
    std::exit(1);
  }
  for (;;) {
    const ssize_t got = read(fd, buffer.data(), buffer.size());
    if (got <= 0) {
      break;
    }
    const std::string_view block(buffer.data(), static_cast<std::size_t>(got));
    const auto start = std::chrono::steady_clock::now();
    pass.result += work(block);
    const auto stop = std::chrono::steady_clock::now();
    pass.ns += std::chrono::duration<double, std::nano>(stop - start).count();
    pass.bytes += block.size();
  }
  close(fd);
  return pass;
}

template <typename Work>
double LeastMsPerGib(const char* file, int passes, std::vector<char>& buffer, Work work) {
  double least = 1e300;
  for (int i = 0; i < passes; ++i) {
    const Pass pass = TimeBlocks(file, buffer, work);
    if (pass.bytes == 0) {
      return 0;
    }
    least = std::min(least, pass.ns / 1e6 * static_cast<double>(1U << 30U) / static_cast<double>(pass.bytes));
  }
  return least;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    static_cast<void>(std::fputs("usage: define_walk FILE [PASSES] [WORD...]\n", stderr));
    return 2;
  }
  const char* file = argv[1];
  const int passes = argc > 2 ? std::max(1, static_cast<int>(std::strtol(argv[2], nullptr, 10))) : 5;
  std::vector<std::string> words(argv + std::min(argc, 3), argv + argc);
  if (words.empty()) {
    words = {"apple", "zyzzyvaqx"};
  }
  std::vector<char> buffer(kBlock);
  const double load = LeastMsPerGib(file, passes, buffer, [](std::string_view block) { return LoadBlock(block); });
  std::printf("%-9s %10s", "path", "load");
  for (const std::string& word : words) {
    std::printf(" %12s", word.c_str());
  }
  std::printf("   (ms per GiB, least of %d passes)\n", passes);
  for (const define::StartPath path : define::RunnableStartPaths()) {
    std::printf("%-9s %10.2f", define::bench::PathName(path), load);
    for (const std::string& word : words) {
      const define::LeadBytes lead(word);
      std::printf(" %12.2f", LeastMsPerGib(file, passes, buffer, [&](std::string_view block) {
                    return define::bench::CountCandidates(block, lead, path);
                  }));
    }
    std::printf("\n");
  }
  return 0;
}
