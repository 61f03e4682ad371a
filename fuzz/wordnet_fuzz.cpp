// The WordNet data-line parser on any bytes: it fails or gives lines, and
// the licence is one text ending in a newline.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "line_rules.hpp"
#include "line_store.hpp"
#include "wordnet.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!define::convert::WordNetLicence(text).ends_with('\n'))
    std::abort();
  define::convert::LineStore store;
  (void)define::convert::AddWordNetLines(text, "n.", store);
  store.Sort();
  for (const std::string_view line : store.Lines()) {
    if (line.size() > define::convert::kMaxLineBytes || line.find('\n') != std::string_view::npos)
      std::abort();
  }
  return 0;
}
