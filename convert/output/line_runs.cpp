/*
 * Packs sorted lines as binary records into a buffer and writes them out as runs, one after
 * another in a single temporary file. Write holds the lock for a whole run, while Begin, Append
 * and End take it call by call, so another writer between them would mix its lines into the run.
 * Both ways go through Start, Put and Flush, which share the buffer and the offsets that bound a
 * run. The first failure is kept and stops all later writing.
 */
#include "line_runs.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "line_rules.hpp"
#include "output_file.hpp"
#include "signals.hpp"

namespace define::convert {

namespace {

constexpr std::size_t kRunWriteSize = std::size_t{1} << 20;
constexpr int kRunNameAttempts = 100;

void AppendNumber(std::string& buffer, const void* number, std::size_t size) {
  buffer.append(static_cast<const char*>(number), size);
}

}  // namespace

LineRuns::~LineRuns() {
  if (fd_ < 0)
    return;
  close(fd_);
  // The file goes before its name is forgotten, so that the name stays registered for as long as
  // the file exists.
  const SignalsHeld held;
  unlink(path_.c_str());
  ForgetTemporary(path_.c_str());
}

// The name is registered before the file is made, from whichever thread
// spills first: a signal then finds it registered whenever it exists.
MaybeFailure LineRuns::Create() {
  for (int attempt = 0; attempt < kRunNameAttempts; ++attempt) {
    path_ = folder_ + ".define-convert-runs." + std::to_string(getpid()) + "." + std::to_string(attempt);
    {
      const SignalsHeld held;
      if (!RegisterTemporary(path_.c_str()))
        return Failure{"too many files open for writing"};
    }
    fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd_ >= 0)
      return std::nullopt;
    const int error = errno;
    {
      const SignalsHeld held;
      ForgetTemporary(path_.c_str());
    }
    // Only a name already taken leads to another attempt, with the next number at its end.
    if (error != EEXIST)
      return Failure{std::string("cannot create a file for the sort's runs here: ") + std::strerror(error)};
  }
  return Failure{"cannot create a file for the sort's runs here"};
}

MaybeFailure LineRuns::Flush() {
  if (auto failure = WriteAll(fd_, buffer_))
    return Failure{"cannot write the sort's runs here: " + failure->what};
  end_ += buffer_.size();
  buffer_.clear();
  return std::nullopt;
}

// Whether a run can be written, the file made for it when it is the
// first.
bool LineRuns::Start() {
  if (failure_)
    return false;
  if (fd_ < 0) {
    failure_ = Create();
    if (failure_)
      return false;
    // Put flushes at kRunWriteSize, so the buffer is below that before each line, and one more
    // record fits without a reallocation.
    buffer_.reserve(kRunWriteSize + kRunRecordHead + kMaxLineBytes);
  }
  start_ = end_;
  return true;
}

void LineRuns::Put(const SortLine& line) {
  if (failure_)
    return;
  AppendNumber(buffer_, &line.size, sizeof line.size);
  AppendNumber(buffer_, &line.source, sizeof line.source);
  AppendNumber(buffer_, &line.order, sizeof line.order);
  buffer_.append(line.bytes, line.size);
  if (buffer_.size() >= kRunWriteSize)
    failure_ = Flush();
}

void LineRuns::Write(std::span<const SortLine> lines) {
  const std::lock_guard lock(mutex_);
  if (lines.empty() || !Start())
    return;
  for (const SortLine& line : lines)
    Put(line);
  if (!failure_)
    failure_ = Flush();
  if (!failure_)
    runs_.push_back({start_, end_ - start_});
}

void LineRuns::Begin() {
  const std::lock_guard lock(mutex_);
  (void)Start();  // a failure is kept
}

void LineRuns::Append(const SortLine& line) {
  const std::lock_guard lock(mutex_);
  Put(line);
}

void LineRuns::End(std::size_t replaced) {
  const std::lock_guard lock(mutex_);
  if (!failure_)
    failure_ = Flush();
  if (failure_)
    return;
  // Only the entries go: the replaced runs' bytes stay in the file, and the new run's offset lies
  // past them.
  runs_.erase(runs_.begin(), runs_.begin() + static_cast<std::ptrdiff_t>(std::min(replaced, runs_.size())));
  runs_.push_back({start_, end_ - start_});
}

MaybeFailure LineRuns::failure() const {
  const std::lock_guard lock(mutex_);
  return failure_;
}

}  // namespace define::convert
