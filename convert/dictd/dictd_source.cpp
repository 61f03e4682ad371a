#include "dictd_source.hpp"

#include <unistd.h>

#include <algorithm>

#include "dict_data.hpp"
#include "dict_index.hpp"
#include "dictd_convert.hpp"
#include "processors.hpp"
#include "quoted.hpp"
#include "read_file.hpp"
#include "stardict_source.hpp"

namespace define::convert {

namespace {

// A database named by its index or data file, or by NAME with NAME.index
// beside it; a .dict.dz beside an .ifo and no .index is StarDict's.
bool Claims(const std::string& path) {
  if (HasDictdName(path))
    return path.ends_with(".index") || !kStarDictFormat.claims(path);
  return PathExists(path + ".index");
}

std::string MainFile(const std::string& path) {
  return FindDictdFiles(path).index;
}

std::string WithoutIndexSuffix(const std::string& index) {
  return index.substr(0, index.size() - std::string_view(".index").size());
}

std::vector<std::string> FilesRead(const std::string& path) {
  const DictdPaths paths = FindDictdFiles(path);
  return {paths.index, paths.data};
}

std::vector<std::string> FilesOf(const std::string& path) {
  const std::string base = WithoutIndexSuffix(FindDictdFiles(path).index);
  return {base + ".index", base + ".dict.dz", base + ".dict"};
}

// The database's own name, without the "freedict-" of FreeDict's.
std::string DefaultLabel(const std::string& path) {
  std::string name = WithoutIndexSuffix(FindDictdFiles(path).index);
  name.erase(0, name.rfind('/') + 1);
  if (name.starts_with("freedict-"))
    name.erase(0, std::string_view("freedict-").size());
  return name;
}

// Appended piece by piece: g++ 12 at -O3 warns falsely of overlapping
// copies in a chain of string additions.
std::string Details(const DictdCounts& counts, std::size_t repeats) {
  std::string text = "(";
  text.append(std::to_string(counts.linesSplit)).append(" lines split for length, ");
  text.append(std::to_string(repeats)).append(" repeated lines merged, ");
  text.append(std::to_string(counts.escapesMapped)).append(" escapes mapped, ");
  text.append(std::to_string(counts.bytesReplaced)).append(" bytes replaced by U+FFFD, ");
  text.append(std::to_string(counts.serverEntriesSkipped)).append(" server entries left out, ");
  text.append(std::to_string(counts.rowsWithoutHeadword)).append(" rows without a headword)");
  return text;
}

// Debian's data packages are named after the database, with "dict-" in
// front; their licences are in their copyright files.
std::string LicenceNote(const DictdPaths& paths) {
  const std::string base = WithoutIndexSuffix(paths.index);
  const std::size_t slash = base.rfind('/');
  const std::string copyright =
      "/usr/share/doc/dict-" + base.substr(slash == std::string::npos ? 0 : slash + 1) + "/copyright";
  if (access(copyright.c_str(), R_OK) == 0)
    return "define-convert: the data's licence is in " + Quoted(copyright) + " (and in define 00-database-info)\n";
  return "define-convert: the data's licence is in the copyright file of the package that installed " +
         Quoted(paths.index) + " (dpkg -S tells which)\n";
}

// The threads that convert a window of entries: as many as the processors
// this process may use, up to a number past which the reading is all that
// counts.
unsigned Threads() {
  constexpr unsigned kMostThreads = 8;
  return std::clamp(UsableProcessors(), 1U, kMostThreads);
}

MaybeNamedFailure Make(const std::string& path, LineStore& store, SourceResult& result) {
  const DictdPaths paths = FindDictdFiles(path);
  result.reading = paths.index;
  std::string indexText;
  if (auto failure = ReadWholeFile(paths.index, indexText))
    return NamedFailure{paths.index, *failure};
  result.reading = paths.data;
  MaybeFailure failure;
  const ReadOnlyFile file(OpenForReading(paths.data, failure));
  if (failure)
    return NamedFailure{paths.data, *failure};
  FileInput input(file.fd());
  // The data is inflated from here on, while the index is parsed.
  DictData data(input, paths.compressed);
  result.reading = paths.index;
  std::vector<IndexRow> rows;
  failure = ParseIndex(indexText, rows);
  if (failure)
    return NamedFailure{paths.index, *failure};
  result.reading = paths.data;
  DictdCounts counts;
  failure = MakeDictdLines(rows, data, HasGcideKeys(rows), Threads(), store, counts);
  if (failure)
    return NamedFailure{paths.data, *failure};
  result.counts = [counts](std::size_t repeats) { return Details(counts, repeats + counts.repeatsSkipped); };
  result.rows = counts.rows;
  result.licence = LicenceNote(paths);
  return std::nullopt;
}

}  // namespace

const SourceFormat kDictdFormat = {
    .name = "dictd",
    .noun = "a dictd database",
    .help = "a dictd index (NAME.index, with NAME.dict.dz or NAME.dict beside it)",
    .claims = Claims,
    .mainFile = MainFile,
    .filesRead = FilesRead,
    .filesOf = FilesOf,
    .defaultLabel = DefaultLabel,
    .extraName = {},
    .folder = false,
    .make = Make,
};

}  // namespace define::convert
