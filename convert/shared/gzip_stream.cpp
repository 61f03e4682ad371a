#include "gzip_stream.hpp"

#include <algorithm>
#include <string>

namespace define::convert {

namespace {

constexpr std::size_t kGzipReadSize = std::size_t{256} * 1024;
// gzip with its header checked and its trailer's CRC and size too.
constexpr int kGzipWindowBits = 15 + 16;
// What zlib's counts hold on any ABI.
constexpr std::size_t kLargestOutput = std::size_t{1} << 30U;

}  // namespace

GzipStream::GzipStream(ByteInput& input) : input_(input), in_(kGzipReadSize) {
  open_ = inflateInit2(&stream_, kGzipWindowBits) == Z_OK;
}

GzipStream::~GzipStream() {
  if (open_)
    inflateEnd(&stream_);
}

// More compressed bytes, unless the input has ended: at the end of a
// member that is the end of the text, anywhere else a truncated stream.
MaybeFailure GzipStream::Refill(bool& atEnd) {
  const long got = input_.Read(in_);
  if (got < 0)
    return SystemFailure("read");
  atEnd = got == 0;
  if (atEnd && !memberEnded_)
    return Failure{"the gzip stream is truncated (after " + std::to_string(produced_) + " bytes of text)"};
  stream_.next_in = reinterpret_cast<Bytef*>(in_.data());
  stream_.avail_in = static_cast<uInt>(got);
  return std::nullopt;
}

MaybeFailure GzipStream::Read(std::span<char> into, std::size_t& got) {
  got = 0;
  if (!open_)
    return Failure{"zlib could not start"};
  while (got == 0 && !ended_ && !into.empty()) {
    if (stream_.avail_in == 0) {
      bool atEnd = false;
      if (auto failure = Refill(atEnd))
        return failure;
      if (atEnd) {
        ended_ = true;
        break;
      }
    }
    if (memberEnded_) {
      if (inflateReset(&stream_) != Z_OK)
        return Failure{"zlib could not start the next gzip member"};
      memberEnded_ = false;
    }
    const std::size_t room = std::min(into.size(), kLargestOutput);
    stream_.next_out = reinterpret_cast<Bytef*>(into.data());
    stream_.avail_out = static_cast<uInt>(room);
    const int result = inflate(&stream_, Z_NO_FLUSH);
    got = room - stream_.avail_out;
    produced_ += got;
    if (result == Z_STREAM_END) {
      memberEnded_ = true;
    } else if (result != Z_OK && result != Z_BUF_ERROR) {
      const char* message = stream_.msg != nullptr ? stream_.msg : "unknown fault";
      return Failure{std::string("the gzip stream is corrupt: ") + message};
    }
  }
  return std::nullopt;
}

}  // namespace define::convert
