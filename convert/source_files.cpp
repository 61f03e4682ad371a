#include "source_files.hpp"

#include <sys/stat.h>

#include "dictd_convert.hpp"
#include "read_file.hpp"
#include "stardict_convert.hpp"
#include "wordnet.hpp"

namespace define::convert {

namespace {

std::string WithoutSuffix(const std::string& path, std::string_view suffix) {
  return path.ends_with(suffix) ? path.substr(0, path.size() - suffix.size()) : path;
}

std::vector<std::string> WordNetFiles(const std::string& folder) {
  std::vector<std::string> files;
  for (const WordNetPart& part : kWordNetParts) {
    files.push_back(folder + "/" + std::string(part.index));
    files.push_back(folder + "/" + std::string(part.file));
  }
  return files;
}

// The folder that a new file of this name goes into.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

bool SameFile(const struct stat& a, const struct stat& b) noexcept {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

std::vector<std::string> FilesRead(const Source& source) {
  if (source.kind == SourceKind::kWordNet)
    return WordNetFiles(source.path);
  if (source.kind == SourceKind::kDictd) {
    const DictdPaths paths = FindDictdFiles(source.path);
    return {paths.index, paths.data};
  }
  const StarDictPaths paths = FindStarDictFiles(source.path);
  std::vector<std::string> files = {paths.info, paths.index, paths.data};
  if (!paths.synonyms.empty())
    files.push_back(paths.synonyms);
  return files;
}

std::vector<std::string> FilesOf(const Source& source) {
  if (source.kind == SourceKind::kWordNet)
    return WordNetFiles(source.path);
  if (source.kind == SourceKind::kDictd) {
    const std::string base = WithoutSuffix(FindDictdFiles(source.path).index, ".index");
    return {base + ".index", base + ".dict.dz", base + ".dict"};
  }
  const std::string base = WithoutSuffix(FindStarDictFiles(source.path).info, ".ifo");
  return {base + ".ifo", base + ".idx", base + ".idx.gz", base + ".dict.dz", base + ".dict", base + ".syn"};
}

std::optional<UnreadableFile> FirstUnreadable(const std::vector<Source>& sources) {
  for (const Source& source : sources) {
    for (const std::string& file : FilesRead(source)) {
      MaybeFailure failure;
      const ReadOnlyFile opened(OpenForReading(file, failure));
      if (opened.fd() < 0)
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
  if (stat(FolderOf(output).c_str(), &status) != 0)
    return std::nullopt;
  for (const Source& source : sources) {
    struct stat folder {};
    if (source.kind == SourceKind::kWordNet && stat(source.path.c_str(), &folder) == 0 && SameFile(folder, status))
      return source.path;
  }
  return std::nullopt;
}

}  // namespace define::convert
