// The converter's search for where an entry's first line spells each of
// the keys that point at the entry, over growing entries with as many
// more keys: the time a key takes must not grow with the entry.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "headword_forms.hpp"

namespace {

// A first line of `bytes` bytes of short words, marks and brackets, and a
// key for each 16 of its bytes, none of which the line spells.
struct Entry {
  std::string line;
  std::vector<std::string> keys;
};

Entry MakeEntry(std::size_t bytes, const std::string& word) {
  Entry entry;
  while (entry.line.size() < bytes)
    entry.line.append(word);
  for (std::size_t i = 0; i < bytes / 16; ++i)
    entry.keys.push_back("a a a b" + std::to_string(i));
  return entry;
}

void SearchEveryKey(benchmark::State& state, const std::string& word) {
  const Entry entry = MakeEntry(static_cast<std::size_t>(state.range(0)), word);
  define::convert::SpellingSearch search;
  for (auto _ : state) {
    search.SetLine(entry.line);
    for (const std::string& key : entry.keys)
      benchmark::DoNotOptimize(define::convert::FindWrittenForm(search, key));
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

BENCHMARK_CAPTURE(SearchEveryKey, words, std::string("a "))->RangeMultiplier(4)->Range(1 << 12, 1 << 20);
BENCHMARK_CAPTURE(SearchEveryKey, marked_words, std::string("a\u0301\u0301 "))
    ->RangeMultiplier(4)
    ->Range(1 << 12, 1 << 20);
BENCHMARK_CAPTURE(SearchEveryKey, brackets, std::string("(a "))->RangeMultiplier(4)->Range(1 << 12, 1 << 20);
BENCHMARK_CAPTURE(SearchEveryKey, comma_forms, std::string("a, "))->RangeMultiplier(4)->Range(1 << 12, 1 << 20);

}  // namespace
