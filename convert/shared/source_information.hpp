#pragma once

#include <cstddef>
#include <string_view>

#include "line_store.hpp"
#include "stardict_ifo.hpp"

namespace define::convert {

// The information entries of a source that has no dictd index, under the
// names a dictd database gives them, so that `define 00-database-short`
// names every dictionary of a file: a StarDict dictionary's name, and its
// description with its author, website and date; WordNet's name, and its
// licence. Each line is ordered before every other of its headword. Each
// gives the number of lines it added.
std::size_t AddStarDictInformation(const StarDictInfo& info, LineStore& store);
std::size_t AddWordNetInformation(std::string_view licence, LineStore& store);

// The name a StarDict dictionary without a bookname goes by.
inline constexpr std::string_view kUnnamedStarDict = "StarDict dictionary";
inline constexpr std::string_view kWordNetName = "WordNet 3.0";

}  // namespace define::convert
