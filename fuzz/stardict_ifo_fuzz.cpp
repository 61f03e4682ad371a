// The StarDict .ifo parser on any bytes: it fails, or gives a version it
// reads, an offset width of 32 or 64 and a type sequence of letters; and
// the information lines made of what it read are valid UTF-8 without
// control bytes, under their two names.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "line_store.hpp"
#include "source_information.hpp"
#include "stardict_ifo.hpp"
#include "utf8_repair.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  define::convert::StarDictInfo info;
  if (define::convert::ParseIfo(text, info))
    return 0;
  if (info.version != "2.4.2" && info.version != "3.0.0")
    std::abort();
  if (info.offsetBits != 32 && info.offsetBits != 64)
    std::abort();
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!std::all_of(info.sameTypeSequence.begin(), info.sameTypeSequence.end(), letter))
    std::abort();
  define::convert::LineStore store;
  define::convert::AddStarDictInformation(info, store);
  const auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; };
  for (const std::string_view line : store.Lines()) {
    if (!line.starts_with("00-database-short ") && !line.starts_with("00-database-info "))
      std::abort();
    if (!define::convert::IsValidUtf8(line) || std::any_of(line.begin(), line.end(), control))
      std::abort();
  }
  return 0;
}
