#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sources.hpp"

namespace define::convert {

// The files that a source's conversion opens, in the order it opens them,
// as its format tells them: a dictd database's index and data, a StarDict
// dictionary's .ifo, index, text and synonyms, WordNet's files.
std::vector<std::string> FilesRead(const Source& source);

// Every file that belongs to a source, read or not: the above and the
// other forms that could stand in their place (a dictd database's .dict
// beside its .dict.dz, a StarDict dictionary's .idx.gz beside its .idx).
std::vector<std::string> FilesOf(const Source& source);

// A failure and the file it is about.
struct UnreadableFile {
  std::string file;
  std::string what;
};

// The first file of the sources that cannot be opened for reading, with
// why; nothing when all of them can.
std::optional<UnreadableFile> FirstUnreadable(const std::vector<Source>& sources);

// The input that writing `output` would replace: a file of a source that
// is the same file (after symbolic links), or, for a file in the folder of
// WordNet's files, that folder; nothing when it replaces none.
std::optional<std::string> ReplacedInput(const std::string& output, const std::vector<Source>& sources);

}  // namespace define::convert
