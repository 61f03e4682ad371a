/*
 * Decodes one character reference at the front of a text and appends its UTF-8 form to a string.
 * AppendReference sends text that begins with "&#" to the numeric reader and other text after an
 * ampersand to the named one. Both append only once they are sure of a reference, so a result of 0
 * leaves the output untouched. Numeric values pass through NumericCharacter before they are
 * encoded, while names come with their text ready in a table.
 */
#include "html_entities.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "html_entities_data.hpp"

namespace define::convert {

namespace {

constexpr char32_t kReplacementCode = 0xFFFD;
constexpr char32_t kLargest = 0x10FFFF;

bool IsDigit(char c) noexcept {
  return c >= '0' && c <= '9';
}

bool IsAlnum(char c) noexcept {
  const auto lower = static_cast<char>(c | 0x20);
  return IsDigit(c) || (lower >= 'a' && lower <= 'z');
}

int HexValue(char c) noexcept {
  if (IsDigit(c))
    return c - '0';
  const auto lower = static_cast<char>(c | 0x20);
  return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// What 0x80-0x9F stand for in Windows-1252, which a reference to them
// means; 0 where that code has no character (the code point stays).
constexpr std::array<char16_t, 32> kWindows1252 = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                   0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t NumericCharacter(std::uint64_t value) noexcept {
  if (value == 0 || value > kLargest || (value >= 0xD800 && value <= 0xDFFF))
    return kReplacementCode;
  const auto code = static_cast<char32_t>(value);
  // `&#128;` takes index 0 and gives U+20AC, while `&#129;` finds 0 there and stays U+0081.
  if (code >= 0x80 && code <= 0x9F && kWindows1252[code - 0x80] != 0)
    return kWindows1252[code - 0x80];
  return code;
}

// "&#233;", "&#xE9": the digits after "&#"; big numbers are kept just past
// the largest code point, so that they cannot wrap around.
std::size_t AppendNumeric(std::string_view text, std::string& out) {
  const bool hex = text.size() > 2 && (text[2] == 'x' || text[2] == 'X');
  std::size_t at = hex ? 3 : 2;
  const std::size_t first = at;
  std::uint64_t value = 0;
  for (; at < text.size(); ++at) {
    const int digit = hex ? HexValue(text[at]) : (IsDigit(text[at]) ? text[at] - '0' : -1);
    if (digit < 0)
      break;
    // Once the value is 0x110000 every further digit leaves it there, and NumericCharacter then
    // makes it U+FFFD.
    value = std::min<std::uint64_t>(value * (hex ? 16 : 10) + static_cast<unsigned>(digit), kLargest + 1);
  }
  if (at == first)
    return 0;
  AppendCodePoint(NumericCharacter(value), out);
  // The index is also the count of bytes read: in `&#233;` the digits end at 5, and with the
  // semicolon 6 is returned.
  return at < text.size() && text[at] == ';' ? at + 1 : at;
}

const NamedReference* FindName(std::string_view name) noexcept {
  // The binary search needs the table sorted by name in byte order.
  const auto* found =
      std::lower_bound(kNamedReferences.begin(), kNamedReferences.end(), name,
                       [](const NamedReference& entry, std::string_view key) { return entry.name < key; });
  return found != kNamedReferences.end() && found->name == name ? found : nullptr;
}

std::size_t AppendNamed(std::string_view text, std::string& out) {
  std::size_t end = 1;
  // The bound keeps a long run of letters and digits from being scanned to its end, and limits how
  // many prefixes are tried below.
  while (end < text.size() && end <= kLongestReferenceName + 1 && IsAlnum(text[end]))
    ++end;
  const std::string_view name = text.substr(1, end - 1);
  if (end < text.size() && text[end] == ';') {
    if (const NamedReference* found = FindName(name)) {
      out.append(found->text);
      return end + 1;
    }
  }
  // Prefixes are tried from the longest down: `&notit;` matches no whole name, so the legacy `not`
  // is taken, 4 is returned and `it;` stays as text.
  for (std::size_t length = name.size(); length > 0; --length) {
    const NamedReference* found = FindName(name.substr(0, length));
    if (found != nullptr && found->legacy) {
      out.append(found->text);
      return length + 1;
    }
  }
  return 0;
}

}  // namespace

void AppendCodePoint(char32_t code, std::string& out) {
  if (code > kLargest || (code >= 0xD800 && code <= 0xDFFF))
    code = kReplacementCode;
  const auto byte = [](std::uint32_t value) { return static_cast<char>(static_cast<unsigned char>(value)); };
  // U+00E9, for example, takes two bytes: 0xC0 | 3 is C3, and 0x80 | 0x29 is A9.
  if (code < 0x80) {
    out.push_back(byte(code));
  } else if (code < 0x800) {
    out.push_back(byte(0xC0U | (code >> 6U)));
    out.push_back(byte(0x80U | (code & 0x3FU)));
  } else if (code < 0x10000) {
    out.push_back(byte(0xE0U | (code >> 12U)));
    out.push_back(byte(0x80U | ((code >> 6U) & 0x3FU)));
    out.push_back(byte(0x80U | (code & 0x3FU)));
  } else {
    out.push_back(byte(0xF0U | (code >> 18U)));
    out.push_back(byte(0x80U | ((code >> 12U) & 0x3FU)));
    out.push_back(byte(0x80U | ((code >> 6U) & 0x3FU)));
    out.push_back(byte(0x80U | (code & 0x3FU)));
  }
}

std::size_t AppendReference(std::string_view text, std::string& out) {
  if (!text.starts_with('&'))
    return 0;
  if (text.starts_with("&#"))
    return AppendNumeric(text, out);
  return AppendNamed(text, out);
}

}  // namespace define::convert
