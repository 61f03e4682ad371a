// The XDXF source on any bytes, read as a document (gzip data when the
// first byte is odd, so that both readings are fuzzed): its lines are
// valid UTF-8 without control characters or newlines, whether the
// document is refused or not.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "byte_input.hpp"
#include "line_rules.hpp"
#include "line_store.hpp"
#include "utf8_repair.hpp"
#include "xdxf_convert.hpp"

namespace {

bool HasControl(std::string_view text) noexcept {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (define::convert::ControlLength(text, i) != 0)
      return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0)
    return 0;
  const bool compressed = (data[0] & 1U) != 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  define::convert::MemoryInput input(bytes);
  define::convert::LineStore store;
  define::convert::XdxfCounts counts;
  (void)define::convert::MakeXdxfLines(input, compressed, store, counts);
  for (const std::string_view line : store.Lines()) {
    if (!define::convert::IsValidUtf8(line) || HasControl(line) || line.find('\n') != std::string_view::npos)
      std::abort();
  }
  if (counts.keys > counts.linesAdded)
    std::abort();  // every headword made has a line
  return 0;
}
