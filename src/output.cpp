#include "output.hpp"

#include <poll.h>
#include <sys/uio.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <span>

namespace define {
namespace {

// Blocks until fd can take more; false when even waiting fails.
bool WaitWritable(int fd) noexcept {
  pollfd entry{.fd = fd, .events = POLLOUT, .revents = 0};
  while (poll(&entry, 1, -1) < 0) {
    if (errno != EINTR) {
      return false;
    }
  }
  return true;
}

// Drops the first `done` bytes from the pieces still to be written.
std::span<iovec> Advance(std::span<iovec> pieces, std::size_t done) noexcept {
  while (!pieces.empty() && done >= pieces.front().iov_len) {
    done -= pieces.front().iov_len;
    pieces = pieces.subspan(1);
  }
  if (!pieces.empty()) {
    pieces.front().iov_base = static_cast<char*>(pieces.front().iov_base) + done;
    pieces.front().iov_len -= done;
  }
  return pieces;
}

}  // namespace

WriteStatus WriteLine(int fd, std::string_view text) noexcept {
  char newline = '\n';
  // writev takes non-const pointers but only reads through them.
  std::array<iovec, 2> parts{{{const_cast<char*>(text.data()), text.size()}, {&newline, 1}}};
  std::span<iovec> rest(parts);
  while (!rest.empty()) {
    const ssize_t put = writev(fd, rest.data(), static_cast<int>(rest.size()));
    if (put > 0) {
      rest = Advance(rest, static_cast<std::size_t>(put));
      continue;
    }
    const int err = put < 0 ? errno : 0;
    if (err == EINTR) {
      continue;
    }
    if ((err == EAGAIN || err == EWOULDBLOCK) && WaitWritable(fd)) {
      continue;
    }
    return err == EPIPE ? WriteStatus::kBrokenPipe : WriteStatus::kFailed;
  }
  return WriteStatus::kWritten;
}

void EndByBrokenPipe() noexcept {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(SIGPIPE, &action, nullptr);
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  sigprocmask(SIG_UNBLOCK, &pipe, nullptr);
  static_cast<void>(raise(SIGPIPE));  // should it return at all, the exit below follows
  _exit(2);
}

void StdoutSink::Line(std::string_view text) noexcept {
  if (WriteLine(STDOUT_FILENO, text) == WriteStatus::kBrokenPipe) {
    EndByBrokenPipe();
  }
}

}  // namespace define
