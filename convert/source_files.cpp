/*
 * Answers two questions from the file system: which input cannot be opened, and which input an
 * output path would overwrite. The first tries only the files a conversion opens, while the second
 * compares all that belong to a source, so an unread sibling counts too. Nothing is kept between
 * calls.
 */
#include "source_files.hpp"

#include <sys/stat.h>

#include "formats.hpp"
#include "read_file.hpp"

namespace define::convert {

namespace {

// The folder that a new file of this name goes into.
std::string FolderOf(const std::string& path) {
  // The slash stays in the result, so "/out" gives "/" rather than an empty path, and "a/out"
  // gives "a/".
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

bool SameFile(const struct stat& a, const struct stat& b) noexcept {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

std::vector<std::string> FilesRead(const Source& source) {
  return source.format->filesRead(source.path);
}

std::vector<std::string> FilesOf(const Source& source) {
  return source.format->filesOf(source.path);
}

std::optional<UnreadableFile> FirstUnreadable(const std::vector<Source>& sources) {
  for (const Source& source : sources) {
    for (const std::string& file : FilesRead(source)) {
      MaybeFailure failure;
      const ReadOnlyFile opened(OpenForReading(file, failure));
      if (failure)
        return UnreadableFile{file, failure->what};
    }
  }
  return std::nullopt;
}

std::optional<std::string> ReplacedInput(const std::string& output, const std::vector<Source>& sources) {
  struct stat status {};
  if (stat(output.c_str(), &status) == 0) {
    for (const Source& source : sources) {
      for (const std::string& file : FilesOf(source)) {
        struct stat input {};
        if (stat(file.c_str(), &input) == 0 && SameFile(input, status))
          return file;
      }
    }
  }
  // From here `status` describes the output's folder, which is checked even when the output does
  // not exist yet.
  if (stat(FolderOf(output).c_str(), &status) != 0)
    return std::nullopt;
  for (const Source& source : sources) {
    struct stat folder {};
    if (source.format->folder && stat(source.path.c_str(), &folder) == 0 && SameFile(folder, status))
      return source.path;
  }
  return std::nullopt;
}

}  // namespace define::convert
