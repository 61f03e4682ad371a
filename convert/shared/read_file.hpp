#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>

#include "failure.hpp"

namespace define::convert {

// Whether anything is at `path`, following symbolic links.
bool PathExists(const std::string& path);

// Whether `path` is a folder, following symbolic links.
bool IsFolder(const std::string& path);

// Reads a whole regular file into `text`.
MaybeFailure ReadWholeFile(const std::string& path, std::string& text);

// Opens a regular file (a symbolic link to one too) for reading; -1 with
// the failure told when it cannot be, or when it is anything else, which
// might never end (/dev/zero) or never begin (a FIFO without a writer).
int OpenForReading(const std::string& path, MaybeFailure& failure);

// Up to `most` of the first bytes of the regular file at `path`, for a
// format told by them; none where it is no regular file or cannot be read.
std::string FirstBytes(const std::string& path, std::size_t most);

// A descriptor closed when it goes, after whatever reads it.
class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(int fd) noexcept : fd_(fd) {}
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
  ~ReadOnlyFile();
  [[nodiscard]] int fd() const noexcept { return fd_; }

 private:
  int fd_;
};

// What a file that is not a regular one is, for a message: "is a folder",
// "is a FIFO", ...
Failure NotARegularFile(mode_t mode);

}  // namespace define::convert
