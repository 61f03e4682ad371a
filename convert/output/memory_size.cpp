/*
 * Turns a size such as "64M" into bytes: ParseMemorySize reads the digits, Power gives the
 * multiplier for what follows them, and zero, a malformed size or one too large for size_t gives
 * nothing.
 */
#include "memory_size.hpp"

#include <limits>

namespace define::convert {

namespace {

// The power of 1024 that a suffix stands for; nothing for no suffix known.
std::optional<unsigned> Power(std::string_view suffix) noexcept {
  constexpr std::string_view kSuffixes = "bKMGT";
  // A bare number counts in units of 1024 bytes: "64" gives 65536, "64b" gives 64.
  if (suffix.empty())
    return 1;
  if (suffix.size() != 1)
    return std::nullopt;
  const char letter = suffix[0] == 'k' ? 'K' : suffix[0];
  const std::size_t at = kSuffixes.find(letter);
  if (at == std::string_view::npos)
    return std::nullopt;
  return static_cast<unsigned>(at);
}

}  // namespace

std::optional<std::size_t> ParseMemorySize(std::string_view text) noexcept {
  constexpr std::size_t kMost = std::numeric_limits<std::size_t>::max();
  std::size_t digits = 0;
  std::size_t value = 0;
  for (; digits < text.size() && text[digits] >= '0' && text[digits] <= '9'; ++digits) {
    const auto digit = static_cast<std::size_t>(text[digits] - '0');
    // Tested before the multiplication, since an unsigned overflow would wrap to a small value
    // unnoticed.
    if (value > (kMost - digit) / 10)
      return std::nullopt;
    value = value * 10 + digit;
  }
  const std::optional<unsigned> power = Power(text.substr(digits));
  if (digits == 0 || value == 0 || !power)
    return std::nullopt;
  for (unsigned i = 0; i < *power; ++i) {
    if (value > kMost / 1024)
      return std::nullopt;
    value *= 1024;
  }
  return value;
}

}  // namespace define::convert
