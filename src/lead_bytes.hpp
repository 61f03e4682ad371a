#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace define {

// A byte b fits when (b | ignore) == value: with ignore 0 one byte, with
// one bit two bytes, with 0x7F every byte from 0x80 up, with 0xFF any.
struct BytePattern {
  unsigned char ignore;
  unsigned char value;

  [[nodiscard]] constexpr bool Fits(unsigned char byte) const noexcept { return (byte | ignore) == value; }
};

// The first two bytes that a line which can match begins with; every such
// line fits one of the word's patterns (some others may fit too).
struct LeadPattern {
  BytePattern first;
  BytePattern second;
};

// What the start of a line must look like for its headword to match the
// query word, worked out once from the word so that other lines are passed
// over without a comparison.
class LeadBytes {
 public:
  explicit LeadBytes(std::string_view userword) noexcept;

  // The starts of the lines that can match, as one to four patterns, for
  // testing many bytes at once. Vectors need test only the first byte
  // unless secondMatters; Fits tests both.
  [[nodiscard]] std::size_t patternCount() const noexcept { return patternCount_; }
  [[nodiscard]] LeadPattern pattern(std::size_t i) const noexcept { return patterns_[i]; }
  [[nodiscard]] bool secondMatters() const noexcept { return secondMatters_; }

  // Whether the line that begins `rest` fits a pattern: a line start that
  // fits none cannot match. A missing second byte fits only any byte.
  // Inline, so that the vector loops that call it hold on to their
  // registers.
  [[nodiscard]] bool Fits(std::string_view rest) const noexcept {
    const auto first = static_cast<unsigned char>(rest[0]);
    for (std::size_t i = 0; i < patternCount_; ++i) {
      const LeadPattern& pattern = patterns_[i];
      const bool second =
          rest.size() > 1 ? pattern.second.Fits(static_cast<unsigned char>(rest[1])) : pattern.second.ignore == 0xFF;
      if (pattern.first.Fits(first) && second) {
        return true;
      }
    }
    return false;
  }

  // Whether a line that begins `rest` can match: its first character must
  // be in the class of the word's first one.
  [[nodiscard]] bool MayBegin(std::string_view rest) const noexcept;

 private:
  void AddFirst(char32_t c) noexcept;
  void AddPattern(LeadPattern pattern) noexcept;

  // The UTF-8 forms of the class's members; a class has at most four. Not
  // used (anyFirst_) for the empty word, nor for a word that begins with
  // U+FFFD, which every broken sequence matches.
  std::array<std::array<char, 4>, 4> firsts_{};
  std::array<std::size_t, 4> firstLengths_{};
  std::size_t firstCount_ = 0;
  bool anyFirst_ = true;
  std::array<LeadPattern, 4> patterns_{};
  std::size_t patternCount_ = 0;
  bool secondMatters_ = false;
  // The second byte of a line whose first character is an ASCII member.
  BytePattern asciiSecond_{0xFF, 0xFF};
};

}  // namespace define
