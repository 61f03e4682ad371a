#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace define::convert {

class LineRuns;

// A line as the sort sees it. The first bytes of its headword, folded, as
// two numbers that compare as the bytes do, decide most comparisons
// without a look at the line itself, which lies somewhere else in memory.
// The source's number tells the lines of several sources apart, above the
// order the source gave.
struct SortLine {
  std::uint64_t high;
  std::uint64_t low;
  std::uint64_t order;
  const char* bytes;
  std::uint32_t size;
  std::uint32_t source;

  [[nodiscard]] std::string_view text() const noexcept { return {bytes, size}; }
};

// The line `text` (at most kMaxLineBytes long) as the sort sees it.
SortLine MakeSortLine(std::string_view text, std::uint32_t source, std::uint64_t order) noexcept;

// The order of LineStore::Sort; and whether two lines' headwords fold
// alike, which puts them in one run of lines after the sort.
bool SortsBefore(const SortLine& a, const SortLine& b) noexcept;
bool SameHeadword(const SortLine& a, const SortLine& b) noexcept;

// The lines of a dictionary, gathered before they are sorted: kept in
// large blocks, so that half a million lines are not half a million
// allocations.
class LineStore {
 public:
  // A store whose every line names its source after the headword, as
  // "HEADWORD [label] TEXT", when `label` is not empty; `source` is the
  // source's place among several, so that their lines merged keep the
  // sources' order under one headword. A label is short: at most
  // kLongestLabel bytes, none of them white space, a bracket or a control
  // byte.
  explicit LineStore(std::string_view label = {}, std::uint32_t source = 0);

  // From now on, whenever the lines held take more than `budget` bytes,
  // they are sorted and written to `runs` as one run, and the store starts
  // anew; the sources that add lines never know.
  void SpillInto(LineRuns& runs, std::size_t budget) noexcept;

  // An empty store for more lines of the same source, which spills where
  // this one does with a share of its budget: one of `parts`.
  [[nodiscard]] LineStore Part(unsigned parts) const;

  // Sorts the lines held and writes them to `runs` as one run.
  void Spill(LineRuns& runs);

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
  // of its headword and source; gives how many went.
  std::size_t DropRepeats();

  [[nodiscard]] std::vector<std::string_view> Lines() const;
  [[nodiscard]] const std::vector<SortLine>& Held() const noexcept { return lines_; }
  [[nodiscard]] std::string_view label() const noexcept { return label_; }
  [[nodiscard]] std::uint32_t source() const noexcept { return source_; }
  // The lines added, those written to runs too.
  [[nodiscard]] std::size_t size() const noexcept { return lines_.size() + spilled_; }
  // The memory that the lines held take.
  [[nodiscard]] std::size_t bytes() const noexcept { return blockBytes_ + lines_.capacity() * sizeof(SortLine); }

 private:
  void Keep(std::string_view headword, std::string_view piece, std::uint64_t order);
  [[nodiscard]] std::size_t BlockSize(std::size_t size) const noexcept;
  [[nodiscard]] bool WouldPass(std::size_t block) const noexcept;

  std::string label_;
  std::string mark_;  // " [label]", or nothing
  std::uint32_t source_ = 0;
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t blockUsed_ = 0;
  std::size_t blockSize_ = 0;
  std::vector<SortLine> lines_;
  std::size_t blockBytes_ = 0;
  std::size_t spilled_ = 0;
  LineRuns* runs_ = nullptr;
  std::size_t budget_ = 0;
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
