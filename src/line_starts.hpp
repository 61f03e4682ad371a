#pragma once

#include <cstddef>
#include <string_view>

#include "lead_bytes.hpp"

namespace define {

inline constexpr std::size_t kNoCandidate = std::string_view::npos;

// The first position at or after `from` that begins a line of `lines` (it is
// 0 or follows a newline, and is inside `lines`) with one of the lead bytes;
// kNoCandidate when there is none.
std::size_t NextCandidate(std::string_view lines, std::size_t from, const LeadBytes& lead) noexcept;

// The same, a line at a time with memchr; what the vector path must agree with.
std::size_t NextCandidatePortable(std::string_view lines, std::size_t from, const LeadBytes& lead) noexcept;

}  // namespace define
