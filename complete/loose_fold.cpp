/*
 * Reduces text to loose characters one at a time, either to collect them as a key or to compare
 * them with one. ForEachLoose drives both: ASCII goes through a table built at compile time, other
 * characters are decoded and given to LooseOf. A false from the callback stops the walk.
 */
#include "loose_fold.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

#include "case_fold.hpp"
#include "compare.hpp"
#include "loose_data.hpp"

namespace define {
namespace {

constexpr char32_t kSharpS = 0xDF;

// The characters that one character of text stands for: none, one, or the
// two of ß.
struct Loose {
  std::array<char32_t, 2> chars;
  std::size_t count;
};

constexpr bool IsIgnored(char32_t c) noexcept {
  // The ranges must be sorted and disjoint: the first that ends at or after c is the only one that
  // can hold it.
  const auto* const range = std::lower_bound(kLooseIgnored.begin(), kLooseIgnored.end(), c,
                                             [](const CodeRange& r, char32_t v) { return r.last < v; });
  return range != kLooseIgnored.end() && range->first <= c;
}

constexpr char32_t BaseOf(char32_t c) noexcept {
  const auto* const base = std::lower_bound(kLooseBases.begin(), kLooseBases.end(), c,
                                            [](const BaseChar& b, char32_t v) { return b.from < v; });
  return base != kLooseBases.end() && base->from == c ? base->to : c;
}

constexpr Loose LooseOf(char32_t c) noexcept {
  // The base comes first, so that É becomes E and then e; ß is tested only after folding.
  c = BaseOf(c);
  if (IsIgnored(c)) {
    return {{}, 0};
  }
  c = SimpleFold(c);
  if (c == kSharpS) {
    return {{U's', U's'}, 2};
  }
  return {{c, 0}, 1};
}

// ASCII, most of every dictionary, by a table: 0 for a byte left out.
constexpr std::array<char32_t, 128> AsciiLooseTable() {
  std::array<char32_t, 128> table{};
  for (std::size_t at = 0; at < table.size(); ++at) {
    const Loose loose = LooseOf(static_cast<char32_t>(at));
    table[at] = loose.count == 0 ? 0 : loose.chars[0];
  }
  return table;
}

constexpr std::array<char32_t, 128> kAsciiLoose = AsciiLooseTable();

// Calls take(c) for each character that text stands for, until it returns
// false.
template <typename Take>
void ForEachLoose(std::string_view text, Take take) noexcept {
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text.front());
    if (byte < 0x80) {
      text.remove_prefix(1);
      if (kAsciiLoose[byte] != 0 && !take(kAsciiLoose[byte])) {
        return;
      }
      continue;
    }
    const DecodedChar decoded = DecodeChar(text);
    text.remove_prefix(decoded.length);
    const Loose loose = LooseOf(decoded.code);
    for (std::size_t i = 0; i < loose.count; ++i) {
      if (!take(loose.chars.at(i))) {
        return;
      }
    }
  }
}

}  // namespace

std::vector<char32_t> LooseKey(std::string_view word) {
  std::vector<char32_t> key;
  ForEachLoose(word, [&key](char32_t c) {
    key.push_back(c);
    return true;
  });
  return key;
}

bool MayBeginLooseKey(unsigned char byte, std::span<const char32_t> key) noexcept {
  // A byte from 0x80 up needs decoding, and a left-out byte leaves the decision to the next
  // character, so both may begin the key.
  return byte >= kAsciiLoose.size() || kAsciiLoose.at(byte) == 0 || kAsciiLoose.at(byte) == key.front();
}

bool HasLooseKey(std::string_view text, std::span<const char32_t> key) noexcept {
  std::size_t matched = 0;
  bool differs = false;
  ForEachLoose(text, [&](char32_t c) {
    // The size test comes first to keep key[matched] in range. For ß against a key of one s, the
    // first s matches and the second sets differs.
    differs = matched == key.size() || key[matched] != c;
    ++matched;
    return !differs;
  });
  // A text that ends early sets no difference, so the count must be checked too.
  return !differs && matched == key.size();
}

}  // namespace define
