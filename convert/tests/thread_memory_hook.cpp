// Loaded with LD_PRELOAD into define-convert by one end-to-end test: a
// large allocation on any thread but the first fails, as when memory runs
// out while the entries are converted on several threads.

#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

extern "C" {

void* __libc_malloc(std::size_t size);

void* malloc(std::size_t size) {
  constexpr std::size_t kLarge = std::size_t{64} * 1024;
  if (size >= kLarge && syscall(SYS_gettid) != getpid()) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_malloc(size);
}

}  // extern "C"
