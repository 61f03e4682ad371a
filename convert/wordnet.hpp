#pragma once

#include <string>
#include <string_view>

#include "failure.hpp"
#include "line_store.hpp"

namespace define::convert {

// WordNet 3.0's data files and the part of speech that each one's lines
// are marked with, in the order they are read.
struct WordNetPart {
  std::string_view file;
  std::string_view label;
};
inline constexpr WordNetPart kWordNetParts[] = {
    {"data.noun", "n."}, {"data.verb", "v."}, {"data.adj", "adj."}, {"data.adv", "adv."}};

// The licence at the head of a data file: its leading lines that begin
// with two spaces, their line numbers dropped.
std::string WordNetLicence(std::string_view data);

// Adds a line for each word of each synset of a data file: "word (label)
// gloss; synonyms: the synset's other words". Fails on a line without a
// gloss or with fewer words than it counts.
MaybeFailure AddWordNetLines(std::string_view data, std::string_view label, LineStore& store);

}  // namespace define::convert
