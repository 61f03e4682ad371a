#include "output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>

#include "read_file.hpp"
#include "signals.hpp"

namespace define::convert {

namespace {

constexpr std::size_t kWriteSize = std::size_t{1024} * 1024;
constexpr std::uint64_t kWritebackSize = std::uint64_t{8} * 1024 * 1024;
constexpr int kAttempts = 100;

std::size_t NameStart(const std::string& path) noexcept {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? 0 : slash + 1;
}

// The longest name a file may have in `folder`.
std::size_t NameLimit(const std::string& folder) {
  const long limit = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<std::size_t>(limit) : std::size_t{NAME_MAX};
}

}  // namespace

OutputFile::~OutputFile() {
  const SignalsHeld held;
  if (fd_ >= 0)
    close(fd_);
  if (!temporary_.empty()) {
    unlink(temporary_.c_str());
    ForgetTemporary(temporary_.c_str());
  }
}

// A symbolic link is replaced itself, as mv and sed -i replace it, and the
// file it names is left alone: following it would write into a file the
// user never named, such as a package's.
MaybeFailure OutputFile::Check(struct stat& status, bool& replacing) const {
  if (NameStart(path_) == path_.size())
    return Failure{"names a folder (it ends in /), not a file"};
  replacing = lstat(path_.c_str(), &status) == 0;
  if (!replacing)
    return errno == ENOENT ? std::nullopt : MaybeFailure(SystemFailure("cannot look at it"));
  if (S_ISLNK(status.st_mode) || S_ISREG(status.st_mode))
    return std::nullopt;
  return NotARegularFile(status.st_mode);
}

// The temporary name is the final one with a dot in front and the process
// id behind, in the same folder, so that the rename cannot cross file
// systems; the final one is cut short where the whole would be longer
// than a name may be there. It is registered for removal on a signal in
// the same breath as it is made.
MaybeFailure OutputFile::CreateTemporary(mode_t mode, bool keepMode) {
  const std::string name = path_.substr(folder_.size());
  const std::size_t limit = NameLimit(folder_);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::string tail = "." + std::to_string(getpid()) + "." + std::to_string(attempt);
    const std::size_t room = limit > tail.size() + 1 ? limit - tail.size() - 1 : 0;
    std::string temporary = folder_ + "." + name.substr(0, room) + tail;
    const SignalsHeld held;
    fd_ = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0) {
      if (errno == EEXIST)
        continue;
      return SystemFailure("cannot create a file beside it");
    }
    temporary_ = std::move(temporary);
    if (!RegisterTemporary(temporary_.c_str()))
      return Failure{"too many files open for writing"};
    mode_ = mode & 07777U;
    keepMode_ = keepMode;
    if (keepMode && fchmod(fd_, mode_) != 0)
      return SystemFailure("cannot give the new file the mode of the old");
    return std::nullopt;
  }
  return SystemFailure("cannot create a file beside it");
}

MaybeFailure OutputFile::Open() {
  struct stat status {};
  bool replacing = false;
  if (auto failure = Check(status, replacing))
    return failure;
  folder_ = path_.substr(0, NameStart(path_));
  return CreateTemporary(status.st_mode, replacing && S_ISREG(status.st_mode));
}

// A write by a process that may not set them clears the set-user-ID bit,
// and the set-group-ID bit of a file its group may run.
MaybeFailure OutputFile::Sync() const {
  if (keepMode_ && fchmod(fd_, mode_) != 0)
    return SystemFailure("cannot give the new file the mode of the old");
  if (fsync(fd_) != 0)
    return SystemFailure("cannot put it on the disk");
  return std::nullopt;
}

MaybeFailure OutputFile::Commit() {
  const SignalsHeld held;
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0)
    return SystemFailure("write");
  if (rename(temporary_.c_str(), path_.c_str()) != 0)
    return SystemFailure("rename");
  ForgetTemporary(temporary_.c_str());
  temporary_.clear();
  return std::nullopt;
}

// A file system whose folders cannot be synced (EINVAL) keeps its entries
// as it can.
MaybeFailure SyncFolder(const std::string& folder) {
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return SystemFailure("cannot open its folder");
  const bool synced = fsync(fd) == 0 || errno == EINVAL;
  const int error = errno;
  close(fd);
  errno = error;
  if (!synced)
    return SystemFailure("cannot put its folder on the disk");
  return std::nullopt;
}

MaybeFailure WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t wrote = write(fd, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR)
      continue;
    if (wrote <= 0)
      return SystemFailure("write");
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return std::nullopt;
}

// What a file holds is put on the disk as it is written, where the system
// can be asked to, so that the sync at the end has little left to wait
// for; a pipe or a terminal says no, which changes nothing.
void StartWriteback(int fd, std::uint64_t from, std::uint64_t count) noexcept {
#if defined(DEFINE_HAVE_SYNC_FILE_RANGE)
  (void)sync_file_range(fd, static_cast<off_t>(from), static_cast<off_t>(count), SYNC_FILE_RANGE_WRITE);
#else
  (void)fd;
  (void)from;
  (void)count;
#endif
}

BlockWriter::BlockWriter(int fd) : fd_(fd) {
  block_.reserve(kWriteSize + 65536);
}

MaybeFailure BlockWriter::Line(std::string_view line) {
  block_.append(line);
  block_.push_back('\n');
  return block_.size() >= kWriteSize ? Flush() : std::nullopt;
}

MaybeFailure BlockWriter::Flush() {
  if (auto failure = WriteAll(fd_, block_))
    return failure;
  written_ += block_.size();
  block_.clear();
  if (written_ - synced_ >= kWritebackSize) {
    StartWriteback(fd_, synced_, written_ - synced_);
    synced_ = written_;
  }
  return std::nullopt;
}

}  // namespace define::convert
