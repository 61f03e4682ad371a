#pragma once

#include "formats.hpp"

namespace define::convert {

// XDXF dictionaries, visual or logical: NAME.xdxf, NAME.xdxf.gz or
// NAME.xdxf.dz, or any file that begins as an XDXF document.
extern const SourceFormat kXdxfFormat;

}  // namespace define::convert
