#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "failure.hpp"

namespace define::convert {

// A file written under a temporary name in the folder of the file it
// replaces and renamed over it by Commit, so that nobody ever sees it half
// written; a symbolic link is replaced, not the file it names. Without a
// Commit (a failure, an exception, one of the signals of signals.hpp) the
// temporary file is removed.
class OutputFile {
 public:
  explicit OutputFile(std::string path) : path_(std::move(path)) {}
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // Creates the temporary file beside `path`, which must be a regular
  // file, a symbolic link or not be there yet, with the mode of the
  // regular file it replaces.
  MaybeFailure Open();
  [[nodiscard]] int fd() const noexcept { return fd_; }
  // Gives the file the old one's mode again, which a write may have cut
  // short, and puts the written bytes on the disk.
  MaybeFailure Sync() const;
  // Closes the file and renames it to `path`.
  MaybeFailure Commit();
  // The name given, for messages.
  [[nodiscard]] const std::string& path() const noexcept { return path_; }
  // The folder of the file replaced, with its slash; empty for the
  // current one.
  [[nodiscard]] const std::string& folder() const noexcept { return folder_; }

 private:
  MaybeFailure Check(struct stat& status, bool& replacing) const;
  MaybeFailure CreateTemporary(mode_t mode, bool keepMode);

  std::string path_;
  std::string folder_;
  std::string temporary_;
  int fd_ = -1;
  mode_t mode_ = 0;  // of the file replaced, when keepMode_
  bool keepMode_ = false;
};

// Puts a folder's entries (the names of new files, renames) on the disk.
MaybeFailure SyncFolder(const std::string& folder);

// Lines written to a file in large blocks; what is written is put on the
// disk as it goes where the system can be asked to, so that the sync at
// the end has little left to wait for.
class BlockWriter {
 public:
  explicit BlockWriter(int fd);

  // Writes the line and a newline, once a block is full.
  MaybeFailure Line(std::string_view line);
  // Writes what the block holds.
  MaybeFailure Flush();

 private:
  int fd_;
  std::string block_;
  std::uint64_t written_ = 0;
  std::uint64_t synced_ = 0;
};

// Writes all of `bytes` to fd.
MaybeFailure WriteAll(int fd, std::string_view bytes);

}  // namespace define::convert
