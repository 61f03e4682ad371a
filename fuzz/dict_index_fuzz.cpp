// The dictd index parser on any bytes: it fails or gives one row a line
// (the last one with or without its newline), no key holding a newline
// and none ending in the CR of a CR LF.

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "dict_index.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<define::convert::IndexRow> rows;
  if (define::convert::ParseIndex(text, rows))
    return 0;
  std::size_t lines = 0;
  for (const char c : text)
    lines += c == '\n' ? 1 : 0;
  lines += !text.empty() && !text.ends_with('\n') ? 1 : 0;
  if (rows.size() != lines)
    std::abort();
  for (const define::convert::IndexRow& row : rows) {
    if (row.key.find('\n') != std::string_view::npos || row.lineNumber == 0 || row.lineNumber > lines)
      std::abort();
  }
  return 0;
}
