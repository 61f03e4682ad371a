#pragma once

#include <string_view>

namespace define {

// Whether headword begins with prefix as the lookup compares words: its
// first characters, as many as prefix holds, match prefix's one for one.
bool BeginsWith(std::string_view headword, std::string_view prefix) noexcept;

}  // namespace define
