// Counts, along every path this processor runs, the candidate lines that
// the vector walk hands on for a word in a file: all paths must agree.
//
//   define_candidates FILE WORD

#include <cstdio>
#include <string>
#include <vector>

#include "lead_bytes.hpp"
#include "line_starts.hpp"
#include "paths.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: define_candidates FILE WORD\n", stderr);
    return 2;
  }
  std::FILE* file = std::fopen(argv[1], "rb");
  if (file == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::string text;
  std::vector<char> block(1 << 20);
  for (std::size_t got = 0; (got = std::fread(block.data(), 1, block.size(), file)) > 0;) {
    text.append(block.data(), got);
  }
  std::fclose(file);
  const define::LeadBytes lead(argv[2]);
  for (const define::StartPath path : define::RunnableStartPaths()) {
    std::printf("%-9s %zu\n", define::bench::PathName(path), define::bench::CountCandidates(text, lead, path));
  }
  return 0;
}
