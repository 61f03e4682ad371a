#include "line_reader.hpp"

#include <cerrno>
#include <cstring>
#include <new>

namespace define {
namespace {

// The last newline among `size` bytes, or nullptr.
const char* LastNewline(const char* bytes, std::size_t size) noexcept {
#if defined(DEFINE_HAVE_MEMRCHR)
  return static_cast<const char*>(memrchr(bytes, '\n', size));
#else
  // Forward, a line at a time: memchr is vectorised everywhere, and a long
  // line without a newline then costs one call, not a byte loop.
  const char* last = nullptr;
  const char* end = bytes + size;
  for (const char* from = bytes; from < end;) {
    const auto* newline = static_cast<const char*>(std::memchr(from, '\n', static_cast<std::size_t>(end - from)));
    if (newline == nullptr) {
      break;
    }
    last = newline;
    from = newline + 1;
  }
  return last;
#endif
}

}  // namespace

LineReader::LineReader(ByteSource& source, LineKeeper* keeper) noexcept
    : source_(source),
      keeper_(keeper),
      // NOLINTNEXTLINE(cppcoreguidelines-avoid-c-arrays,modernize-avoid-c-arrays): bytes left uninitialised
      storage_(new (std::nothrow) char[kLineBufferSize]) {
  if (!storage_) {
    end_ = ReadEnd::kFailure;
    error_ = ENOMEM;
    return;
  }
  buffer_ = std::span(storage_.get(), kLineBufferSize);
}

std::string_view LineReader::NextLines() noexcept {
  // Invariant: buffer_[begin_, filled_) is the start of an unfinished line
  // and holds no newline; while skipping, the buffer holds nothing.
  while (end_ == ReadEnd::kNotYet) {
    const std::size_t fresh = skipping_ ? ReadSkipped() : ReadOn();
    if (fresh == kNothingNew) {
      const bool stopped = end_ == ReadEnd::kEndOfFile || end_ == ReadEnd::kFailure;
      if (stopped && !skipping_) {
        return TakeUnfinished();
      }
      continue;
    }
    const char* last = LastNewline(buffer_.data() + fresh, filled_ - fresh);
    if (last != nullptr) {
      const std::string_view lines(buffer_.data() + begin_,
                                   static_cast<std::size_t>(last - buffer_.data()) + 1 - begin_);
      begin_ += lines.size();
      return lines;
    }
  }
  return {};
}

// Carries the unfinished line over, or drops it, and reads more. Gives
// where the new bytes begin, or kNothingNew.
std::size_t LineReader::ReadOn() noexcept {
  const std::size_t unfinished = filled_ - begin_;
  if (unfinished == buffer_.size()) {
    end_ = ReadEnd::kTooLong;
    return kNothingNew;
  }
  if (unfinished > 0 && keeper_ != nullptr && !keeper_->Keep(std::string_view(buffer_.data() + begin_, unfinished))) {
    skipping_ = true;
    skipped_ = unfinished;
    begin_ = filled_ = 0;
    return kNothingNew;
  }
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, unfinished);
    filled_ = unfinished;
    begin_ = 0;
  }
  const std::size_t fresh = filled_;
  return Fill(std::span(buffer_).subspan(filled_)) ? fresh : kNothingNew;
}

// Reads on through a dropped line. Its length counts as if it had been
// kept, so a long one is still too long, and no read goes past the byte
// that makes it so; at the end or a failure there is no unfinished line to
// hand out, since it was not wanted. Gives where the bytes after its
// newline begin, or kNothingNew.
std::size_t LineReader::ReadSkipped() noexcept {
  if (!Fill(std::span(buffer_).first(buffer_.size() - skipped_))) {
    begin_ = filled_ = 0;
    return kNothingNew;
  }
  const auto* newline = static_cast<const char*>(std::memchr(buffer_.data(), '\n', filled_));
  const std::size_t before = newline == nullptr ? filled_ : static_cast<std::size_t>(newline - buffer_.data());
  if (skipped_ + before >= buffer_.size()) {
    end_ = ReadEnd::kTooLong;
    return kNothingNew;
  }
  if (newline == nullptr) {
    skipped_ += filled_;
    begin_ = filled_ = 0;
    return kNothingNew;
  }
  skipping_ = false;
  begin_ = before + 1;
  return begin_;
}

// Reads into `free`, the part of the buffer after its filled bytes; false,
// and the reading ended, at the end of the input or a failure.
bool LineReader::Fill(std::span<char> free) noexcept {
  const ReadResult got = source_.Read(free);
  if (got.bytes == 0) {
    end_ = got.error == 0 ? ReadEnd::kEndOfFile : ReadEnd::kFailure;
    error_ = got.error;
    return false;
  }
  filled_ += got.bytes;
  return true;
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
