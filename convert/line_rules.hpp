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

inline std::string_view HeadwordOf(std::string_view line) noexcept {
  return line.substr(0, line.find(' '));
}

}  // namespace define::convert
