#pragma once

// The white space that the converter's texts are trimmed of, in two
// widths: all of ASCII's but the line breaks, for an entry's text; the
// space and the tab alone, for keys and words. And XML's own.

#include <string_view>

namespace define::convert {

constexpr bool IsBlank(char c) noexcept {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

constexpr bool IsSpaceOrTab(char c) noexcept {
  return c == ' ' || c == '\t';
}

// The space, the tab and the two line breaks.
constexpr bool IsXmlSpace(char c) noexcept {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

template <typename Blank>
constexpr std::string_view TrimmedOf(std::string_view text, Blank blank) noexcept {
  while (!text.empty() && blank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && blank(text.back()))
    text.remove_suffix(1);
  return text;
}

constexpr std::string_view Trim(std::string_view text) noexcept {
  return TrimmedOf(text, IsBlank);
}

constexpr std::string_view Trimmed(std::string_view text) noexcept {
  return TrimmedOf(text, IsSpaceOrTab);
}

}  // namespace define::convert
