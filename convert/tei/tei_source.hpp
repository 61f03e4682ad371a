#pragma once

#include <cstddef>
#include <string>

#include "formats.hpp"
#include "tei/tei_convert.hpp"

namespace define::convert {

// FreeDict's TEI dictionaries: NAME.tei, NAME.tei.gz, or a file that
// begins as a TEI document does.
extern const SourceFormat kTeiFormat;

// Whether `path` is a TEI dictionary: named so (and no folder), or a
// regular file that no other format claims by its name and whose first
// bytes are a TEI document's (see LooksLikeTei).
bool ClaimsTei(const std::string& path);

// The name its lines are labelled with: the file's, without .tei or
// .tei.gz.
std::string TeiLabel(const std::string& path);

// The counts of a conversion for the user's report, in brackets.
std::string TeiDetails(const TeiCounts& counts, std::size_t repeats);

}  // namespace define::convert
