#pragma once

#include <string_view>

namespace define {

enum class WriteStatus : unsigned char { kWritten, kFailed, kBrokenPipe };

// Writes text and one newline to fd in one request, continuing after a
// partial write, repeating after a signal and waiting while a non-blocking
// fd is full.
WriteStatus WriteLine(int fd, std::string_view text) noexcept;

// Ends the process by SIGPIPE, even when it was ignored or blocked; exits
// with status 2 should the process survive it.
[[noreturn]] void EndByBrokenPipe() noexcept;

// Where the program's output lines go.
class LineSink {
 public:
  virtual void Line(std::string_view text) noexcept = 0;

 protected:
  LineSink() = default;
  LineSink(const LineSink&) = default;
  LineSink& operator=(const LineSink&) = default;
  ~LineSink() = default;
};

// Standard output. A failed write is dropped and the run goes on, except a
// broken pipe, which ends the process.
class StdoutSink final : public LineSink {
 public:
  void Line(std::string_view text) noexcept override;
};

}  // namespace define
