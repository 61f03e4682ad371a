#include "sorted_output.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

#include "line_rules.hpp"
#include "output_file.hpp"

namespace define::convert {

namespace {

// What each run reads at once, however many runs there are.
constexpr std::size_t kLeastRead = std::size_t{16} * 1024;
constexpr std::size_t kMostRead = std::size_t{1} << 20;
constexpr std::size_t kAllRunsRead = std::size_t{16} << 20;
// How many runs one merge reads at once: more are merged into fewer first.
constexpr std::size_t kLeastInputs = 8;
constexpr std::size_t kMostInputs = 256;

// The lines of one headword and source written so far, to tell a repeat:
// compared one by one while they are few, by a set beyond. Their bytes are
// copied where a run's buffer would not keep them.
class Repeats {
 public:
  // Whether `line` is the same bytes as a line kept since the last Reset;
  // if not, it is kept.
  bool Seen(const SortLine& line, bool stable) {
    const std::string_view text = stable ? line.text() : Copy(line.text());
    if (kept_.size() < kFew) {
      if (std::find(kept_.begin(), kept_.end(), text) != kept_.end())
        return true;
      kept_.push_back(text);
      if (kept_.size() == kFew)
        set_.insert(kept_.begin(), kept_.end());
      return false;
    }
    return !set_.insert(text).second;
  }

  void Reset() {
    kept_.clear();
    set_.clear();
    block_ = 0;
    used_ = 0;
  }

 private:
  static constexpr std::size_t kFew = 16;
  // Room for the longest line; the blocks are kept for the next headword.
  static constexpr std::size_t kBlockSize = std::size_t{256} * 1024;
  static_assert(kBlockSize >= kMaxLineBytes);

  std::string_view Copy(std::string_view text) {
    if (block_ < blocks_.size() && used_ + text.size() > kBlockSize) {
      ++block_;
      used_ = 0;
    }
    if (block_ == blocks_.size())
      blocks_.push_back(std::make_unique<char[]>(kBlockSize));
    char* at = blocks_[block_].get() + used_;
    std::memcpy(at, text.data(), text.size());
    used_ += text.size();
    return {at, text.size()};
  }

  std::vector<std::string_view> kept_;
  std::unordered_set<std::string_view> set_;
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t block_ = 0;
  std::size_t used_ = 0;
};

// Leaves out the repeats of a headword and source, counts, and writes the
// rest; the lines come in sorted order.
class Filter {
 public:
  Filter(BlockWriter& writer, std::vector<SourceTally>& tallies) : writer_(writer), tallies_(tallies) {}

  MaybeFailure Take(const SortLine& line, bool stable) {
    if (!started_ || !SameHeadword(line, last_)) {
      head_.assign(HeadwordOf(line.text()));
      last_ = MakeSortLine(head_, line.source, 0);
      started_ = true;
      repeats_.Reset();
    } else if (line.source != last_.source) {
      last_.source = line.source;
      repeats_.Reset();
    }
    SourceTally& tally = tallies_[line.source];
    if (repeats_.Seen(line, stable)) {
      ++tally.repeats;
      return std::nullopt;
    }
    ++tally.written;
    return writer_.Line(line.text());
  }

 private:
  BlockWriter& writer_;
  std::vector<SourceTally>& tallies_;
  Repeats repeats_;
  std::string head_;  // the headword of the lines now taken
  SortLine last_{};   // a line of just that headword, to compare with
  bool started_ = false;
};

// One run's lines, read a block at a time from the runs' file.
class RunReader {
 public:
  RunReader(int fd, const LineRuns::Run& run, std::size_t readSize)
      : fd_(fd), next_(run.offset), end_(run.offset + run.size), buffer_(readSize) {}

  // Steps to the next line; false at the run's end or on a failure.
  bool Next(MaybeFailure& failure) {
    if (!Have(kRunRecordHead, failure))
      return false;
    std::uint32_t size = 0;
    std::uint32_t source = 0;
    std::uint64_t order = 0;
    const char* head = buffer_.data() + at_;
    std::memcpy(&size, head, sizeof size);
    std::memcpy(&source, head + 4, sizeof source);
    std::memcpy(&order, head + 8, sizeof order);
    if (!Have(kRunRecordHead + size, failure)) {
      if (!failure)
        failure = Failure{"a run ends inside a line"};
      return false;
    }
    line_ = MakeSortLine({buffer_.data() + at_ + kRunRecordHead, size}, source, order);
    at_ += kRunRecordHead + size;
    return true;
  }

  [[nodiscard]] const SortLine& line() const noexcept { return line_; }

 private:
  // Whether `bytes` bytes from the place reached are in the buffer, read
  // in where they are not.
  bool Have(std::size_t bytes, MaybeFailure& failure) {
    if (filled_ - at_ >= bytes)
      return true;
    std::memmove(buffer_.data(), buffer_.data() + at_, filled_ - at_);
    filled_ -= at_;
    at_ = 0;
    if (buffer_.size() < bytes)
      buffer_.resize(bytes);
    while (filled_ < bytes && next_ < end_) {
      const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer_.size() - filled_, end_ - next_));
      const ssize_t got = pread(fd_, buffer_.data() + filled_, want, static_cast<off_t>(next_));
      if (got < 0 && errno == EINTR)
        continue;
      if (got <= 0) {
        failure = Failure{std::string("cannot read the sort's runs: ") +
                          (got < 0 ? std::strerror(errno) : "they are shorter than written")};
        return false;
      }
      filled_ += static_cast<std::size_t>(got);
      next_ += static_cast<std::uint64_t>(got);
    }
    return filled_ >= bytes;
  }

