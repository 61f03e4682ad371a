#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "lead_bytes.hpp"

namespace define {

// How line starts are found: a line at a time with memchr, or by vector
// compares of many bytes at a time. All give the same answers; each
// processor runs the portable path and those of its own kind.
enum class StartPath : unsigned char { kPortable, kSse2, kAvx2, kAvx512, kNeon };

// Every path that this processor runs, the portable one first.
std::span<const StartPath> RunnableStartPaths() noexcept;

// The fastest path that this processor runs.
StartPath FastestStartPath() noexcept;

// Writes to `found`, in order, the candidates at or after `from`: the
// positions inside `lines` that begin a line (0, or just after a newline)
// which fits the word's lead patterns. Returns how many it wrote; when that fills `found`
// (which must not be empty), more may follow the last.
std::size_t FindCandidates(std::string_view lines, std::size_t from, const LeadBytes& lead, StartPath path,
                           std::span<std::size_t> found) noexcept;

}  // namespace define
