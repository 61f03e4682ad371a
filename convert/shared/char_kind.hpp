#pragma once

#include "char_kind_data.hpp"

namespace define::convert {

// What the spelling search takes a character for, by its general
// category: a letter or digit, which keys are made of; a mark, which
// belongs to the letter before it; or neither (punctuation, symbols,
// spaces), which stands between words.
enum class Kind : unsigned char { kOther = 0, kLetter = 1, kMark = 2 };

constexpr Kind KindOf(char32_t c) noexcept {
  if (c >= kKindLimit)
    return static_cast<Kind>(kKindBlocks[kKindRestBlock][c & ((char32_t{1} << kKindShift) - 1)]);
  const std::size_t block = kKindIndex[c >> kKindShift];
  return static_cast<Kind>(kKindBlocks[block][c & ((char32_t{1} << kKindShift) - 1)]);
}

}  // namespace define::convert
