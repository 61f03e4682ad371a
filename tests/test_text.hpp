#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "case_data.hpp"

namespace define::testing {

// Plain models of the text rules, for the tests and the fuzz targets to
// hold the real code against.

// The UTF-8 form of a scalar value.
inline std::string Utf8(char32_t c) {
  std::string out;
  const auto put = [&out](char32_t byte) { out.push_back(static_cast<char>(byte)); };
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | (c >> 6));
    put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    put(0xE0 | (c >> 12));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  } else {
    put(0xF0 | (c >> 18));
    put(0x80 | ((c >> 12) & 0x3F));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  }
  return out;
}

inline bool IsScalar(char32_t c) {
  return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

// Deliberately plain: a byte run is well formed when it is the encoding of
// the scalar value it spells; otherwise its first byte is one U+FFFD.
inline std::vector<char32_t> ReferenceDecode(std::string_view text) {
  std::vector<char32_t> out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t taken = 1;
    char32_t code = lead < 0x80 ? lead : char32_t{0xFFFD};
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (lead >= 0x80 && length > 1 && i + length <= text.size()) {
      char32_t value = lead & (0x7FU >> length);
      for (std::size_t k = 1; k < length; ++k) {
        value = (value << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3FU);
      }
      if (IsScalar(value) && Utf8(value) == text.substr(i, length)) {
        code = value;
        taken = length;
      }
    }
    out.push_back(code);
    i += taken;
  }
  return out;
}

inline char32_t ReferenceFold(char32_t c) {
  static const std::map<char32_t, char32_t> folding = [] {
    std::map<char32_t, char32_t> entries;
    for (const FoldPair& pair : kFoldPairs) {
      entries.emplace(pair.from, pair.to);
    }
    return entries;
  }();
  const auto it = folding.find(c);
  return it == folding.end() ? c : it->second;
}

inline bool ReferenceCompare(std::string_view a, std::string_view b) {
  std::vector<char32_t> x = ReferenceDecode(a);
  std::vector<char32_t> y = ReferenceDecode(b);
  std::transform(x.begin(), x.end(), x.begin(), ReferenceFold);
  std::transform(y.begin(), y.end(), y.begin(), ReferenceFold);
  return x == y;
}

}  // namespace define::testing
