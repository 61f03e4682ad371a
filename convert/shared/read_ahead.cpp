/*
 * Inflates a gzip stream on a second thread while the caller reads what is ready. Run calls
 * Produce as long as fewer than ahead_ bytes wait; Produce fills a block and queues it, and Read
 * copies from the front block and hands used ones back as spares. The queue, the counters and the
 * end state are shared under mutex_, and changed_ wakes both sides.
 */
#include "read_ahead.hpp"

#include <algorithm>
#include <cstring>
#include <new>
#include <system_error>

#include "signals.hpp"

namespace define::convert {

namespace {

constexpr std::size_t kBlockSize = std::size_t{1024} * 1024;
// Enough for the reader to hand one back while another is being filled.
constexpr std::size_t kSpareBlocks = 2;

}  // namespace

// With a limit of 0, Run would wait forever for ready_ to fall below it, and Read would wait with
// it.
ReadAhead::ReadAhead(GzipStream& source, std::size_t ahead) : source_(source), ahead_(std::max(ahead, kBlockSize)) {
  spare_.reserve(kSpareBlocks);
}

ReadAhead::~ReadAhead() {
  {
    // Setting the flag under the lock keeps the thread from missing the wake-up between its test
    // and its wait.
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable())
    thread_.join();
}

// The thread never takes the signals that remove the temporary files.
void ReadAhead::Start() {
  if (started_)
    return;
  started_ = true;
  // A new thread inherits the signal mask of its creator, so this must stand before the thread is
  // made.
  const SignalsHeld held;
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    // No thread to be had: Read inflates for itself.
  }
}

bool ReadAhead::Produce() noexcept {
  std::vector<char> block;
  {
    const std::lock_guard lock(mutex_);
    if (!spare_.empty()) {
      block = std::move(spare_.back());
      spare_.pop_back();
    }
  }
  std::size_t filled = 0;
  MaybeFailure failure;
  bool ended = false;
  try {
    block.resize(kBlockSize);
    // The source is read without the lock, so Read can empty earlier blocks meanwhile.
    while (filled < block.size() && !ended && !failure) {
      std::size_t got = 0;
      failure = source_.Read(std::span(block).subspan(filled), got);
      filled += got;
      ended = got == 0;
    }
    block.resize(filled);
  } catch (const std::bad_alloc&) {
    failure = Failure{"out of memory"};  // short enough to need no memory
  }
  const std::lock_guard lock(mutex_);
  // Bytes read before a failure are queued, so Read gives them out before it reports the failure.
  if (filled > 0) {
    try {
      blocks_.push_back(std::move(block));
      ready_ += filled;
    } catch (const std::bad_alloc&) {
      failure = Failure{"out of memory"};
    }
  }
  if (failure || ended) {
    done_ = true;
    failure_ = std::move(failure);
  }
  changed_.notify_all();
  return !done_;
}

void ReadAhead::Run() noexcept {
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return stop_ || ready_ < ahead_; });
      if (stop_)
        return;
    }
    if (!Produce())
      return;
  }
}

MaybeFailure ReadAhead::Read(std::span<char> into, std::size_t& got) {
  Start();
  if (!thread_.joinable())
    return source_.Read(into, got);
  got = 0;
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !blocks_.empty() || done_; });
  if (blocks_.empty()) {
    MaybeFailure failure = std::move(failure_);
    failure_.reset();
    return failure;
  }
  const std::vector<char>& front = blocks_.front();
  got = std::min(into.size(), front.size() - frontUsed_);
  std::memcpy(into.data(), front.data() + frontUsed_, got);
  frontUsed_ += got;
  ready_ -= got;
  if (frontUsed_ == front.size()) {
    // Only full-sized blocks are kept, so resizing a spare in Produce neither allocates nor clears
    // memory.
    if (front.size() == kBlockSize && spare_.size() < kSpareBlocks)
      spare_.push_back(std::move(blocks_.front()));
    blocks_.pop_front();
    frontUsed_ = 0;
  }
  lock.unlock();
  changed_.notify_all();
  return std::nullopt;
}

}  // namespace define::convert
