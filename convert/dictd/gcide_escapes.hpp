#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace define::convert {

// One of GCIDE's ASCII spellings of a character, written in brackets in
// its text (`[a^]`, `['e]`, `[ae]`, `[deg]`), and the UTF-8 it stands for.
struct Escape {
  std::string_view name;
  std::string_view text;
};

// Every escape that occurs in Debian's dict-gcide, sorted by name.
std::span<const Escape> GcideEscapes() noexcept;

// Appends `text` to `out` with each bracketed escape replaced; gives the
// number replaced. A bracket that holds no known escape stays as it is.
std::size_t AppendWithEscapesMapped(std::string_view text, std::string& out);

}  // namespace define::convert
