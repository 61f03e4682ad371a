#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "failure.hpp"

namespace define::convert {

// One line of a dictd index: a search key and where its entry's text lies
// in the uncompressed data.
struct IndexRow {
  std::string_view key;
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
  std::size_t lineNumber = 0;
};

// A number in the index's base-64 digits (A-Z a-z 0-9 + /, most
// significant first); nothing when a digit is foreign or it overflows.
std::optional<std::uint64_t> DecodeIndexNumber(std::string_view digits) noexcept;

// Splits index text into rows, which point into `text`. Lines end in LF
// or CR LF, the last one in either or in nothing. Fails on the first line
// that is not KEY TAB OFFSET TAB LENGTH, and on an index without rows.
MaybeFailure ParseIndex(std::string_view text, std::vector<IndexRow>& rows);

}  // namespace define::convert
