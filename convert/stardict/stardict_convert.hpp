#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "failure.hpp"
#include "growth_budget.hpp"
#include "line_store.hpp"
#include "xdxf_field.hpp"

namespace define::convert {

// The files of one StarDict dictionary, from the path a user gives: the
// .ifo file or the path without an extension. The index is NAME.idx or
// else NAME.idx.gz, the text NAME.dict.dz or else NAME.dict; the synonyms
// NAME.syn when it is there (a symbolic link to nothing too).
struct StarDictPaths {
  std::string info;
  std::string index;
  std::string data;
  std::string synonyms;  // empty when there is no .syn
  bool indexCompressed = false;
  bool dataCompressed = false;
};
StarDictPaths FindStarDictFiles(std::string_view given);

// What a conversion met, for the user's report.
struct StarDictCounts {
  std::size_t words = 0;
  std::size_t synonyms = 0;
  std::size_t linesAdded = 0;
  std::size_t linesSplit = 0;
  std::size_t bytesReplaced = 0;
  // Fields that are no text (sounds, pictures, lists of files).
  std::size_t resourcesLeftOut = 0;
  std::size_t formsWithoutHeadword = 0;
  std::size_t informationLines = 0;  // of the .ifo's information entries
  XdxfFieldCounts xdxf;              // of the XDXF fields' resources, and those stripped
};

// A failure and the file it is about.
struct FileFailure {
  std::string file;
  Failure failure;
};

// Makes the sorted lines of every word and synonym of a dictionary into
// `store`, which is empty: each form that a word names (see WordForms) a
// headword of the entry's text, its fields rendered as plain text and
// joined by the separator. The lines of one headword come in the order of
// the index. Every count of the .ifo is checked against the files, and
// every entry's place against the text. Fails, naming the entry, once the
// lines pass their growth bound (see GrowthBudget, whose allowance is
// given).
std::optional<FileFailure> ConvertStarDict(const StarDictPaths& paths, LineStore& store, StarDictCounts& counts,
                                           std::uint64_t allowance = kGrowthAllowance);

}  // namespace define::convert
