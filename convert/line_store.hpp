#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace define::convert {

// The lines of a dictionary, gathered before they are sorted: kept in
// large blocks, so that half a million lines are not half a million
// allocations.
class LineStore {
 public:
  // A store whose every line names its source after the headword, as
  // "HEADWORD [label] TEXT", when `label` is not empty; `orderBase` is added
  // to every order, so that the lines of several sources merged keep the
  // sources' order under one headword. A label is short: at most
  // kLongestLabel bytes, none of them white space, a bracket or a control
  // byte.
  explicit LineStore(std::string_view label = {}, std::uint64_t orderBase = 0);

  // Adds "HEADWORD TEXT" (or HEADWORD alone when the text is empty),
  // split at separators into several lines under the same headword where
  // it would be longer than a line may be; gives the number of lines added.
  // `order` (and order + 1, ... for the further pieces) places the line
  // among the lines of the same headword. The headword is made valid
  // UTF-8, its spaces and control characters '_'; the text, which must be valid
  // UTF-8, has its control characters made spaces.
  std::size_t Add(std::string_view headword, std::string_view text, std::uint64_t order);

  // Sorts by headword as `LC_ALL=C sort -f -s -t' ' -k1,1` does: bytes
  // compared with a-z taken as A-Z, a headword that is a prefix of another
  // first, the lines of one headword by their order.
  void Sort();

  // Takes the lines of another sorted store into this sorted one, in the
  // same order.
  void Merge(LineStore& other);

  // After Sort: drops every line that is the same bytes as an earlier one
  // of its headword; gives how many went.
  std::size_t DropRepeats();

  [[nodiscard]] std::vector<std::string_view> Lines() const;
  [[nodiscard]] std::string_view label() const noexcept { return label_; }
  [[nodiscard]] std::uint64_t orderBase() const noexcept { return orderBase_; }
  [[nodiscard]] std::size_t size() const noexcept { return lines_.size(); }

 private:
  // The first bytes of a line's headword, folded, as two numbers that
  // compare as the bytes do, decide most comparisons without a look at the
  // line itself, which lies somewhere else in memory.
  struct Line {
    std::uint64_t high;
    std::uint64_t low;
    std::uint64_t order;
    std::string_view text;
  };
  static bool Before(const Line& a, const Line& b) noexcept;
  static bool SameHeadword(const Line& a, const Line& b) noexcept;
  void Keep(std::string_view headword, std::string_view piece, std::uint64_t order);

  std::string label_;
  std::string mark_;  // " [label]", or nothing
  std::uint64_t orderBase_ = 0;
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t blockUsed_ = 0;
  std::size_t blockSize_ = 0;
  std::vector<Line> lines_;
};

inline constexpr std::size_t kLongestLabel = 255;

// How `a` sorts against `b` in the order of LineStore::Sort, ties aside:
// below 0 before, 0 alike, above 0 after; and whether it sorts before.
int FoldedCompare(std::string_view a, std::string_view b) noexcept;
bool FoldedLess(std::string_view a, std::string_view b) noexcept;

// Where a text longer than `room` bytes is cut: at the last separator that
// leaves at most `room` bytes before it, else at the last space, else at
// the last character boundary. Gives the length of the first piece.
std::size_t CutPoint(std::string_view text, std::size_t room) noexcept;

}  // namespace define::convert
