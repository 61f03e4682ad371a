/*
 * Offers TEI dictionaries to the converter as one SourceFormat record, whose functions are the
 * ones defined here. ClaimsTei decides by the name first and looks at the leading bytes only when
 * no name settles it. Make then converts the file and fills the result, whose counts function
 * calls TeiDetails later, when the number of repeated lines is given. A TEI source is a single
 * file, so the main file and both file lists are the path itself.
 */
#include "tei/tei_source.hpp"

#include <sys/stat.h>

#include <vector>

#include "quoted.hpp"
#include "read_file.hpp"
#include "tei/tei_detect.hpp"

namespace define::convert {

namespace {

// stat follows symbolic links, so a link to a regular file counts as one; a path that cannot be
// examined does not.
bool IsRegularFile(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::string MainFile(const std::string& path) {
  return path;
}

std::vector<std::string> Files(const std::string& path) {
  return {path};
}

MaybeNamedFailure Make(const std::string& path, LineStore& store, SourceResult& result) {
  result.reading = path;
  TeiCounts counts;
  if (auto failure = ConvertTeiFile(path, store, counts))
    return NamedFailure{path, *failure};
  // The lambda keeps its own copy of counts, since the local is gone once Make has returned.
  result.counts = [counts](std::size_t repeats) { return TeiDetails(counts, repeats); };
  result.information = counts.informationLines;
  result.licence = "define-convert: the data's licence is in the TEI header of " + Quoted(path) +
                   " (and in define 00-database-info)\n";
  return std::nullopt;
}

}  // namespace

bool ClaimsTei(const std::string& path) {
  if (HasTeiName(path))
    return !IsFolder(path);
  // The bytes are read last, so that a FIFO or a device is turned away before anything opens it.
  return IsRegularFile(path) && !HasAFormatsName(path) && LooksLikeTei(FirstBytes(path, kTeiPrefix));
}

std::string TeiLabel(const std::string& path) {
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name;
  // d/eng.tei.gz ends as eng.
  std::string name = path.substr(path.rfind('/') + 1);
  if (HasCompressedTeiName(name))
    name.resize(name.size() - 7);
  else if (HasTeiName(name))
    name.resize(name.size() - 4);
  return name;
}

std::string TeiDetails(const TeiCounts& counts, std::size_t repeats) {
  std::string text = "(";
  text.append(std::to_string(counts.read.entries)).append(" entries, ");
  text.append(std::to_string(counts.read.senses)).append(" senses, ");
  text.append(std::to_string(counts.read.translations)).append(" translations, ");
  text.append(std::to_string(counts.read.examples)).append(" examples, ");
  text.append(std::to_string(counts.linesSplit)).append(" lines split for length, ");
  text.append(std::to_string(repeats)).append(" repeated lines merged, ");
  text.append(std::to_string(counts.read.entriesWithoutHeadword)).append(" entries without a headword left out)");
  return text;
}

const SourceFormat kTeiFormat = {
    .name = "tei",
    .noun = "a TEI dictionary",
    .help = "a TEI dictionary (NAME.tei, NAME.tei.gz, or one that begins as TEI does)",
    .claims = ClaimsTei,
    .mainFile = MainFile,
    .filesRead = Files,
    .filesOf = Files,
    .defaultLabel = TeiLabel,
    .extraName = {},
    .folder = false,
    .make = Make,
};

}  // namespace define::convert
