#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "formats.hpp"
#include "wiktionary/wiktionary_convert.hpp"

namespace define::convert {

// Wiktionary's JSON lines as wiktextract extracts them: NAME.jsonl,
// NAME.jsonl.gz, or a file whose first line is an object with a "word".
extern const SourceFormat kWiktionaryFormat;

bool HasWiktionaryName(std::string_view path) noexcept;

// Whether `first`, a file's first bytes, begin an object that has a
// "word" key on its first line.
bool LooksLikeWiktionary(std::string_view first) noexcept;

// The counts of a conversion for the user's report, in brackets.
std::string WiktionaryDetails(const WiktionaryCounts& counts, std::size_t repeats);

}  // namespace define::convert
