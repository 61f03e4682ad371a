// Loaded with LD_PRELOAD into the command by the fault tests: disturbs the
// reads of dictionary.txt and the writes to standard output as the
// environment asks.
//
//   DEFINE_FAULT_READ_FAIL_AT=n    the n-th read of the dictionary fails with EIO
//   DEFINE_FAULT_READ_FAIL_AFTER=k reads fail with EIO once k bytes were read
//   DEFINE_FAULT_READ_MAX=m        no read returns more than m bytes
//   DEFINE_FAULT_SEED=s            with s > 0, reads of the dictionary return
//                                  EINTR or short counts at random, and writes
//                                  to standard output partial counts, EINTR
//                                  and EAGAIN
//   DEFINE_FAULT_COUNT_FILE=path   when the dictionary is closed, the number
//                                  of bytes read from it is written to path

// Both open and open64 are defined below, so the headers must not turn one
// into the other as they do for the build's 64-bit file offsets.
#undef _FILE_OFFSET_BITS

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

struct Settings {
  long failAt = 0;
  std::size_t failAfter = std::numeric_limits<std::size_t>::max();
  std::size_t readMax = std::numeric_limits<std::size_t>::max();
  std::uint64_t seed = 0;
  const char* countFile = nullptr;
};

std::uint64_t Number(const char* name, std::uint64_t otherwise) {
  const char* value = std::getenv(name);
  return value == nullptr ? otherwise : std::strtoull(value, nullptr, 10);
}

// The state of one process's faults; the command is single-threaded.
struct Faults {
  Settings settings;
  int dictionary = -1;
  long reads = 0;
  std::size_t bytes = 0;
  std::uint64_t random;

  Faults() {
    settings.failAt = static_cast<long>(Number("DEFINE_FAULT_READ_FAIL_AT", 0));
    settings.failAfter = Number("DEFINE_FAULT_READ_FAIL_AFTER", settings.failAfter);
    settings.readMax = Number("DEFINE_FAULT_READ_MAX", settings.readMax);
    settings.seed = Number("DEFINE_FAULT_SEED", 0);
    settings.countFile = std::getenv("DEFINE_FAULT_COUNT_FILE");
    random = settings.seed * 0x9E3779B97F4A7C15ULL + 1;
  }

  std::uint64_t Next(std::uint64_t below) {
    random ^= random << 13;
    random ^= random >> 7;
    random ^= random << 17;
    return random % below;
  }
};

Faults& State() {
  static Faults faults;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
  return faults;
}

template <typename Function>
Function Real(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

int OpenAndNote(const char* path, int flags, mode_t mode, const char* name) {
  using Open = int (*)(const char*, int, ...);
  static const Open real = Real<Open>(name);
  const int fd = real(path, flags, mode);
  if (fd >= 0 && std::strcmp(path, "dictionary.txt") == 0) {
    State().dictionary = fd;
  }
  return fd;
}

// Writes how many bytes were read from the dictionary, in decimal.
void WriteCount(const char* path, std::size_t bytes) {
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    return;
  }
  const std::string text = std::to_string(bytes) + "\n";
  (void)!write(fd, text.data(), text.size());
  close(fd);
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list rest;
  va_start(rest, flags);
  const auto mode = (flags & O_CREAT) != 0 ? static_cast<mode_t>(va_arg(rest, int)) : mode_t{0};
  va_end(rest);
  return OpenAndNote(path, flags, mode, "open");
}

int open64(const char* path, int flags, ...) {
  va_list rest;
  va_start(rest, flags);
  const auto mode = (flags & O_CREAT) != 0 ? static_cast<mode_t>(va_arg(rest, int)) : mode_t{0};
  va_end(rest);
  return OpenAndNote(path, flags, mode, "open64");
}

ssize_t read(int fd, void* buffer, size_t size) {
  using Read = ssize_t (*)(int, void*, size_t);
  static const Read real = Real<Read>("read");
  Faults& faults = State();
  if (fd != faults.dictionary || size == 0) {
    return real(fd, buffer, size);
  }
  ++faults.reads;
  if (faults.reads == faults.settings.failAt || faults.bytes >= faults.settings.failAfter) {
    errno = EIO;
    return -1;
  }
  if (faults.settings.seed != 0 && faults.Next(4) == 0) {
    errno = EINTR;
    return -1;
  }
  std::size_t wanted = std::min({size, faults.settings.readMax, faults.settings.failAfter - faults.bytes});
  if (faults.settings.seed != 0) {
    wanted = 1 + faults.Next(wanted);
  }
  const ssize_t got = real(fd, buffer, wanted);
  if (got > 0) {
    faults.bytes += static_cast<std::size_t>(got);
  }
  return got;
}

int close(int fd) {
  using Close = int (*)(int);
  static const Close real = Real<Close>("close");
  Faults& faults = State();
  if (fd == faults.dictionary) {
    faults.dictionary = -1;
    if (faults.settings.countFile != nullptr) {
      WriteCount(faults.settings.countFile, faults.bytes);
    }
  }
  return real(fd);
}

ssize_t writev(int fd, const iovec* pieces, int count) {
  using Writev = ssize_t (*)(int, const iovec*, int);
  static const Writev real = Real<Writev>("writev");
  Faults& faults = State();
  if (fd != STDOUT_FILENO || faults.settings.seed == 0) {
    return real(fd, pieces, count);
  }
  switch (faults.Next(4)) {
    case 0:
      errno = EINTR;
      return -1;
    case 1:
      errno = EAGAIN;
      return -1;
    default:
      break;
  }
  // Hand over only part of the bytes, cut at a random point.
  std::size_t total = 0;
  for (int i = 0; i < count; ++i) {
    total += pieces[i].iov_len;
  }
  std::size_t keep = total == 0 ? 0 : 1 + faults.Next(total);
  iovec cut[8];
  int used = 0;
  for (int i = 0; i < count && i < 8 && keep > 0; ++i) {
    cut[used] = pieces[i];
    cut[used].iov_len = std::min(keep, pieces[i].iov_len);
    keep -= cut[used].iov_len;
    ++used;
  }
  return real(fd, cut, used);
}

}  // extern "C"
