#include "line_store.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_set>

#include "entry_text.hpp"
#include "line_rules.hpp"
#include "line_runs.hpp"
#include "utf8_repair.hpp"

namespace define::convert {

namespace {

constexpr std::size_t kBlockSize = std::size_t{1024} * 1024;
// A headword longer than this is cut, so that every piece of its text has
// room beside it.
constexpr std::size_t kLongestHeadword = 4096;

unsigned char Folded(char c) noexcept {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - ('a' - 'A')) : byte;
}

bool IsContinuationByte(char c) noexcept {
  return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U;
}

std::size_t BoundaryAtOrBefore(std::string_view text, std::size_t at) noexcept {
  while (at > 0 && at < text.size() && IsContinuationByte(text[at]))
    --at;
  return at;
}

// Eight bytes of a headword from `from` on, folded, as a number that
// compares as they do; a headword holds no NUL byte, so the zeros past its
// end put it before every longer one.
std::uint64_t Prefix(std::string_view headword, std::size_t from) noexcept {
  std::uint64_t value = 0;
  for (std::size_t i = from; i < from + 8; ++i)
    value = (value << 8U) | (i < headword.size() ? Folded(headword[i]) : 0U);
  return value;
}

bool IsClean(std::string_view headword) noexcept {
  for (std::size_t i = 0; i < headword.size(); ++i) {
    if (headword[i] == ' ' || ControlLength(headword, i) != 0)
      return false;
  }
  return IsValidUtf8(headword);
}

// A headword as a line can hold it: valid UTF-8, its control characters
// and spaces turned into '_', which the lookup's headwords use between
// words.
std::string_view CleanHeadword(std::string_view headword, std::string& cleaned) {
  if (IsClean(headword))
    return headword;
  std::string repaired;
  AppendRepairedUtf8(headword, repaired);
  cleaned.clear();
  for (std::size_t i = 0; i < repaired.size(); ++i) {
    const std::size_t control = ControlLength(repaired, i);
    cleaned.push_back(control != 0 || repaired[i] == ' ' ? '_' : repaired[i]);
    i += control > 1 ? control - 1 : 0;
  }
  return cleaned;
}

// Copies a piece of text, each control character in it a space, which
// would else end the line or show as garbage; gives the bytes written.
std::size_t CopyText(std::string_view piece, char* to) noexcept {
  char* out = to;
  for (std::size_t i = 0; i < piece.size(); ++i) {
    const std::size_t control = ControlLength(piece, i);
    *out++ = control != 0 ? ' ' : piece[i];
    i += control > 1 ? control - 1 : 0;
  }
  return static_cast<std::size_t>(out - to);
}

}  // namespace

int FoldedCompare(std::string_view a, std::string_view b) noexcept {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const unsigned char x = Folded(a[i]);
    const unsigned char y = Folded(b[i]);
    if (x != y)
      return x < y ? -1 : 1;
  }
  if (a.size() == b.size())
    return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool FoldedLess(std::string_view a, std::string_view b) noexcept {
  return FoldedCompare(a, b) < 0;
}

std::size_t CutPoint(std::string_view text, std::size_t room) noexcept {
  if (text.size() <= room)
    return text.size();
  const std::string_view window = text.substr(0, room + kSeparator.size());
  if (const std::size_t at = window.rfind(kSeparator); at != std::string_view::npos && at > 0 && at <= room)
    return at;
  if (const std::size_t at = text.substr(0, room + 1).rfind(' '); at != std::string_view::npos && at > 0)
    return at;
  const std::size_t at = BoundaryAtOrBefore(text, room);
  return at > 0 ? at : room;
}

SortLine MakeSortLine(std::string_view text, std::uint32_t source, std::uint64_t order) noexcept {
  const std::string_view headword = HeadwordOf(text);
  return {
      Prefix(headword, 0), Prefix(headword, 8), order, text.data(), static_cast<std::uint32_t>(text.size()), source};
}

LineStore::LineStore(std::string_view label, std::uint32_t source)
    : label_(label.substr(0, kLongestLabel)), source_(source) {
  if (!label_.empty())
    mark_ = " [" + label_ + "]";
}

void LineStore::SpillInto(LineRuns& runs, std::size_t budget) noexcept {
  runs_ = &runs;
  budget_ = budget;
}

LineStore LineStore::Part(unsigned parts) const {
  LineStore part(label_, source_);
  if (runs_ != nullptr)
    part.SpillInto(*runs_, budget_ / std::max(parts, 1U));
  return part;
}

void LineStore::Spill(LineRuns& runs) {
  Sort();
  runs.Write(lines_);
  spilled_ += lines_.size();
  lines_.clear();
  blocks_.clear();
  blockUsed_ = 0;
  blockSize_ = 0;
  blockBytes_ = 0;
}

std::size_t LineStore::Add(std::string_view headword, std::string_view text, std::uint64_t order) {
  std::string cleaned;
  headword = CleanHeadword(headword, cleaned);
  headword = headword.substr(0, BoundaryAtOrBefore(headword, std::min(headword.size(), kLongestHeadword)));
  const std::size_t room = kMaxLineBytes - headword.size() - mark_.size() - 1;
  std::size_t added = 0;
  do {
    const std::size_t cut = CutPoint(text, room);
    Keep(headword, text.substr(0, cut), order + added);
    ++added;
    text.remove_prefix(cut);
    if (text.starts_with(kSeparator)) {
      text.remove_prefix(kSeparator.size());
    } else if (text.starts_with(' ')) {
      text.remove_prefix(1);
    }
  } while (!text.empty());
  return added;
}

