#pragma once

#include "formats.hpp"

namespace define::convert {

// ABBYY Lingvo's DSL sources: NAME.dsl, NAME.dsl.dz, or any file that
// begins with a DSL header.
extern const SourceFormat kDslFormat;

}  // namespace define::convert
