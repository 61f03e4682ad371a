#pragma once

// Turning fuzzer bytes into dictionaries, words and reads.

#include <fuzzer/FuzzedDataProvider.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "byte_source.hpp"

namespace define::fuzzing {

// Text from runs of one byte, some of them long, so that lines near and
// past the bound come up without megabytes of input.
inline std::string Text(FuzzedDataProvider& fuzz, std::size_t runs) {
  std::string text;
  for (std::size_t i = 0; i < runs && fuzz.remaining_bytes() > 0; ++i) {
    const char byte = fuzz.ConsumeIntegral<char>();
    std::size_t count = 1;
    switch (fuzz.ConsumeIntegralInRange<int>(0, 7)) {
      case 0:
        count = fuzz.ConsumeIntegralInRange<std::size_t>(65530, 65540);
        break;  // around the bound
      case 1:
        count = fuzz.ConsumeIntegralInRange<std::size_t>(0, 70000);
        break;
      case 2:
        count = fuzz.ConsumeIntegralInRange<std::size_t>(0, 300);
        break;
      default:
        break;
    }
    text.append(count, byte);
  }
  return text;
}

// Hands out text in reads whose sizes the fuzzer chooses, failing with EIO
// after failAfter bytes when failAfter is not npos.
class FuzzedSource final : public ByteSource {
 public:
  FuzzedSource(FuzzedDataProvider& fuzz, std::string_view text, std::size_t failAfter)
      : fuzz_(fuzz), text_(text), failAfter_(failAfter) {}

  ReadResult Read(std::span<char> into) noexcept override {
    const std::size_t stop = std::min(text_.size(), failAfter_);
    if (offset_ >= stop) {
      return {0, failAfter_ == std::string_view::npos ? 0 : EIO};
    }
    const std::size_t wanted =
        fuzz_.remaining_bytes() > 0 ? fuzz_.ConsumeIntegralInRange<std::size_t>(1, 65536) : 65536;
    const std::size_t size = std::min({into.size(), stop - offset_, wanted});
    std::memcpy(into.data(), text_.data() + offset_, size);
    offset_ += size;
    return {size, 0};
  }

 private:
  FuzzedDataProvider& fuzz_;
  std::string_view text_;
  std::size_t failAfter_;
  std::size_t offset_ = 0;
};

// Where the input fails: nowhere (npos), or after a chosen number of bytes.
inline std::size_t FailurePoint(FuzzedDataProvider& fuzz, std::size_t size) {
  return fuzz.ConsumeBool() ? fuzz.ConsumeIntegralInRange<std::size_t>(0, size) : std::string_view::npos;
}

}  // namespace define::fuzzing
