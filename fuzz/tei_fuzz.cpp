// The TEI reader on any bytes, read as plain XML or as gzip data (the
// first byte's lowest bit chooses): it may refuse the document, and else
// gives lines within the line bound, without a line end, valid UTF-8.
// The check of a file's first bytes runs on the same bytes.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "byte_input.hpp"
#include "line_rules.hpp"
#include "line_store.hpp"
#include "tei/tei_convert.hpp"
#include "tei/tei_detect.hpp"
#include "utf8_repair.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace define::convert;
  if (size == 0)
    return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const bool compressed = (data[0] & 1U) != 0;
  (void)LooksLikeTei(input);
  LineStore store;
  TeiCounts counts;
  MemoryInput bytes(input);
  // The allowance small, so that the bound is met by inputs of a few kilobytes.
  if (ConvertTei(bytes, compressed, store, counts, 1U << 16))
    return 0;
  store.DropRepeats();
  for (const std::string_view line : store.Lines()) {
    if (line.size() > kMaxLineBytes || line.find('\n') != std::string_view::npos || !IsValidUtf8(line))
      std::abort();
  }
  return 0;
}
