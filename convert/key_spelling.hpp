#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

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
// there too. Nothing when the line does not spell the key.
std::optional<Spelling> FindSpelling(std::string_view line, std::string_view key) noexcept;

}  // namespace define::convert
