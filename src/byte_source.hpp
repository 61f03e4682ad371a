#pragma once

#include <cstddef>
#include <span>

namespace define {

// What one read gave: bytes > 0, or the end (bytes == 0, error == 0), or a
// failure with its error number (bytes == 0, error != 0).
struct ReadResult {
  std::size_t bytes;
  int error;
};

// Where bytes come from; tests put short reads and failures behind it.
class ByteSource {
 public:
  virtual ReadResult Read(std::span<char> into) noexcept = 0;

 protected:
  ByteSource() = default;
  ByteSource(const ByteSource&) = default;
  ByteSource& operator=(const ByteSource&) = default;
  ~ByteSource() = default;
};

// A file descriptor. Interrupted reads are repeated, and a descriptor in
// non-blocking mode is waited on, so only data, the end or a real failure
// comes back.
class FdSource final : public ByteSource {
 public:
  explicit FdSource(int fd) noexcept : fd_(fd) {}
  ReadResult Read(std::span<char> into) noexcept override;

 private:
  int fd_;
};

}  // namespace define
