#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "byte_input.hpp"
#include "failure.hpp"
#include "gzip_stream.hpp"

namespace define::convert {

// The longest line that is read as one object. A JSON parser needs about
// six times a line's bytes besides the line, so that this bound keeps a
// conversion within about 128 MiB; Wiktionary's longest objects are a few
// megabytes.
inline constexpr std::size_t kLongestJsonLine = std::size_t{8} << 20;

// The lines of a JSON lines file, plain or gzip-compressed, one after the
// other, each in a buffer that has room past its end for the parser's
// padding. A line longer than the bound is passed over as it is read,
// never held whole.
class JsonLines {
 public:
  // `padding` bytes are readable past the end of every line given.
  JsonLines(ByteInput& input, bool compressed, std::size_t padding, std::size_t longest = kLongestJsonLine);

  enum class Kind : std::uint8_t { kLine, kTooLong, kEnd };

  // The next line, without its line end, in `line`: kTooLong (and the line
  // empty) where it was longer than the bound. Valid until the next call.
  MaybeFailure Next(std::string_view& line, Kind& kind);

  // The number of the line last given, from 1.
  [[nodiscard]] std::uint64_t number() const noexcept { return number_; }
  [[nodiscard]] std::uint64_t bytesRead() const noexcept { return bytesRead_; }

 private:
  // Reads more after `from`, `got` bytes; none at the end.
  MaybeFailure Fill(std::size_t from, std::size_t& got);
  // Reads more after the bytes held, moving them to the front first where
  // the room is short.
  MaybeFailure ReadMore();
  // Gives the line from begin_ to `end` (or tells it too long), the next
  // from `next`.
  void Give(std::size_t end, std::size_t next, std::string_view& line, Kind& kind) noexcept;
  // Goes on past the rest of a line too long to hold.
  MaybeFailure PassOver();

  ByteInput& input_;
  std::unique_ptr<GzipStream> gzip_;
  std::size_t padding_;
  std::size_t longest_;
  // Bytes read and not yet given, from begin_ to end_; the line being
  // gathered from begin_.
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::size_t searched_ = 0;
  bool ended_ = false;
  std::uint64_t number_ = 0;
  std::uint64_t bytesRead_ = 0;
};

}  // namespace define::convert
