#pragma once

#include <cstddef>
#include <string_view>

#include "line_store.hpp"
#include "tei/tei_reader.hpp"

namespace define::convert {

// The name a TEI dictionary without a title goes by.
inline constexpr std::string_view kUnnamedTei = "TEI dictionary";

// The information entries of a TEI dictionary, under the names a dictd
// database gives them: 00-database-short its title and edition,
// 00-database-info its title, edition and availability (its licence).
// Each line is ordered before every other of its headword. Gives the
// number of lines added.
std::size_t AddTeiInformation(const TeiHeader& header, LineStore& store);

}  // namespace define::convert
