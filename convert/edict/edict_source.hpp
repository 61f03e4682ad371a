#pragma once

#include <cstddef>
#include <string>

#include "edict/edict_convert.hpp"
#include "formats.hpp"

namespace define::convert {

// EDICT, EDICT2 and CC-CEDICT files: `edict`, `edict2`, `NAME.u8`, or any
// file whose first line is EDICT's or CC-CEDICT's.
extern const SourceFormat kEdictFormat;

// Whether `path` is an EDICT or CC-CEDICT file: a file (not a folder)
// named as they are distributed (see IsEdictName, IsCedictName), or one
// that begins as they do (see LooksLikeEdict, LooksLikeCedict).
bool ClaimsEdict(const std::string& path);

// The name its lines are labelled with: the file's, without `.u8`.
std::string EdictLabel(const std::string& path);

// The counts of a conversion for the user's report, in brackets.
std::string EdictDetails(const EdictCounts& counts, std::size_t repeats);

}  // namespace define::convert
