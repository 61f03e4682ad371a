#include "line_reader.hpp"

#include <cstring>

namespace define {

std::string_view LineReader::NextLines() noexcept {
  // Invariant: buffer_[begin_, filled_) is the start of an unfinished line
  // and holds no newline.
  while (end_ == ReadEnd::kNotYet) {
    if (filled_ - begin_ == buffer_.size()) {
      end_ = ReadEnd::kTooLong;
      return {};
    }
    if (begin_ > 0) {
      std::memmove(buffer_.data(), buffer_.data() + begin_, filled_ - begin_);
      filled_ -= begin_;
      begin_ = 0;
    }
    const ReadResult got = source_.Read(std::span(buffer_).subspan(filled_));
    if (got.bytes == 0) {
      end_ = got.error == 0 ? ReadEnd::kEndOfFile : ReadEnd::kFailure;
      error_ = got.error;
      return TakeUnfinished();
    }
    const char* fresh = buffer_.data() + filled_;
    filled_ += got.bytes;
    const auto* last = static_cast<const char*>(memrchr(fresh, '\n', got.bytes));
    if (last != nullptr) {
      const auto stop = static_cast<std::size_t>(last - buffer_.data()) + 1;
      const std::string_view lines(buffer_.data(), stop);
      begin_ = stop;
      return lines;
    }
  }
  return {};
}

std::string_view LineReader::TakeUnfinished() noexcept {
  const std::string_view rest(buffer_.data() + begin_, filled_ - begin_);
  begin_ = filled_;
  return rest;
}

std::string_view TakeLine(std::string_view& lines) noexcept {
  const auto* newline = static_cast<const char*>(std::memchr(lines.data(), '\n', lines.size()));
  const std::size_t size = newline == nullptr ? lines.size() : static_cast<std::size_t>(newline - lines.data());
  std::string_view line = lines.substr(0, size);
  lines.remove_prefix(newline == nullptr ? size : size + 1);
  if (!line.empty() && line.back() == '\r') {
    line.remove_suffix(1);
  }
  return line;
}

}  // namespace define
