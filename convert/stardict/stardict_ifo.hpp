#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "failure.hpp"

namespace define::convert {

// What a StarDict dictionary's .ifo file tells about its other files.
struct StarDictInfo {
  std::string version;
  std::uint64_t wordCount = 0;
  std::uint64_t indexFileSize = 0;
  std::optional<std::uint64_t> synonymCount;
  unsigned offsetBits = 32;  // of each entry's offset in the .idx
  // The types of every entry's fields when all entries have the same,
  // which then carry no type bytes; empty when each field has its own.
  std::string sameTypeSequence;
  std::string bookName;
  // What the dictionary tells of itself, for its information entries.
  std::string description;
  std::string author;
  std::string website;
  std::string date;
};

// Reads an .ifo file: its magic first line, then KEY=VALUE lines, of which
// version (2.4.2 or 3.0.0), wordcount and idxfilesize must be there.
// Fails on any other version, a count that is no decimal number, an
// idxoffsetbits other than 32 or 64, a sametypesequence of other than
// ASCII letters, and a key given twice.
MaybeFailure ParseIfo(std::string_view text, StarDictInfo& info);

}  // namespace define::convert
