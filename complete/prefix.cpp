#include "prefix.hpp"

#include <cstddef>

#include "compare.hpp"

namespace define {
namespace {

// The bytes that the first `count` characters of text take, or more than
// text holds when it has fewer characters.
std::size_t LengthOfChars(std::string_view text, std::size_t count) noexcept {
  std::size_t length = 0;
  for (; count > 0; --count) {
    if (length >= text.size()) {
      return text.size() + 1;
    }
    length += DecodeChar(text.substr(length)).length;
  }
  return length;
}

std::size_t CountChars(std::string_view text) noexcept {
  std::size_t count = 0;
  while (!text.empty()) {
    text.remove_prefix(DecodeChar(text).length);
    ++count;
  }
  return count;
}

}  // namespace

bool BeginsWith(std::string_view headword, std::string_view prefix) noexcept {
  if (prefix.empty()) {
    return true;
  }
  // Most headwords differ from the prefix in their first byte already; an
  // ASCII byte matches a byte of the other kind only when decoded (K and
  // the Kelvin sign).
  const auto x = static_cast<unsigned char>(headword.empty() ? '\0' : headword.front());
  const auto y = static_cast<unsigned char>(prefix.front());
  if ((x | y) < 0x80 && !AsciiMatch(x, y)) {
    return false;
  }
  const std::size_t length = LengthOfChars(headword, CountChars(prefix));
  return length <= headword.size() && CompareStrings(headword.substr(0, length), prefix);
}

}  // namespace define
