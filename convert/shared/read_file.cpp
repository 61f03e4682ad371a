#include "read_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "byte_input.hpp"

namespace define::convert {

namespace {

constexpr std::size_t kReadSize = std::size_t{1024} * 1024;

}  // namespace

ReadOnlyFile::~ReadOnlyFile() {
  if (fd_ >= 0)
    close(fd_);
}

Failure NotARegularFile(mode_t mode) {
  if (S_ISDIR(mode))
    return Failure{"is a folder"};
  if (S_ISFIFO(mode))
    return Failure{"is a FIFO, not a regular file"};
  if (S_ISCHR(mode) || S_ISBLK(mode))
    return Failure{"is a device, not a regular file"};
  if (S_ISSOCK(mode))
    return Failure{"is a socket, not a regular file"};
  return Failure{"is not a regular file"};
}

// O_NONBLOCK keeps open() from waiting for a FIFO's writer; it changes
// nothing for the regular file that is then required.
int OpenForReading(const std::string& path, MaybeFailure& failure) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    failure = SystemFailure("cannot open");
    return -1;
  }
  struct stat status {};
  if (fstat(fd, &status) != 0) {
    failure = SystemFailure("cannot read");
    close(fd);
    return -1;
  }
  if (!S_ISREG(status.st_mode)) {
    failure = NotARegularFile(status.st_mode);
    close(fd);
    return -1;
  }
  return fd;
}

bool PathExists(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0;
}

bool IsFolder(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

MaybeFailure ReadWholeFile(const std::string& path, std::string& text) {
  MaybeFailure failure;
  const int fd = OpenForReading(path, failure);
  if (fd < 0)
    return failure;
  // One byte more than the size, so that the read which finds the end
  // needs no more room; a file that grows meanwhile is read to its end.
  struct stat status {};
  const bool sized = fstat(fd, &status) == 0 && status.st_size > 0;
  text.resize(sized ? static_cast<std::size_t>(status.st_size) + 1 : kReadSize);
  FileInput input(fd);
  std::size_t filled = 0;
  for (;;) {
    if (filled == text.size())
      text.resize(filled + std::max(kReadSize, filled / 2));
    const long got = input.Read({text.data() + filled, text.size() - filled});
    if (got <= 0) {
      if (got < 0)
        failure = SystemFailure("read");
      break;
    }
    filled += static_cast<std::size_t>(got);
  }
  text.resize(filled);
  close(fd);
  return failure;
}

std::string FirstBytes(const std::string& path, std::size_t most) {
  // A device is not even opened for a look: opening some has effects.
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
    return {};
  MaybeFailure failure;
  const int fd = OpenForReading(path, failure);
  if (fd < 0)
    return {};
  const ReadOnlyFile file(fd);
  std::string bytes(most, '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t read = pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
    if (read <= 0)
      break;
    got += static_cast<std::size_t>(read);
  }
  bytes.resize(got);
  return bytes;
}

}  // namespace define::convert
