/*
 * Opens first and then checks the type on the descriptor, so the file checked is the one handed
 * back even if path changes meanwhile.
 */
#include "regular_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace define {

int OpenRegularFile(const char* path) noexcept {
  int file = -1;
  do {
    file = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  } while (file < 0 && errno == EINTR);
  if (file < 0) {
    return -1;
  }
  struct stat status {};
  if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(file);
    return -1;
  }
  return file;
}

}  // namespace define
