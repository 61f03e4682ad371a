#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace define::convert {

// Where a text spells a search key: the bytes [begin, end).
struct Spelling {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// Whether two texts are the same key as the tools that make an index see
// keys: the same letters and digits in the same order, case folded,
// punctuation, white space and combining marks ignored. Two texts without
// letters or digits are the same key when their bytes are.
bool SameKey(std::string_view a, std::string_view b) noexcept;

// The first place in `line` that spells `key`: letters and digits that are
// the key's, as SameKey compares them, beginning and ending at the edges
// of words. The punctuation that the key has before its first letter or
// after its last (`(E)-2-butene`, `C++`) is taken in where the line has it
// there too. Nothing when the line does not spell the key. Only the
// first kSpellingReach bytes of the line are looked at.
constexpr std::size_t kSpellingReach = 4096;
std::optional<Spelling> FindSpelling(std::string_view line, std::string_view key);

// FindSpelling for the many keys of one line: the line's letters are
// decoded once, so that each key takes time that grows with its own
// length and with the number of words of the line's first kSpellingReach
// bytes that begin with its first letter, not with the whole line.
class SpellingSearch {
 public:
  // `line` must outlive the searches in it.
  void SetLine(std::string_view line);
  [[nodiscard]] std::optional<Spelling> Find(std::string_view key);
  [[nodiscard]] std::string_view line() const noexcept { return line_; }

 private:
  struct Letter {
    char32_t folded;
    std::uint32_t begin;
    std::uint32_t end;  // with the marks after it
    bool beginsWord;
  };
  std::string_view line_;
  std::vector<Letter> letters_;
  std::vector<char32_t> key_;
};

}  // namespace define::convert
