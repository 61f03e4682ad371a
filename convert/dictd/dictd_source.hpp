#pragma once

#include <string_view>

#include "formats.hpp"

namespace define::convert {

// dictd databases: NAME.index with NAME.dict.dz or NAME.dict beside it.
extern const SourceFormat kDictdFormat;

// Whether a path is named as a dictd database's file is: NAME.index,
// NAME.dict or NAME.dict.dz.
inline bool HasDictdName(std::string_view path) noexcept {
  return path.ends_with(".index") || path.ends_with(".dict") || path.ends_with(".dict.dz");
}

}  // namespace define::convert
