#include "output_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace define::convert {

namespace {

constexpr std::size_t kWriteSize = std::size_t{1024} * 1024;
constexpr int kAttempts = 100;

Failure SystemFailure(const char* doing) {
  return Failure{std::string(doing) + ": " + std::strerror(errno)};
}

}  // namespace

OutputFile::~OutputFile() {
  if (fd_ >= 0)
    close(fd_);
  if (!temporary_.empty())
    unlink(temporary_.c_str());
}

// The temporary name is the final one with a dot in front and the process
// id behind, in the same folder, so that the rename cannot cross file
// systems; the mode is the one the user's umask gives a new file.
MaybeFailure OutputFile::Open() {
  const std::size_t slash = path_.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string name = path_.substr(0, nameStart) + "." + path_.substr(nameStart) + "." + std::to_string(getpid()) +
                       "." + std::to_string(attempt);
    fd_ = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      temporary_ = std::move(name);
      return std::nullopt;
    }
    if (errno != EEXIST)
      return SystemFailure("cannot create a file beside it");
  }
  return SystemFailure("cannot create a file beside it");
}

MaybeFailure OutputFile::Commit() {
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0)
    return SystemFailure("write");
  if (rename(temporary_.c_str(), path_.c_str()) != 0)
    return SystemFailure("rename");
  temporary_.clear();
  return std::nullopt;
}

MaybeFailure WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t wrote = write(fd, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR)
      continue;
    if (wrote <= 0)
      return SystemFailure("write");
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return std::nullopt;
}

MaybeFailure WriteLines(int fd, const std::vector<std::string_view>& lines) {
  std::string block;
  block.reserve(kWriteSize + 65536);
  for (const std::string_view line : lines) {
    block.append(line);
    block.push_back('\n');
    if (block.size() >= kWriteSize) {
      if (auto failure = WriteAll(fd, block))
        return failure;
      block.clear();
    }
  }
  return WriteAll(fd, block);
}

}  // namespace define::convert
