#pragma once

#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "failure.hpp"
#include "line_store.hpp"

namespace define::convert {

// The sorted runs of lines that did not fit in memory, one after another
// in one temporary file, made in `folder` when the first run is written
// and removed with this object or by one of the signals of signals.hpp.
class LineRuns {
 public:
  struct Run {
    std::uint64_t offset;
    std::uint64_t size;
  };

  // `folder` with its slash, or empty for the current one.
  explicit LineRuns(std::string folder) : folder_(std::move(folder)) {}
  LineRuns(const LineRuns&) = delete;
  LineRuns& operator=(const LineRuns&) = delete;
  ~LineRuns();

  // Writes sorted lines as one run, from any thread. After a failure
  // nothing more is written: failure() tells it.
  void Write(std::span<const SortLine> lines);

  // A run written a line at a time, from one thread while no other
  // writes: Begin, the lines in their order, End. End puts the run in
  // place of the first `replaced` runs, whose lines it holds.
  void Begin();
  void Append(const SortLine& line);
  void End(std::size_t replaced);

  // The first failure to write, naming the folder.
  [[nodiscard]] MaybeFailure failure() const;
  [[nodiscard]] const std::vector<Run>& runs() const noexcept { return runs_; }
  [[nodiscard]] int fd() const noexcept { return fd_; }
  // The folder, for messages: "." for the current one.
  [[nodiscard]] std::string folder() const { return folder_.empty() ? "." : folder_; }
  [[nodiscard]] const std::string& path() const noexcept { return path_; }

 private:
  MaybeFailure Create();
  MaybeFailure Flush();
  bool Start();
  void Put(const SortLine& line);

  std::string folder_;
  std::string path_;
  int fd_ = -1;
  mutable std::mutex mutex_;
  std::vector<Run> runs_;
  std::uint64_t end_ = 0;
  std::uint64_t start_ = 0;  // of the run being written
  std::string buffer_;
  MaybeFailure failure_;
};

// What a run holds for each line, in the machine's byte order: the size
// of its text, its source, its order, then the text.
inline constexpr std::size_t kRunRecordHead = 16;

}  // namespace define::convert
