#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "lead_bytes.hpp"
#include "line_starts.hpp"

// What the benchmark tools share about the paths: the name by which they
// print one, and a count of its candidates.

namespace define::bench {

// The name by which the benchmark tools print a path.
inline const char* PathName(StartPath path) {
  switch (path) {
    case StartPath::kSse2:
      return "sse2";
    case StartPath::kAvx2:
      return "avx2";
    case StartPath::kAvx512:
      return "avx512bw";
    case StartPath::kNeon:
      return "neon";
    default:
      return "portable";
  }
}

// Every candidate line start of `text` along `path`, as the lookup gathers
// them, none examined.
inline std::size_t CountCandidates(std::string_view text, const LeadBytes& lead, StartPath path) {
  std::array<std::size_t, 64> found{};
  std::size_t total = 0;
  std::size_t from = 0;
  for (;;) {
    const std::size_t count = FindCandidates(text, from, lead, path, found);
    total += count;
    if (count < found.size()) {
      return total;
    }
    from = found.back() + 1;
  }
}

}  // namespace define::bench
