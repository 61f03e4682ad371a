/*
 * Converts a folder of WordNet's files, one part of speech at a time: the index gives the ranks of
 * the senses, and the data file's synsets become lines ordered by them. The licence found on the
 * way is kept in the result and also goes to AddWordNetInformation, after which the store is
 * sorted. The first file that fails ends the conversion, and its path is returned with the
 * failure.
 */
#include "wordnet_source.hpp"

#include <algorithm>

#include "dictd_source.hpp"
#include "growth_budget.hpp"
#include "read_file.hpp"
#include "source_information.hpp"
#include "wordnet.hpp"

namespace define::convert {

namespace {

// A folder with any of WordNet's files in it; one named like a dictd file
// is dictd's.
bool Claims(const std::string& path) {
  if (!IsFolder(path) || HasDictdName(path))
    return false;
  // One of the eight files is enough to claim the folder, though Make goes on to read them all.
  return std::ranges::any_of(kWordNetParts, [&path](const WordNetPart& part) {
    return PathExists(path + "/" + std::string(part.file)) || PathExists(path + "/" + std::string(part.index));
  });
}

std::string MainFile(const std::string& path) {
  return path;
}

std::vector<std::string> Files(const std::string& folder) {
  std::vector<std::string> files;
  // Index before data, the order in which Make reads them.
  for (const WordNetPart& part : kWordNetParts) {
    files.push_back(folder + "/" + std::string(part.index));
    files.push_back(folder + "/" + std::string(part.file));
  }
  return files;
}

std::string DefaultLabel(const std::string& /*path*/) {
  return "wordnet";
}

// Each part of speech's sense ranks, then its synsets; WordNet's licence,
// from the head of its first data file, goes beside the output.
MaybeNamedFailure Make(const std::string& folder, LineStore& store, SourceResult& result) {
  // Declared outside the loop so that the four data files share one growth bound.
  GrowthBudget budget;
  for (unsigned number = 0; number < std::size(kWordNetParts); ++number) {
    const WordNetPart& part = kWordNetParts[number];
    const std::string indexPath = folder + "/" + std::string(part.index);
    result.reading = indexPath;
    std::string index;
    if (auto failure = ReadWholeFile(indexPath, index))
      return NamedFailure{indexPath, *failure};
    // The ranks are views into `index`, which must outlive them. Both start afresh for each part:
    // emplace keeps the first entry of a lemma, so a shared map would give a verb the offsets of
    // the noun spelled alike.
    SenseRanks ranks;
    if (auto failure = ParseSenseRanks(index, ranks))
      return NamedFailure{indexPath, *failure};
    const std::string path = folder + "/" + std::string(part.file);
    result.reading = path;
    std::string data;
    if (auto failure = ReadWholeFile(path, data))
      return NamedFailure{path, *failure};
    // WordNetLicence ends its text with a newline even when it finds no licence, so `extra` is
    // filled once at most.
    if (result.extra.empty())
      result.extra = WordNetLicence(data);
    if (auto failure = AddWordNetLines(data, ranks, number, part.label, store, budget))
      return NamedFailure{path, *failure};
  }
  // Needs the licence from the loop, and comes before Sort so that whatever it adds to the store
  // is sorted too.
  result.information = AddWordNetInformation(result.extra, store);
  store.Sort();
  result.counts = [](std::size_t repeats) { return "(" + std::to_string(repeats) + " repeated lines merged)"; };
  return std::nullopt;
}

}  // namespace

const SourceFormat kWordNetFormat = {
    .name = "wordnet",
    .noun = "a folder of WordNet's files",
    .help = "a folder of WordNet's data and index files (data.noun ... data.adv, index.noun ... index.adv)",
    .claims = Claims,
    .mainFile = MainFile,
    .filesRead = Files,
    .filesOf = Files,
    .defaultLabel = DefaultLabel,
    .extraName = "LICENSE.WordNet",
    .folder = true,
    .make = Make,
};

}  // namespace define::convert