void LineStore::Keep(std::string_view headword, std::string_view piece, std::uint64_t order) {
  const std::size_t lead = headword.size() + mark_.size();
  std::size_t size = lead + (piece.empty() ? 0 : 1 + piece.size());
  const bool newBlock = blocks_.empty() || blockSize_ - blockUsed_ < size;
  if (runs_ != nullptr && !lines_.empty() && WouldPass(newBlock ? BlockSize(size) : 0))
    Spill(*runs_);
  if (blocks_.empty() || blockSize_ - blockUsed_ < size) {
    blockSize_ = BlockSize(size);
    blocks_.push_back(std::make_unique<char[]>(blockSize_));
    blockBytes_ += blockSize_;
    blockUsed_ = 0;
  }
  char* at = blocks_.back().get() + blockUsed_;
  std::memcpy(at, headword.data(), headword.size());
  std::memcpy(at + headword.size(), mark_.data(), mark_.size());
  if (!piece.empty()) {
    at[lead] = ' ';
    size = lead + 1 + CopyText(piece, at + lead + 1);  // shorter by a byte for each C1 control
  }
  lines_.push_back({Prefix(headword, 0), Prefix(headword, 8), order, at, static_cast<std::uint32_t>(size), source_});
  blockUsed_ += size;
}

// A store with a small budget takes small blocks, so that a run holds
// more than a few lines.
std::size_t LineStore::BlockSize(std::size_t size) const noexcept {
  constexpr std::size_t kBlocksInABudget = 8;
  const std::size_t block = runs_ == nullptr ? kBlockSize : std::min(kBlockSize, budget_ / kBlocksInABudget);
  return std::max(block, size);
}

// Whether a line that takes a block of `block` bytes more would take the
// store past its budget; a full list of lines grows to twice its size,
// the old one kept while it is copied.
bool LineStore::WouldPass(std::size_t block) const noexcept {
  std::size_t need = bytes() + block;
  if (lines_.size() == lines_.capacity())
    need += 2 * lines_.capacity() * sizeof(SortLine);
  return need > budget_;
}

// Runs after the sort, which puts every repeat in the run of lines whose
// headwords fold alike; a run is short but for a headword of very many
// lines, which gets a set.
std::size_t LineStore::DropRepeats() {
  constexpr std::size_t kShortRun = 16;
  std::size_t kept = 0;
  std::unordered_set<std::string_view> seen;
  for (std::size_t start = 0; start < lines_.size();) {
    std::size_t end = start + 1;
    while (end < lines_.size() && SameHeadword(lines_[start], lines_[end]))
      ++end;
    std::size_t runKept = kept;
    seen.clear();
    for (std::size_t i = start; i < end; ++i) {
      const SortLine line = lines_[i];
      if (i > start && line.source != lines_[i - 1].source) {
        runKept = kept;
        seen.clear();
      }
      const auto same = [&](const SortLine& other) { return other.text() == line.text(); };
      const bool repeat = end - start <= kShortRun
                              ? std::any_of(lines_.begin() + static_cast<std::ptrdiff_t>(runKept),
                                            lines_.begin() + static_cast<std::ptrdiff_t>(kept), same)
                              : !seen.insert(line.text()).second;
      if (!repeat)
        lines_[kept++] = line;
    }
    start = end;
  }
  const std::size_t dropped = lines_.size() - kept;
  lines_.resize(kept);
  return dropped;
}

// By headword alone, so that the lines of one headword keep the order
// they were given; lines given the same order, which only a source's
// repeats are, by their bytes, so that any number of threads gives the
// same file.
bool SortsBefore(const SortLine& a, const SortLine& b) noexcept {
  if (a.high != b.high)
    return a.high < b.high;
  if (a.low != b.low)
    return a.low < b.low;
  if (const int compared = FoldedCompare(HeadwordOf(a.text()), HeadwordOf(b.text())); compared != 0)
    return compared < 0;
  if (a.source != b.source)
    return a.source < b.source;
  return a.order != b.order ? a.order < b.order : a.text() < b.text();
}

bool SameHeadword(const SortLine& a, const SortLine& b) noexcept {
  return a.high == b.high && a.low == b.low && FoldedCompare(HeadwordOf(a.text()), HeadwordOf(b.text())) == 0;
}

void LineStore::Sort() {
  std::sort(lines_.begin(), lines_.end(), SortsBefore);
}

void LineStore::Merge(LineStore& other) {
  const auto middle = static_cast<std::ptrdiff_t>(lines_.size());
  lines_.insert(lines_.end(), other.lines_.begin(), other.lines_.end());
  std::inplace_merge(lines_.begin(), lines_.begin() + middle, lines_.end(), SortsBefore);
  for (auto& block : other.blocks_)
    blocks_.push_back(std::move(block));
  blockBytes_ += other.blockBytes_;
  spilled_ += other.spilled_;
  other.blocks_.clear();
  other.lines_.clear();
  other.blockBytes_ = 0;
  other.spilled_ = 0;
  blockUsed_ = blockSize_;  // the last block taken may be the other's
}

std::vector<std::string_view> LineStore::Lines() const {
  std::vector<std::string_view> lines;
  lines.reserve(lines_.size());
  for (const SortLine& line : lines_)
    lines.push_back(line.text());
  return lines;
}

}  // namespace define::convert
