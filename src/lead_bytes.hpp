#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace define {

// The bytes that can begin a line whose headword matches the query word,
// worked out once from the word so that other lines are passed over
// without a comparison.
struct LeadBytes {
  std::array<bool, 256> table{};
  // The same bytes, but for those that anyHigh covers; a class has at most
  // four members and the empty word needs three bytes. count may exceed
  // four only if the case data did, and then few is not to be used.
  std::array<unsigned char, 4> few{};
  std::size_t count = 0;
  // Every byte from 0x80 up: the word begins with U+FFFD, which any broken
  // sequence matches.
  bool anyHigh = false;

  [[nodiscard]] bool Has(unsigned char byte) const noexcept { return table[byte]; }
};

LeadBytes LeadBytesOf(std::string_view userword) noexcept;

}  // namespace define
