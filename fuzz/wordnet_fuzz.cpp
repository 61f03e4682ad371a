// The WordNet index and data-line parsers on any bytes: they fail or give
// lines, and the licence is one text ending in a newline. The bytes before
// the first NUL are an index, the rest the data.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "line_rules.hpp"
#include "line_store.hpp"
#include "wordnet.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = input.find('\0');
  const std::string_view index = nul == std::string_view::npos ? std::string_view() : input.substr(0, nul);
  const std::string_view text = nul == std::string_view::npos ? input : input.substr(nul + 1);
  if (!define::convert::WordNetLicence(text).ends_with('\n'))
    std::abort();
  define::convert::SenseRanks ranks;
  (void)define::convert::ParseSenseRanks(index, ranks);
  define::convert::LineStore store;
  (void)define::convert::AddWordNetLines(text, ranks, 0, "n.", store);
  store.Sort();
  store.DropRepeats();
  for (const std::string_view line : store.Lines()) {
    if (line.size() > define::convert::kMaxLineBytes || line.find('\n') != std::string_view::npos)
      std::abort();
  }
  return 0;
}
