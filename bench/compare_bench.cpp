// The comparison, and the layout of the folding table it uses.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "case_data.hpp"
#include "case_fold.hpp"
#include "compare.hpp"

namespace {

// Both strings are built before the timed loop, so only the comparison is measured.
void CompareArgs(benchmark::State& state, const std::string& a, const std::string& b) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(define::CompareStrings(a, b));
  }
}

BENCHMARK_CAPTURE(CompareArgs, ascii_first_byte_mismatch, std::string("banana"), std::string("apple"));
BENCHMARK_CAPTURE(CompareArgs, ascii_match, std::string("Apple"), std::string("aPPLE"));
BENCHMARK_CAPTURE(CompareArgs, ascii_long_match, std::string("Antidisestablishmentarianism"),
                  std::string("ANTIDISESTABLISHMENTARIANISM"));
BENCHMARK_CAPTURE(CompareArgs, cyrillic_match, std::string("Привет"), std::string("пРИВЕТ"));
BENCHMARK_CAPTURE(CompareArgs, greek_match, std::string("ΣΟΦΊΑ"), std::string("σοφία"));
// The Kelvin sign U+212A takes three bytes and is matched with the one-byte k. The literal is
// split because the e after \xAA would be read as a further hex digit.
BENCHMARK_CAPTURE(CompareArgs, kelvin_match,
                  std::string("\xE2\x84\xAA"
                              "elvin"),
                  std::string("kelvin"));

// Code points spread over the scripts that have case, with some that have none.
std::vector<char32_t> Probes() {
  std::vector<char32_t> probes;
  for (const define::FoldPair& pair : define::kFoldPairs) {
    probes.push_back(pair.from);
    // The code point after a pair's target may or may not fold itself, which varies the probes.
    probes.push_back(pair.to + 1);
  }
  // A thousand CJK ideographs, U+4E00 to U+51E7, which have no case.
  for (char32_t c = 0x4E00; c < 0x4E00 + 1000; ++c) {
    probes.push_back(c);
  }
  return probes;
}

void FoldByPageTable(benchmark::State& state) {
  const std::vector<char32_t> probes = Probes();
  for (auto _ : state) {
    for (const char32_t c : probes) {
      benchmark::DoNotOptimize(define::SimpleFold(c));
    }
  }
  // Counts single folds, not rounds of probes, so that the rate compares directly with that of
  // FoldBySortedArray over the same probes.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(probes.size()));
}
BENCHMARK(FoldByPageTable);

char32_t FoldByBinarySearch(char32_t c) {
  // Needs kFoldPairs in ascending order of from. The first pair not below c is a match only if its
  // from equals c; otherwise, or past the end, c is its own fold.
  const auto* it = std::lower_bound(define::kFoldPairs.begin(), define::kFoldPairs.end(), c,
                                    [](const define::FoldPair& pair, char32_t key) { return pair.from < key; });
  return it != define::kFoldPairs.end() && it->from == c ? it->to : c;
}

void FoldBySortedArray(benchmark::State& state) {
  const std::vector<char32_t> probes = Probes();
  for (auto _ : state) {
    for (const char32_t c : probes) {
      benchmark::DoNotOptimize(FoldByBinarySearch(c));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(probes.size()));
}
BENCHMARK(FoldBySortedArray);

}  // namespace
