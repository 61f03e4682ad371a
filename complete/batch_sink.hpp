#pragma once

#include <string>
#include <string_view>

#include "output.hpp"

namespace define {

// Standard output, in writes of many lines: a short prefix can have tens of
// thousands of headwords, too many for a write each. A failed write is
// dropped, except a broken pipe, which ends the process.
class BatchSink final : public LineSink {
 public:
  BatchSink() = default;
  BatchSink(const BatchSink&) = delete;
  BatchSink& operator=(const BatchSink&) = delete;
  ~BatchSink() { Flush(); }

  void Line(std::string_view text) noexcept override;
  void Flush() noexcept;

 private:
  // The lines so far, joined by newlines; the newline after the last comes
  // with the write.
  std::string pending_;
  bool empty_ = true;
};

}  // namespace define
