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
// there too. Nothing when the line does not spell the key. Only the
// first kSpellingReach bytes of the line are looked at, so that the many
// keys of one long entry take time that grows with their own length, not
// with the entry's.
constexpr std::size_t kSpellingReach = 4096;
std::optional<Spelling> FindSpelling(std::string_view line, std::string_view key) noexcept;

// The part of an entry that a mark `{KEY}` begins (GCIDE marks the run-on
// and derived forms so): from the mark to the end of its paragraph, a line
// that begins with the next mark, or the next numbered sense. A mark that
// begins a line is preferred to one inside a line. Nothing when no mark
// holds the key.
std::optional<std::string_view> MarkedPart(std::string_view text, std::string_view key) noexcept;

}  // namespace define::convert
