#pragma once

#include "formats.hpp"

namespace define::convert {

// A folder of WordNet 3.0's data and index files.
extern const SourceFormat kWordNetFormat;

}  // namespace define::convert
