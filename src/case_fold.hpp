#pragma once

#include "case_data.hpp"

namespace define {

// The simple case folding of c, or c itself when it has none.
constexpr char32_t SimpleFold(char32_t c) noexcept {
  if (c >= kFoldLimit) {
    return c;
  }
  constexpr char32_t kOffsetMask = (char32_t{1} << kFoldShift) - 1;
  const auto& block = kFoldDeltas[kFoldIndex[c >> kFoldShift]];
  return static_cast<char32_t>(static_cast<std::int32_t>(c) + block[c & kOffsetMask]);
}

}  // namespace define
