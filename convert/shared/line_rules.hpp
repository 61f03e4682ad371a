#pragma once

// What a converted line must be for the lookup to read it: at most as long
// as the lookup's read buffer allows, its headword the bytes before the
// first space.

#include <cstddef>
#include <string_view>

#include "line_reader.hpp"

namespace define::convert {

// The longest line the lookup reads, without its newline.
inline constexpr std::size_t kMaxLineBytes = define::kLineBufferSize - 1;

// The bytes of the control character that `text` has at `at`: 1 for a C0
// control or DEL, 2 for a C1 control (U+0080-U+009F, which UTF-8 writes as
// C2 80-C2 9F), 0 for any other byte. A line holds none of them.
inline std::size_t ControlLength(std::string_view text, std::size_t at) noexcept {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte < 0x20 || byte == 0x7F)
    return 1;
  if (byte != 0xC2 || at + 1 >= text.size())
    return 0;
  const auto next = static_cast<unsigned char>(text[at + 1]);
  return next >= 0x80 && next <= 0x9F ? 2 : 0;
}

inline std::string_view HeadwordOf(std::string_view line) noexcept {
  return line.substr(0, line.find(' '));
}

}  // namespace define::convert
