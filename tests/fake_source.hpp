#pragma once

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "byte_source.hpp"

namespace define::testing {

// Hands out text in reads whose sizes a function chooses, then the end, or
// a failure with failError once failAfter bytes have been handed out.
class FakeSource final : public ByteSource {
 public:
  static constexpr std::size_t kNever = std::string::npos;

  explicit FakeSource(
      std::string text, std::function<std::size_t()> nextSize = [] { return std::size_t{65536}; },
      std::size_t failAfter = kNever, int failError = EIO)
      : text_(std::move(text)), nextSize_(std::move(nextSize)), failAfter_(failAfter), failError_(failError) {}

  ReadResult Read(std::span<char> into) noexcept override {
    ++reads_;
    const std::size_t stop = std::min(text_.size(), failAfter_);
    if (offset_ >= stop) {
      return {0, failAfter_ == kNever ? 0 : failError_};
    }
    const std::size_t size = std::min({into.size(), stop - offset_, std::max<std::size_t>(1, nextSize_())});
    std::memcpy(into.data(), text_.data() + offset_, size);
    offset_ += size;
    return {size, 0};
  }

  [[nodiscard]] std::size_t offset() const { return offset_; }
  [[nodiscard]] int reads() const { return reads_; }

 private:
  std::string text_;
  std::function<std::size_t()> nextSize_;
  std::size_t failAfter_;
  int failError_;
  std::size_t offset_ = 0;
  int reads_ = 0;
};

}  // namespace define::testing
