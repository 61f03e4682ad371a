#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace define::convert {

// Where the bytes of a data file come from: a file, or memory in the tests
// and fuzz targets.
class ByteInput {
 public:
  // Bytes read into `into`, 0 at the end, -1 on a failure (errno set).
  virtual long Read(std::span<char> into) noexcept = 0;

 protected:
  ByteInput() = default;
  ByteInput(const ByteInput&) = default;
  ByteInput& operator=(const ByteInput&) = default;
  ~ByteInput() = default;
};

class FileInput final : public ByteInput {
 public:
  explicit FileInput(int fd) noexcept : fd_(fd) {}
  long Read(std::span<char> into) noexcept override;

 private:
  int fd_;
};

class MemoryInput final : public ByteInput {
 public:
  explicit MemoryInput(std::string_view bytes) noexcept : rest_(bytes) {}
  long Read(std::span<char> into) noexcept override;

 private:
  std::string_view rest_;
};

}  // namespace define::convert
