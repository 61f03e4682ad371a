// The scan of one buffer of lines: every line compared, against only the
// candidates, along each path that finds them.

#include <benchmark/benchmark.h>

#include <string>

#include "lead_bytes.hpp"
#include "line_starts.hpp"
#include "output.hpp"
#include "scan.hpp"

namespace {

// Discards each line but marks its pointer as used, so that the scans are timed without the cost
// of output.
class NullSink final : public define::LineSink {
 public:
  void Line(std::string_view text) noexcept override { benchmark::DoNotOptimize(text.data()); }
};

// About 64 KiB of dictionary-like lines, one in 400 of them for "apple".
std::string Lines() {
  const char* heads[] = {"abacus", "banana", "cherry", "date", "elder", "fig", "grape", "apricot", "kiwi", "lemon"};
  std::string text;
  for (int i = 0; text.size() < 65000; ++i) {
    // Apple takes the place of apricot at i = 7 and 407 before the text reaches 65000 bytes, so
    // two lines are for the word; their capital makes the match depend on case folding.
    text += i % 400 == 7 ? "Apple" : heads[i % 10];
    text += " (n.) a word of the dictionary with a gloss of about a hundred bytes in all, as most have\n";
  }
  return text;
}

void EveryLine(benchmark::State& state) {
  const std::string lines = Lines();
  NullSink out;
  for (auto _ : state) {
    benchmark::DoNotOptimize(define::ExamineEveryLine(lines, "apple", out));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}
BENCHMARK(EveryLine);

void Candidates(benchmark::State& state, define::StartPath path) {
  const std::string lines = Lines();
  // Built once, outside the timed loop, so that only the scan with it is measured.
  const define::LeadBytes lead("apple");
  NullSink out;
  for (auto _ : state) {
    benchmark::DoNotOptimize(define::ExamineCandidateLines(lines, "apple", lead, path, out));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}
BENCHMARK_CAPTURE(Candidates, portable, define::StartPath::kPortable);
#if defined(__x86_64__)
// SSE2 belongs to every x86-64 processor, so this path needs no check at run time.
BENCHMARK_CAPTURE(Candidates, sse2, define::StartPath::kSse2);
#endif
BENCHMARK_CAPTURE(Candidates, fastest, define::FastestStartPath());

}  // namespace