  int fd_;
  std::uint64_t next_;
  std::uint64_t end_;
  std::vector<char> buffer_;
  std::size_t at_ = 0;
  std::size_t filled_ = 0;
  SortLine line_{};
};

MaybeNamedFailure Unnamed(MaybeFailure failure) {
  if (!failure)
    return std::nullopt;
  return NamedFailure{{}, std::move(*failure)};
}

MaybeNamedFailure WriteHeld(const LineStore& memory, BlockWriter& writer, Filter& filter) {
  for (const SortLine& line : memory.Held()) {
    if (auto failure = filter.Take(line, true))
      return Unnamed(std::move(failure));
  }
  return Unnamed(writer.Flush());
}

// The inputs of a merge: runs, then the lines in memory, if any, as the
// last.
struct Inputs {
  std::vector<RunReader> readers;
  const std::vector<SortLine>* memory = nullptr;
  std::size_t memoryAt = 0;
  std::vector<std::size_t> heap;  // the inputs that have a line, the least first

  [[nodiscard]] const SortLine& Line(std::size_t input) const {
    return input < readers.size() ? readers[input].line() : (*memory)[memoryAt];
  }

  bool Step(std::size_t input, MaybeFailure& failure) {
    if (input < readers.size())
      return readers[input].Next(failure);
    return ++memoryAt < memory->size();
  }
};

// Merges the runs of `group` and the lines of `memory` (none for no
// lines in memory) in sort order, giving each line to `take` with whether
// its bytes stay where they are once the next line is read.
template <typename Take>
MaybeNamedFailure Merge(const LineRuns& runs, std::span<const LineRuns::Run> group, const std::vector<SortLine>* memory,
                        std::size_t readSize, Take take) {
  Inputs inputs;
  inputs.readers.reserve(group.size());
  for (const LineRuns::Run& run : group)
    inputs.readers.emplace_back(runs.fd(), run, readSize);
  inputs.memory = memory;
  const auto after = [&inputs](std::size_t a, std::size_t b) { return SortsBefore(inputs.Line(b), inputs.Line(a)); };
  MaybeFailure failure;
  for (std::size_t input = 0; input < inputs.readers.size(); ++input) {
    if (inputs.Step(input, failure))
      inputs.heap.push_back(input);
    if (failure)
      return NamedFailure{runs.path(), std::move(*failure)};
  }
  if (memory != nullptr && !memory->empty())
    inputs.heap.push_back(inputs.readers.size());
  std::make_heap(inputs.heap.begin(), inputs.heap.end(), after);
  while (!inputs.heap.empty()) {
    std::pop_heap(inputs.heap.begin(), inputs.heap.end(), after);
    const std::size_t input = inputs.heap.back();
    if (auto taken = take(inputs.Line(input), input == inputs.readers.size()))
      return taken;
    if (inputs.Step(input, failure)) {
      std::push_heap(inputs.heap.begin(), inputs.heap.end(), after);
    } else {
      inputs.heap.pop_back();
    }
    if (failure)
      return NamedFailure{runs.path(), std::move(*failure)};
  }
  return std::nullopt;
}

// Merges the first runs into one, again and again, until no more than
// `most` are left, so that the last merge reads few enough at once.
MaybeNamedFailure Reduce(LineRuns& runs, std::size_t most, std::size_t readSize) {
  while (runs.runs().size() > most) {
    const std::vector<LineRuns::Run> group(runs.runs().begin(),
                                           runs.runs().begin() + static_cast<std::ptrdiff_t>(most));
    runs.Begin();
    const auto append = [&runs](const SortLine& line, bool) -> MaybeNamedFailure {
      runs.Append(line);
      return std::nullopt;
    };
    if (auto failure = Merge(runs, group, nullptr, readSize, append))
      return failure;
    runs.End(most);
    if (auto failure = runs.failure())
      return NamedFailure{runs.folder(), std::move(*failure)};
  }
  return std::nullopt;
}

}  // namespace

MaybeNamedFailure WriteSortedLines(int fd, const LineStore& memory, LineRuns& runs, std::size_t budget,
                                   std::vector<SourceTally>& tallies) {
  BlockWriter writer(fd);
  Filter filter(writer, tallies);
  if (runs.runs().empty())
    return WriteHeld(memory, writer, filter);
  const std::size_t reading = std::min(kAllRunsRead, budget / 2);
  const std::size_t most = std::clamp(reading / kLeastRead, kLeastInputs, kMostInputs);
  if (auto failure = Reduce(runs, most, std::clamp(reading / most, kLeastRead, kMostRead)))
    return failure;
  const std::size_t readSize = std::clamp(reading / runs.runs().size(), kLeastRead, kMostRead);
  const auto write = [&filter](const SortLine& line, bool stable) { return Unnamed(filter.Take(line, stable)); };
  if (auto failure = Merge(runs, runs.runs(), &memory.Held(), readSize, write))
    return failure;
  return Unnamed(writer.Flush());
}

}  // namespace define::convert
