#pragma once

#include <cstddef>
#include <string_view>

namespace define::convert {

// How many of a file's first bytes are looked at for its TEI root.
inline constexpr std::size_t kTeiPrefix = 4096;

// Whether `bytes`, a file's first, begin a TEI document: `<TEI` after an
// optional byte order mark, XML declaration, comments, processing
// instructions and DOCTYPE, all within the bytes given.
bool LooksLikeTei(std::string_view bytes) noexcept;

}  // namespace define::convert
