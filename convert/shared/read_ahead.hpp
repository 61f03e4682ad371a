#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "failure.hpp"
#include "gzip_stream.hpp"

namespace define::convert {

// Inflates a gzip stream on a thread of its own, up to `ahead` bytes
// before the reader, so that the reader's work on one part of the text
// and the inflating of the next go on at once. Where no thread can be
// started, the reader inflates for itself.
class ReadAhead {
 public:
  ReadAhead(GzipStream& source, std::size_t ahead);
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;
  ~ReadAhead();

  // Starts the inflating; the first Read does, if nothing did before.
  void Start();

  // As GzipStream::Read; a failure comes after all the text before it.
  MaybeFailure Read(std::span<char> into, std::size_t& got);

 private:
  void Run() noexcept;
  // Inflates the next block; false once the stream has ended or failed.
  bool Produce() noexcept;

  GzipStream& source_;
  std::size_t ahead_;
  bool started_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  // Inflated text not read yet: whole blocks, the first one read from
  // `frontUsed_` on.
  std::deque<std::vector<char>> blocks_;
  // Blocks read, to be filled again rather than made anew.
  std::vector<std::vector<char>> spare_;
  std::size_t frontUsed_ = 0;
  std::size_t ready_ = 0;
  bool done_ = false;
  bool stop_ = false;
  MaybeFailure failure_;
  std::thread thread_;
};

}  // namespace define::convert
