// The StarDict .ifo parser on any bytes: it fails, or gives a version it
// reads, an offset width of 32 or 64 and a type sequence of letters.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "stardict_ifo.hpp"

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
  return 0;
}
