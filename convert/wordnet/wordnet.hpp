#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "failure.hpp"
#include "growth_budget.hpp"
#include "line_store.hpp"

namespace define::convert {

// WordNet 3.0's data and index files and the part of speech that each
// one's lines are marked with, in the order their senses come under one
// headword.
struct WordNetPart {
  std::string_view file;
  std::string_view index;
  std::string_view label;
};
inline constexpr WordNetPart kWordNetParts[] = {{"data.noun", "index.noun", "n."},
                                                {"data.verb", "index.verb", "v."},
                                                {"data.adj", "index.adj", "adj."},
                                                {"data.adv", "index.adv", "adv."}};

// The licence at the head of a data file: its leading lines that begin
// with two spaces, their line numbers dropped.
std::string WordNetLicence(std::string_view data);

// For each lemma of an index file, its synsets' offsets as one text, in
// the order of WordNet's ranking of the senses (the most frequent first).
using SenseRanks = std::unordered_map<std::string_view, std::string_view>;

// Reads an index file, whose lines the ranks point into. Fails on a line
// with fewer offsets than it counts.
MaybeFailure ParseSenseRanks(std::string_view index, SenseRanks& ranks);

// Adds a line for each word of each synset of a data file: "word (label)
// gloss; synonyms: the synset's other words", the data made valid UTF-8
// first. `part` (0 for nouns ... 3 for adverbs) and the sense's rank in
// `ranks` order the lines of one headword. Fails on a line without a gloss
// or with fewer words than it counts, and once the lines pass the growth
// bound of `budget`, which the data files of one folder share.
MaybeFailure AddWordNetLines(std::string_view data, const SenseRanks& ranks, unsigned part, std::string_view label,
                             LineStore& store, GrowthBudget& budget);
// The same, with a budget of this data file alone.
MaybeFailure AddWordNetLines(std::string_view data, const SenseRanks& ranks, unsigned part, std::string_view label,
                             LineStore& store);

}  // namespace define::convert
