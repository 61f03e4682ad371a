#include "byte_source.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace define {
namespace {

// Blocks until fd has data or an end; false when even waiting fails.
bool WaitReadable(int fd) noexcept {
  pollfd entry{.fd = fd, .events = POLLIN, .revents = 0};
  while (poll(&entry, 1, -1) < 0) {
    if (errno != EINTR) {
      return false;
    }
  }
  return true;
}

}  // namespace

ReadResult FdSource::Read(std::span<char> into) noexcept {
  for (;;) {
    const ssize_t got = read(fd_, into.data(), into.size());
    if (got >= 0) {
      return {static_cast<std::size_t>(got), 0};
    }
    const int err = errno;
    if (err == EINTR) {
      continue;
    }
    if ((err == EAGAIN || err == EWOULDBLOCK) && WaitReadable(fd_)) {
      continue;
    }
    return {0, err};
  }
}

}  // namespace define
