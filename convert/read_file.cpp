/*
 * Opens a path read-only, turns folders away before anything is read, and gathers the content in a
 * string that grows by one block per read. A failure's text comes from errno, so it is built
 * before another call can change it.
 */
#include "read_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "byte_input.hpp"

namespace define::convert {

namespace {

constexpr std::size_t kReadSize = std::size_t{1024} * 1024;

Failure SystemFailure(const char* doing) {
  return Failure{std::string(doing) + ": " + std::strerror(errno)};
}

}  // namespace

int OpenForReading(const std::string& path, MaybeFailure& failure) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    failure = SystemFailure("cannot open");
    return -1;
  }
  struct stat status {};
  if (fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    close(fd);
    // Set after close, which may change errno itself; opening a folder read-only succeeds, so the
    // message gets its cause here.
    errno = EISDIR;
    failure = SystemFailure("cannot read");
    return -1;
  }
  return fd;
}

MaybeFailure ReadWholeFile(const std::string& path, std::string& text) {
  MaybeFailure failure;
  const int fd = OpenForReading(path, failure);
  if (fd < 0)
    return failure;
  FileInput input(fd);
  std::size_t filled = 0;
  for (;;) {
    text.resize(filled + kReadSize);
    const long got = input.Read({text.data() + filled, kReadSize});
    if (got <= 0) {
      if (got < 0)
        failure = SystemFailure("read");
      break;
    }
    filled += static_cast<std::size_t>(got);
  }
  // A read may fill only part of its block, so the unfilled tail is cut; after a failed read the
  // bytes got before it stay.
  text.resize(filled);
  close(fd);
  return failure;
}

}  // namespace define::convert
