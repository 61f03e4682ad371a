// The StarDict .idx parser and the splitting of an entry into fields, on
// any bytes. The first byte chooses the offsets' width; the parser fails
// or gives words without NULs whose rows add up to the bytes. The bytes
// before the first NUL of the rest are a type sequence, the rest an entry:
// the split fails or gives fields that lie in the entry, in order.

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "stardict_entry.hpp"
#include "stardict_index.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0)
    return 0;
  const unsigned bits = (data[0] & 1U) != 0 ? 64 : 32;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::vector<define::convert::StarDictWord> words;
  if (!define::convert::ParseIdx(bytes, bits, words)) {
    std::size_t total = 0;
    for (const define::convert::StarDictWord& word : words) {
      if (word.word.find('\0') != std::string_view::npos || word.size > 0xFFFFFFFFU)
        std::abort();
      total += word.word.size() + 1 + bits / 8 + 4;
    }
    if (total != bytes.size())
      std::abort();
  }
  const std::size_t nul = bytes.find('\0');
  const std::string_view types = nul == std::string_view::npos ? std::string_view() : bytes.substr(0, nul);
  const std::string_view entry = nul == std::string_view::npos ? bytes : bytes.substr(nul + 1);
  std::vector<define::convert::StarDictField> fields;
  if (define::convert::SplitFields(entry, types, fields))
    return 0;
  const char* previous = entry.data();
  for (const define::convert::StarDictField& field : fields) {
    if (field.data.data() < previous || field.data.data() + field.data.size() > entry.data() + entry.size())
      std::abort();
    previous = field.data.data() + field.data.size();
  }
  if (!types.empty() && fields.size() != types.size())
    std::abort();
  return 0;
}
