#include "output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "read_file.hpp"
#include "signals.hpp"

namespace define::convert {

namespace {

constexpr std::size_t kWriteSize = std::size_t{1024} * 1024;
constexpr std::uint64_t kWritebackSize = std::uint64_t{8} * 1024 * 1024;
constexpr int kAttempts = 100;
// As many links as the system follows in a path.
constexpr int kMostLinks = 40;

Failure SystemFailure(const char* doing) {
  return Failure{std::string(doing) + ": " + std::strerror(errno)};
}

std::size_t NameStart(const std::string& path) noexcept {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? 0 : slash + 1;
}

// The text of a symbolic link, or nothing with errno set.
std::optional<std::string> LinkText(const std::string& path) {
  std::string text(256, '\0');
  for (;;) {
    const ssize_t got = readlink(path.c_str(), text.data(), text.size());
    if (got < 0)
      return std::nullopt;
    if (static_cast<std::size_t>(got) < text.size()) {
      text.resize(static_cast<std::size_t>(got));
      return text;
    }
    text.resize(text.size() * 2);
  }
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

// A link is replaced by nothing: the file it names is, wherever it is.
MaybeFailure OutputFile::FindTarget() {
  target_ = path_;
  for (int links = 0;; ++links) {
    if (NameStart(target_) == target_.size())
      return Failure{"names a folder (it ends in /), not a file"};
    struct stat status {};
    if (lstat(target_.c_str(), &status) != 0)
      return errno == ENOENT ? std::nullopt : MaybeFailure(SystemFailure("cannot look at it"));
    if (!S_ISLNK(status.st_mode))
      return S_ISREG(status.st_mode) ? std::nullopt : MaybeFailure(NotARegularFile(status.st_mode));
    if (links == kMostLinks) {
      errno = ELOOP;
      return SystemFailure("cannot look at it");
    }
    const std::optional<std::string> text = LinkText(target_);
    if (!text)
      return SystemFailure("cannot read the link");
    target_ = text->starts_with('/') ? *text : target_.substr(0, NameStart(target_)) + *text;
  }
}

// The temporary name is the final one with a dot in front and the process
// id behind, in the same folder, so that the rename cannot cross file
// systems. It is registered for removal on a signal in the same breath as
// it is made.
MaybeFailure OutputFile::CreateTemporary(mode_t mode, bool keepMode) {
  const std::string name = target_.substr(folder_.size());
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string temporary = folder_ + "." + name + "." + std::to_string(getpid()) + "." + std::to_string(attempt);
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
    if (keepMode && fchmod(fd_, mode & 07777U) != 0)
      return SystemFailure("cannot give the new file the mode of the old");
    return std::nullopt;
  }
  return SystemFailure("cannot create a file beside it");
}

MaybeFailure OutputFile::Open() {
  if (auto failure = FindTarget())
    return failure;
  folder_ = target_.substr(0, NameStart(target_));
  struct stat status {};
  const bool replacing = stat(target_.c_str(), &status) == 0;
  return CreateTemporary(status.st_mode, replacing);
}

MaybeFailure OutputFile::Sync() const {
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
  if (rename(temporary_.c_str(), target_.c_str()) != 0)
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

MaybeFailure WriteLines(int fd, const std::vector<std::string_view>& lines) {
  std::string block;
  block.reserve(kWriteSize + 65536);
  std::uint64_t written = 0;
  std::uint64_t synced = 0;
  for (const std::string_view line : lines) {
    block.append(line);
    block.push_back('\n');
    if (block.size() >= kWriteSize) {
      if (auto failure = WriteAll(fd, block))
        return failure;
      written += block.size();
      block.clear();
      if (written - synced >= kWritebackSize) {
        StartWriteback(fd, synced, written - synced);
        synced = written;
      }
    }
  }
  return WriteAll(fd, block);
}

}  // namespace define::convert
