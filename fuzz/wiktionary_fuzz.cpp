// Wiktionary's JSON lines reader on any bytes: it fails only on its growth
// bound or where no line is an object, and gives lines within the line
// bound, without a line end, valid UTF-8; every line it read is counted
// once, as a word, an object without a gloss, a malformed line or one too
// long.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "byte_input.hpp"
#include "line_rules.hpp"
#include "line_store.hpp"
#include "utf8_repair.hpp"
#include "wiktionary/wiktionary_convert.hpp"
#include "wiktionary/wiktionary_source.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace define::convert;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  (void)LooksLikeWiktionary(input);
  MemoryInput bytes(input);
  LineStore store;
  WiktionaryCounts counts;
  // The bounds small, so that inputs of a few kilobytes meet them.
  constexpr std::size_t kLongest = 4096;
  if (auto failure = MakeWiktionaryLines(bytes, false, store, counts, 1U << 16, kLongest); failure) {
    const std::string& what = failure->what;
    if (what.find("would take more than") == std::string::npos && !what.starts_with("no line is a JSON object") &&
        !what.starts_with("every line is longer than"))
      std::abort();
    return 0;
  }
  const auto lines = static_cast<std::size_t>(std::count(input.begin(), input.end(), '\n')) + 1;
  if (counts.entries + counts.withoutGlosses + counts.malformed + counts.tooLong > lines)
    std::abort();
  store.Sort();
  store.DropRepeats();
  for (const std::string_view line : store.Lines()) {
    if (line.size() > kMaxLineBytes || line.find('\n') != std::string_view::npos || !IsValidUtf8(line))
      std::abort();
  }
  return 0;
}
