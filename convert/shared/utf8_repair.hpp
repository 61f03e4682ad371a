#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace define::convert {

// Appends `text` to `out` with every byte that does not begin a
// well-formed UTF-8 sequence (and every sequence cut short) replaced by
// U+FFFD; gives the number of replacements.
std::size_t AppendRepairedUtf8(std::string_view text, std::string& out);

// The length of the well-formed UTF-8 sequence at the start of `text`
// (1 for an ASCII byte), 0 when there is none; `text` is not empty.
std::size_t Utf8SequenceLength(std::string_view text) noexcept;

// Whether `text` is well-formed UTF-8 as it stands.
bool IsValidUtf8(std::string_view text) noexcept;

}  // namespace define::convert
