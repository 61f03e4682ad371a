/*
 * Cuts a byte stream, decompressed on the way if need be, into lines held in one buffer of fixed
 * size. Next searches the bytes held for a newline and has ReadMore fetch more through Fill until
 * it finds one, the line outgrows longest_ or the input ends. Give then hands out a view into the
 * buffer, while PassOver discards the rest of a line too long to hold.
 */
#include "jsonl_lines.hpp"

#include <cstring>
#include <span>
#include <string>

namespace define::convert {

namespace {

// The bytes asked of the file at a time.
constexpr std::size_t kReadSize = std::size_t{1} << 20;

}  // namespace

JsonLines::JsonLines(ByteInput& input, bool compressed, std::size_t padding, std::size_t longest)
    : input_(input),
      padding_(padding),
      longest_(longest),
      // Not filled in: a file of short lines never touches the most of it.
      buffer_(std::make_unique_for_overwrite<char[]>(longest + kReadSize + padding)),
      capacity_(longest + kReadSize + padding) {
  if (compressed)
    gzip_ = std::make_unique<GzipStream>(input_);
}

MaybeFailure JsonLines::Fill(std::size_t from, std::size_t& got) {
  // Stops padding_ bytes short of the buffer's end, so that even a line ending at the last byte
  // read has its padding.
  const std::span<char> into(buffer_.get() + from, capacity_ - padding_ - from);
  got = 0;
  if (gzip_) {
    if (auto failure = gzip_->Read(into, got))
      return failure;
  } else {
    const long read = input_.Read(into);
    if (read < 0)
      return SystemFailure("read");
    got = static_cast<std::size_t>(read);
  }
  bytesRead_ += got;
  ended_ = got == 0;
  return std::nullopt;
}

MaybeFailure JsonLines::PassOver() {
  for (;;) {
    const void* newline = std::memchr(buffer_.get() + begin_, '\n', end_ - begin_);
    if (newline != nullptr) {
      begin_ = static_cast<std::size_t>(static_cast<const char*>(newline) - buffer_.get()) + 1;
      searched_ = begin_;
      return std::nullopt;
    }
    // None of these bytes ends the line, so they are dropped and the next read starts at the
    // front. At the end of the input this leaves nothing held, and the following Next tells kEnd.
    begin_ = end_ = searched_ = 0;
    if (ended_)
      return std::nullopt;
    std::size_t got = 0;
    if (auto failure = Fill(0, got))
      return failure;
    end_ = got;
  }
}

void JsonLines::Give(std::size_t end, std::size_t next, std::string_view& line, Kind& kind) noexcept {
  ++number_;
  // A line can arrive whole in one read and still be over the bound; one of exactly longest_ bytes
  // is given.
  kind = end - begin_ > longest_ ? Kind::kTooLong : Kind::kLine;
  if (kind == Kind::kLine)
    line = std::string_view(buffer_.get() + begin_, end - begin_);
  begin_ = searched_ = next;
}

MaybeFailure JsonLines::ReadMore() {
  // The line begun moves to the front where the room after it is short.
  if (capacity_ - padding_ - end_ < kReadSize) {
    // Next has checked that at most longest_ bytes are held, so after the move at least kReadSize
    // bytes are free and Fill never gets an empty span, whose zero bytes would pass for the end.
    std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    searched_ -= begin_;
    begin_ = 0;
  }
  std::size_t got = 0;
  if (auto failure = Fill(end_, got))
    return failure;
  end_ += got;
  return std::nullopt;
}

MaybeFailure JsonLines::Next(std::string_view& line, Kind& kind) {
  line = {};
  for (;;) {
    // A long line is looked through once, not again after each read.
    const std::size_t from = std::max(begin_, searched_);
    const void* found = std::memchr(buffer_.get() + from, '\n', end_ - from);
    if (found != nullptr) {
      const auto newline = static_cast<std::size_t>(static_cast<const char*>(found) - buffer_.get());
      Give(newline, newline + 1, line, kind);
      return std::nullopt;
    }
    searched_ = end_;
    if (end_ - begin_ > longest_) {
      ++number_;
      kind = Kind::kTooLong;
      return PassOver();
    }
    // A last line without a newline still counts: "a\nb" gives a, b and then kEnd, while "a\n"
    // gives no empty line after a.
    if (ended_) {
      if (begin_ == end_)
        kind = Kind::kEnd;
      else
        Give(end_, end_, line, kind);
      return std::nullopt;
    }
    if (auto failure = ReadMore())
      return failure;
  }
}

}  // namespace define::convert
