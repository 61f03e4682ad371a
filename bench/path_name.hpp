#pragma once

#include "line_starts.hpp"

namespace define::bench {

// The name by which the benchmark tools print a path.
inline const char* PathName(StartPath path) {
  switch (path) {
    case StartPath::kSse2:
      return "sse2";
    case StartPath::kAvx2:
      return "avx2";
    case StartPath::kNeon:
      return "neon";
    default:
      return "portable";
  }
}

}  // namespace define::bench
