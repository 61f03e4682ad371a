// Loaded with LD_PRELOAD into define-convert by its end-to-end tests: tells
// them what the command does with its outputs, and holds it where they
// want to interrupt it.
//
//   DEFINE_HOOK_HOLD_FD=n  at the first write to a file (not a standard
//                          stream), writes a byte to descriptor n and
//                          waits until a signal handler has run
//   DEFINE_HOOK_LOG=path   appends a line to path for each fsync ("fsync
//                          NAME", "fsync folder"), rename ("rename FROM
//                          TO") and write to a file ("write NAME"), with
//                          the files' names without their folders
//   DEFINE_HOOK_FULL=text  fails every write to a file whose name (without
//                          its folder) begins with text, as a full disk does

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

template <typename Function>
Function Real(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

using Write = ssize_t (*)(int, const void*, size_t);

Write RealWrite() {
  static const Write real = Real<Write>("write");
  return real;
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void Log(const std::string& line) {
  const char* path = std::getenv("DEFINE_HOOK_LOG");
  if (path == nullptr) {
    return;
  }
  const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    return;
  }
  const std::string text = line + "\n";
  (void)RealWrite()(fd, text.data(), text.size());
  close(fd);
}

std::string NameOf(int fd) {
  struct stat status {};
  if (fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    return "folder";
  }
  std::string path(4096, '\0');
  const ssize_t got = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path.data(), path.size());
  path.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return BaseName(path);
}

// Waits for the first signal whose handler returns; the command's own
// handler ends the process instead, as it should.
void HoldFirstWrite(int fd) {
  static std::atomic<bool> held{false};
  const char* hold = std::getenv("DEFINE_HOOK_HOLD_FD");
  if (hold == nullptr || fd <= STDERR_FILENO || held.exchange(true)) {
    return;
  }
  const int told = std::atoi(hold);
  const char byte = 'w';
  (void)RealWrite()(told, &byte, 1);
  close(told);
  pause();
}

// Logs a write to a file, and tells whether it is to fail.
bool IsFull(int fd) {
  if (fd <= STDERR_FILENO) {
    return false;
  }
  const char* full = std::getenv("DEFINE_HOOK_FULL");
  if (full == nullptr && std::getenv("DEFINE_HOOK_LOG") == nullptr) {
    return false;
  }
  const std::string name = NameOf(fd);
  Log("write " + name);
  return full != nullptr && name.starts_with(full);
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* bytes, size_t size) {
  HoldFirstWrite(fd);
  if (IsFull(fd)) {
    errno = ENOSPC;
    return -1;
  }
  return RealWrite()(fd, bytes, size);
}

int fsync(int fd) {
  using Fsync = int (*)(int);
  static const Fsync real = Real<Fsync>("fsync");
  Log("fsync " + NameOf(fd));
  return real(fd);
}

int rename(const char* from, const char* to) {
  using Rename = int (*)(const char*, const char*);
  static const Rename real = Real<Rename>("rename");
  Log("rename " + BaseName(from) + " " + BaseName(to));
  return real(from, to);
}

}  // extern "C"
