#include "lead_bytes.hpp"

#include <algorithm>
#include <bit>

#include "case_data.hpp"
#include "case_fold.hpp"
#include "compare.hpp"

namespace define {
namespace {

constexpr BytePattern kAnyByte{0xFF, 0xFF};

constexpr BytePattern Exactly(char byte) noexcept {
  return {0, static_cast<unsigned char>(byte)};
}

// Whether every member of c's class is ASCII: all but K and S, which share
// theirs with the Kelvin sign and the long s.
bool AsciiClass(char32_t c) noexcept {
  if (c >= 0x80) {
    return false;
  }
  const char32_t fold = SimpleFold(c);
  return std::none_of(kFoldPairs.begin(), kFoldPairs.end(),
                      [fold](const FoldPair& pair) { return pair.to == fold && pair.from >= 0x80; });
}

// The ASCII byte and, for a letter, its other case.
constexpr BytePattern AsciiCases(char c) noexcept {
  const auto lower = static_cast<unsigned char>(static_cast<unsigned char>(c) | 0x20U);
  return lower >= 'a' && lower <= 'z' ? BytePattern{0x20, lower} : Exactly(c);
}

// One pattern for both when each byte differs in at most one bit.
constexpr bool CanMerge(BytePattern a, BytePattern b) noexcept {
  return a.ignore == b.ignore && std::popcount(static_cast<unsigned>(a.value ^ b.value)) <= 1 &&
         (a.ignore == 0 || a.value == b.value);
}

constexpr BytePattern Merge(BytePattern a, BytePattern b) noexcept {
  return {static_cast<unsigned char>(a.ignore | (a.value ^ b.value)), static_cast<unsigned char>(a.value | b.value)};
}

}  // namespace

LeadBytes::LeadBytes(std::string_view userword) noexcept {
  if (userword.empty()) {
    // An empty headword: a line that begins with a space, or an empty line,
    // which begins with its newline or with the carriage return before it.
    for (const char byte : std::string_view(" \n\r")) {
      AddPattern({Exactly(byte), kAnyByte});
    }
    return;
  }
  const char32_t first = DecodeChar(userword).code;
  if (first == kReplacementChar) {
    AddPattern({{0x7F, 0xFF}, kAnyByte});
    return;
  }
  anyFirst_ = false;
  secondMatters_ = first >= 0x80;
  // Two ASCII characters whose classes are ASCII alone fix the second byte
  // too, up to case: tested on each line start that the first byte lets
  // through, which spares the comparison of most of them.
  if (userword.size() >= 2 && AsciiClass(first) && AsciiClass(static_cast<unsigned char>(userword[1]))) {
    asciiSecond_ = AsciiCases(userword[1]);
  }
  const char32_t fold = SimpleFold(first);
  AddFirst(fold);
  for (const FoldPair& pair : kFoldPairs) {
    if (pair.to == fold) {
      AddFirst(pair.from);
    }
  }
}

void LeadBytes::AddFirst(char32_t c) noexcept {
  std::array<char, 4> bytes{};
  std::size_t length = 0;
  const auto put = [&](char32_t byte) { bytes[length++] = static_cast<char>(byte); };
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
  const BytePattern second = length == 1 ? asciiSecond_ : secondMatters_ ? Exactly(bytes[1]) : kAnyByte;
  AddPattern({Exactly(bytes[0]), second});
  if (firstCount_ == firsts_.size()) {
    anyFirst_ = true;  // more members than room: judge by the first byte alone
    return;
  }
  firsts_[firstCount_] = bytes;
  firstLengths_[firstCount_] = length;
  ++firstCount_;
}

// Folds a new start into a pattern that differs from it in one bit of each
// byte, such as the two cases of an ASCII letter, so that one compare
// tests both.
void LeadBytes::AddPattern(LeadPattern pattern) noexcept {
  for (std::size_t i = 0; i < patternCount_; ++i) {
    LeadPattern& known = patterns_[i];
    if (CanMerge(known.first, pattern.first) && CanMerge(known.second, pattern.second)) {
      known = {Merge(known.first, pattern.first), Merge(known.second, pattern.second)};
      return;
    }
  }
  if (patternCount_ == patterns_.size()) {
    // More starts than patterns: let every line start through.
    patterns_[0] = {kAnyByte, kAnyByte};
    patternCount_ = 1;
    return;
  }
  patterns_[patternCount_++] = pattern;
}

bool LeadBytes::MayBegin(std::string_view rest) const noexcept {
  if (anyFirst_) {
    return true;
  }
  for (std::size_t i = 0; i < firstCount_; ++i) {
    const std::size_t length = firstLengths_[i];
    if (rest.size() < length) {
      continue;
    }
    std::size_t same = 0;
    while (same < length && rest[same] == firsts_[i][same]) {
      ++same;
    }
    if (same == length) {
      return true;
    }
  }
  return false;
}

}  // namespace define
