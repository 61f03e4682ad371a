#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "failure.hpp"

namespace define::convert {

// A file written under a temporary name in its own folder and renamed over
// `path` by Commit, so that nobody ever sees it half written; without a
// Commit (a failure on the way), the temporary file is removed.
class OutputFile {
 public:
  explicit OutputFile(std::string path) : path_(std::move(path)) {}
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  MaybeFailure Open();
  [[nodiscard]] int fd() const noexcept { return fd_; }
  MaybeFailure Commit();
  [[nodiscard]] const std::string& path() const noexcept { return path_; }

 private:
  std::string path_;
  std::string temporary_;
  int fd_ = -1;
};

// Writes the lines to fd, each followed by a newline.
MaybeFailure WriteLines(int fd, const std::vector<std::string_view>& lines);

// Writes all of `bytes` to fd.
MaybeFailure WriteAll(int fd, std::string_view bytes);

}  // namespace define::convert
