#pragma once

#include <cstddef>
#include <string_view>

namespace define {

struct DecodedChar {
  char32_t code;
  std::size_t length;
};

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Two ASCII characters match when equal or when they are the capital and
// small form of one letter, which differ only in bit 0x20.
constexpr bool AsciiMatch(unsigned char x, unsigned char y) noexcept {
  if (x == y) {
    return true;
  }
  const unsigned lower = x | 0x20U;
  return lower == (y | 0x20U) && lower >= 'a' && lower <= 'z';
}

// The character at the start of text, which must not be empty. A byte that
// starts no well-formed UTF-8 sequence lying wholly inside text is one
// U+FFFD, one byte long, so decoding resumes at the very next byte.
DecodedChar DecodeChar(std::string_view text) noexcept;

// Whether the two texts hold the same number of characters and each pair is
// equal or has the same simple case folding (Unicode 13.0.0).
bool CompareStrings(std::string_view stringA, std::string_view stringB) noexcept;

}  // namespace define
