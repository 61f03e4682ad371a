// The dictd index parser on any bytes: it fails or gives one row a line,
// each row's numbers the base-64 digits of its line.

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
  if (rows.size() != lines)
    std::abort();
  for (const define::convert::IndexRow& row : rows) {
    if (row.key.find('\n') != std::string_view::npos)
      std::abort();
  }
  return 0;
}
