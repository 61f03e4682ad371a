#pragma once

#include <zlib.h>

#include <cstdint>
#include <span>
#include <vector>

#include "byte_input.hpp"
#include "failure.hpp"

namespace define::convert {

// The text of gzip data: one member, or several one after another, whose
// texts are joined as gzip -dc joins them. A trailer's CRC and size are
// checked; anything after a member that does not begin another is corrupt.
class GzipStream {
 public:
  explicit GzipStream(ByteInput& input);
  GzipStream(const GzipStream&) = delete;
  GzipStream& operator=(const GzipStream&) = delete;
  ~GzipStream();

  // Fills `into` with the next bytes of text, `got` of them; none at the
  // end of the last member.
  MaybeFailure Read(std::span<char> into, std::size_t& got);

 private:
  MaybeFailure Refill(bool& atEnd);

  ByteInput& input_;
  z_stream stream_{};
  bool open_ = false;
  // A member has ended; what follows, if anything, is another.
  bool memberEnded_ = false;
  bool ended_ = false;
  std::vector<char> in_;
  std::uint64_t produced_ = 0;
};

}  // namespace define::convert
