#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>

#include "byte_source.hpp"

namespace define {

// A line holds at most 65535 bytes without its newline; the buffer is one
// byte larger so that a full buffer without a newline means too long.
inline constexpr std::size_t kLineBufferSize = 65536;

enum class ReadEnd : unsigned char { kNotYet, kEndOfFile, kFailure, kTooLong };

// Asked about the start of an unfinished line that is about to be carried
// over to the next read (no newline in it): whether its bytes may be
// needed. One that is not is read to its end without being kept or handed
// out, which spares moving most of a long line that nobody looks at.
class LineKeeper {
 public:
  virtual bool Keep(std::string_view start) noexcept = 0;

 protected:
  LineKeeper() = default;
  LineKeeper(const LineKeeper&) = default;
  LineKeeper& operator=(const LineKeeper&) = default;
  ~LineKeeper() = default;
};

// Reads a source in order and hands it out as runs of whole lines. The
// buffer is on the heap, so that the reader takes little of the stack; when
// it cannot be had, the reading ends at once with ENOMEM.
class LineReader {
 public:
  explicit LineReader(ByteSource& source, LineKeeper* keeper = nullptr) noexcept;

  // The next run of lines, each ended by a newline; at the end of the input
  // or at a failure, the unfinished last line without one. Empty once the
  // reading has ended; `end` and `error` then tell how.
  std::string_view NextLines() noexcept;

  [[nodiscard]] ReadEnd end() const noexcept { return end_; }
  [[nodiscard]] int error() const noexcept { return error_; }

 private:
  static constexpr std::size_t kNothingNew = static_cast<std::size_t>(-1);

  std::size_t ReadOn() noexcept;
  std::size_t ReadSkipped() noexcept;
  bool Fill(std::span<char> free) noexcept;
  std::string_view TakeUnfinished() noexcept;

  ByteSource& source_;
  LineKeeper* keeper_;
  // Bytes of the current line that were read and dropped, while skipping.
  std::size_t skipped_ = 0;
  bool skipping_ = false;
  std::size_t begin_ = 0;
  std::size_t filled_ = 0;
  ReadEnd end_ = ReadEnd::kNotYet;
  int error_ = 0;
  std::unique_ptr<char[]> storage_;  // NOLINT(cppcoreguidelines-avoid-c-arrays,modernize-avoid-c-arrays)
  std::span<char> buffer_;
};

// Splits the first line off lines (a run from NextLines, not empty): the
// bytes before its newline, less one carriage return right before it.
std::string_view TakeLine(std::string_view& lines) noexcept;

// A line's headword: its bytes before the first space, or all of it when
// it has none.
inline std::string_view LineHeadword(std::string_view line) noexcept {
  const auto* space = static_cast<const char*>(std::memchr(line.data(), ' ', line.size()));
  return space == nullptr ? line : line.substr(0, static_cast<std::size_t>(space - line.data()));
}

}  // namespace define
