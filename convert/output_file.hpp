#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "failure.hpp"

namespace define::convert {

// A file written under a temporary name in the folder of the file it
// replaces and renamed over it by Commit, so that nobody ever sees it half
// written. Without a Commit (a failure, an exception, one of the signals
// of signals.hpp) the temporary file is removed.
class OutputFile {
 public:
  explicit OutputFile(std::string path) : path_(std::move(path)) {}
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // Follows `path` through symbolic links to the file it names, which must
  // be a regular file or not be there yet, and creates the temporary file
  // beside that one, with its mode when it is there.
  MaybeFailure Open();
  [[nodiscard]] int fd() const noexcept { return fd_; }
  // Puts the written bytes on the disk.
  MaybeFailure Sync() const;
  // Closes the file and renames it over the file that `path` names.
  MaybeFailure Commit();
  // The name given, for messages.
  [[nodiscard]] const std::string& path() const noexcept { return path_; }
  // The folder of the file replaced, with its slash; empty for the
  // current one.
  [[nodiscard]] const std::string& folder() const noexcept { return folder_; }

 private:
  MaybeFailure FindTarget();
  MaybeFailure CreateTemporary(mode_t mode, bool keepMode);

  std::string path_;
  std::string target_;
  std::string folder_;
  std::string temporary_;
  int fd_ = -1;
};

// Puts a folder's entries (the names of new files, renames) on the disk.
MaybeFailure SyncFolder(const std::string& folder);

// Writes the lines to fd, each followed by a newline.
MaybeFailure WriteLines(int fd, const std::vector<std::string_view>& lines);

// Writes all of `bytes` to fd.
MaybeFailure WriteAll(int fd, std::string_view bytes);

}  // namespace define::convert
