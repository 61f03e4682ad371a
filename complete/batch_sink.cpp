/*
 * Joins lines in memory and writes them together once 64 KiB are pending or Flush is called.
 */
#include "batch_sink.hpp"

#include <unistd.h>

namespace define {
namespace {

constexpr std::size_t kBatchBytes = std::size_t{64} * 1024;

}  // namespace

void BatchSink::Line(std::string_view text) noexcept {
  // A lone empty line leaves pending_ empty, so the flag decides whether a newline is due.
  if (!empty_) {
    pending_ += '\n';
  }
  pending_ += text;
  empty_ = false;
  if (pending_.size() >= kBatchBytes) {
    Flush();
  }
}

void BatchSink::Flush() noexcept {
  if (empty_) {
    return;
  }
  if (WriteLine(STDOUT_FILENO, pending_) == WriteStatus::kBrokenPipe) {
    EndByBrokenPipe();
  }
  pending_.clear();
  empty_ = true;
}

}  // namespace define
