#pragma once

#include "formats.hpp"

namespace define::convert {

// StarDict dictionaries: NAME.ifo with NAME.idx or NAME.idx.gz and
// NAME.dict.dz or NAME.dict beside it, and NAME.syn where there is one.
extern const SourceFormat kStarDictFormat;

}  // namespace define::convert
