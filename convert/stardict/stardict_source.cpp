/*
 * Describes StarDict dictionaries to the converter as a table of functions, kStarDictFormat. The
 * path given may be the .ifo file, the dictionary's text file or the bare name, and PathsOf
 * resolves it afresh in each function that needs the files, so nothing is kept between calls. Make
 * runs the conversion and leaves in the result a function that words the report.
 */
#include "stardict_source.hpp"

#include "dictd_source.hpp"
#include "read_file.hpp"
#include "stardict_convert.hpp"

namespace define::convert {

namespace {

// The .ifo of a dictionary given by its text, NAME.dict.dz or NAME.dict,
// beside NAME.ifo and no NAME.index (which would make it dictd's).
std::optional<std::string> InfoOfText(const std::string& path) {
  for (const std::string_view suffix : {".dict.dz", ".dict"}) {
    if (path.ends_with(suffix)) {
      const std::string base = path.substr(0, path.size() - suffix.size());
      if (PathExists(base + ".ifo") && !PathExists(base + ".index"))
        return base + ".ifo";
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// A path that InfoOfText does not recognise, such as NAME.ifo or a bare NAME, goes to
// FindStarDictFiles unchanged.
StarDictPaths PathsOf(const std::string& path) {
  return FindStarDictFiles(InfoOfText(path).value_or(path));
}

bool Claims(const std::string& path) {
  if (path.ends_with(".ifo") || InfoOfText(path))
    return true;
  return !HasDictdName(path) && PathExists(path + ".ifo");
}

std::string MainFile(const std::string& path) {
  return PathsOf(path).info;
}

std::string Base(const std::string& path) {
  const std::string info = PathsOf(path).info;
  return info.substr(0, info.size() - std::string_view(".ifo").size());
}

std::vector<std::string> FilesRead(const std::string& path) {
  const StarDictPaths paths = PathsOf(path);
  std::vector<std::string> files = {paths.info, paths.index, paths.data};
  if (!paths.synonyms.empty())
    files.push_back(paths.synonyms);
  return files;
}

// Lists the names the dictionary's files can have, whether or not they exist, while FilesRead
// gives only the ones that PathsOf picked.
std::vector<std::string> FilesOf(const std::string& path) {
  const std::string base = Base(path);
  return {base + ".ifo", base + ".idx", base + ".idx.gz", base + ".dict.dz", base + ".dict", base + ".syn"};
}

// The .ifo file's name.
std::string DefaultLabel(const std::string& path) {
  std::string name = Base(path);
  // "/d/foo" becomes "foo". Without a '/', rfind gives npos, adding 1 wraps to 0 and nothing is
  // erased.
  name.erase(0, name.rfind('/') + 1);
  return name;
}

std::string Details(const StarDictCounts& counts, std::size_t repeats) {
  std::string text = "(";
  text.append(std::to_string(counts.words)).append(" words, ");
  text.append(std::to_string(counts.synonyms)).append(" synonyms, ");
  text.append(std::to_string(counts.linesSplit)).append(" lines split for length, ");
  text.append(std::to_string(repeats)).append(" repeated lines merged, ");
  text.append(std::to_string(counts.bytesReplaced)).append(" bytes replaced by U+FFFD, ");
  text.append(std::to_string(counts.resourcesLeftOut)).append(" fields that are no text left out");
  // What only XDXF fields have, told where a dictionary has it.
  if (counts.xdxf.media != 0)
    text.append(", ").append(std::to_string(counts.xdxf.media)).append(" sounds and pictures of XDXF fields left out");
  if (counts.xdxf.referencesRepaired != 0) {
    text.append(", ").append(std::to_string(counts.xdxf.referencesRepaired));
    text.append(" references of XDXF fields read as HTML's");
  }
  if (counts.xdxf.stripped != 0)
    text.append(", ")
        .append(std::to_string(counts.xdxf.stripped))
        .append(" XDXF fields of malformed XML stripped of tags");
  return text.append(")");
}

MaybeNamedFailure Make(const std::string& path, LineStore& store, SourceResult& result) {
  const StarDictPaths paths = PathsOf(path);
  // Set before the conversion, so that it is there even when that fails.
  result.reading = paths.data;
  StarDictCounts counts;
  if (auto failure = ConvertStarDict(paths, store, counts))
    return NamedFailure{failure->file, failure->failure};
  // Captures the counts by value, since the local is gone when this is called. The number of
  // repeats is not known here and comes with the call.
  result.counts = [counts](std::size_t repeats) { return Details(counts, repeats); };
  result.information = counts.informationLines;
  return std::nullopt;
}

}  // namespace

const SourceFormat kStarDictFormat = {
    .name = "stardict",
    .noun = "a StarDict dictionary",
    .help = "a StarDict dictionary (NAME.ifo, with NAME.idx and NAME.dict or NAME.dict.dz beside it)",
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
