/*
 * Presents EDICT and CC-CEDICT files to the converter as one SourceFormat record of functions.
 * ClaimsEdict recognises a file, EdictLabel names its lines, and Make converts it and hands back a
 * function that words the report through EdictDetails. No state is kept between the calls; what
 * the conversion counted goes into the result.
 */
#include "edict/edict_source.hpp"

#include <string_view>
#include <vector>

#include "edict/edict_format.hpp"
#include "read_file.hpp"

namespace define::convert {

namespace {

// Enough for EDICT's first line's mark and CC-CEDICT's first comment.
constexpr std::size_t kFirstBytes = 64;

}  // namespace

bool ClaimsEdict(const std::string& path) {
  // A folder of that name is none, and a name that is not there is left to
  // the formats that look for files beside it.
  if (!PathExists(path) || IsFolder(path))
    return false;
  if (IsEdictName(path) || IsCedictName(path))
    return true;
  // Another format's name rules the file out before its bytes are read, even if it begins like
  // EDICT.
  if (HasAFormatsName(path))
    return false;
  const std::string first = FirstBytes(path, kFirstBytes);
  return LooksLikeEdict(first) || LooksLikeCedict(first);
}

// `dict/cedict_ts.u8` gives `cedict_ts`, while `edict2` stays as it is.
std::string EdictLabel(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (IsCedictName(name))
    name.resize(name.size() - 3);
  return name;
}

// Zeros are written too, so the report has the same parts for each file. The repeats are passed in
// because they are not among the conversion's counts.
std::string EdictDetails(const EdictCounts& counts, std::size_t repeats) {
  std::string text = "(";
  text.append(std::to_string(counts.entries)).append(counts.eucJp ? " entries in EUC-JP, " : " entries, ");
  text.append(std::to_string(counts.linesSplit)).append(" lines split for length, ");
  text.append(std::to_string(repeats)).append(" repeated lines merged, ");
  text.append(std::to_string(counts.bytesReplaced)).append(" bytes replaced by U+FFFD, ");
  text.append(std::to_string(counts.linesMalformed)).append(" lines that are no entry left out, ");
  text.append(std::to_string(counts.linesCutShort)).append(" entries cut short)");
  return text;
}

namespace {

std::string MainFile(const std::string& path) {
  return path;
}

std::vector<std::string> Files(const std::string& path) {
  return {path};
}

// The path is recorded before converting, so it is set on failure too; the other two fields are
// filled only on success.
MaybeNamedFailure Make(const std::string& path, LineStore& store, SourceResult& result) {
  result.reading = path;
  EdictCounts counts;
  if (auto failure = ConvertEdict(path, store, counts))
    return NamedFailure{path, *failure};
  // The function outlives this call, so it holds its own copy of the counts.
  result.counts = [counts](std::size_t repeats) { return EdictDetails(counts, repeats); };
  result.information = counts.informationLines;
  return std::nullopt;
}

}  // namespace

const SourceFormat kEdictFormat = {
    .name = "edict",
    .noun = "an EDICT or CC-CEDICT file",
    .help = "an EDICT or CC-CEDICT file (edict, edict2, NAME.u8, or one that begins as they do)",
    .claims = ClaimsEdict,
    .mainFile = MainFile,
    .filesRead = Files,
    .filesOf = Files,
    .defaultLabel = EdictLabel,
    .extraName = {},
    .folder = false,
    .make = Make,
};

}  // namespace define::convert
