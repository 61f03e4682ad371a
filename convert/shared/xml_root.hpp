#pragma once

#include <string_view>

namespace define::convert {

// Whether `bytes`, a file's first, begin an XML document whose root
// element is named `name`: it comes after an optional byte order mark,
// XML declaration, comments, processing instructions and DOCTYPE, all
// within the bytes given.
bool HasXmlRoot(std::string_view bytes, std::string_view name) noexcept;

}  // namespace define::convert
