#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace define::convert {

// The memory the sort's lines may take before they go to runs on the
// disk, unless the user gives another.
inline constexpr std::size_t kDefaultSortMemory = std::size_t{32} << 20;
// Below this a budget is taken as this, so that a run holds more than a
// handful of lines.
inline constexpr std::size_t kLeastSortMemory = std::size_t{64} << 10;

// A size as sort's -S takes it: a whole number with a suffix b (bytes), K,
// M, G or T (powers of 1024), K when there is none. Nothing for anything
// else, 0 or a size past what the machine can count.
std::optional<std::size_t> ParseMemorySize(std::string_view text) noexcept;

}  // namespace define::convert
