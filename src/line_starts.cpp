#include "line_starts.hpp"

#include <cstring>

#include "line_walk.hpp"

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace define {

#if defined(__x86_64__)
// In line_starts_avx2.cpp, which is built for AVX2.
std::size_t FindCandidatesAvx2(std::string_view lines, std::size_t from, const LeadBytes& lead,
                               std::span<std::size_t> found) noexcept;
#endif

namespace {

std::size_t FindCandidatesPortable(std::string_view lines, std::size_t from, const LeadBytes& lead,
                                   std::span<std::size_t> found) noexcept {
  std::size_t count = 0;
  std::size_t at = from;
  while (at < lines.size() && count < found.size()) {
    if (IsCandidate(lines, at, lead)) {
      found[count++] = at;
    }
    const void* newline = std::memchr(lines.data() + at, '\n', lines.size() - at);
    if (newline == nullptr) {
      break;
    }
    at = static_cast<std::size_t>(static_cast<const char*>(newline) - lines.data()) + 1;
  }
  return count;
}

#if defined(__x86_64__)
struct Sse2 {
  using V = __m128i;
  static constexpr std::size_t kWidth = 16;
  static V Load(const char* at) noexcept { return _mm_loadu_si128(reinterpret_cast<const V*>(at)); }
  static V Splat(unsigned char byte) noexcept { return _mm_set1_epi8(static_cast<char>(byte)); }
  static V Eq(V a, V b) noexcept { return _mm_cmpeq_epi8(a, b); }
  static V Or(V a, V b) noexcept { return _mm_or_si128(a, b); }
  static V And(V a, V b) noexcept { return _mm_and_si128(a, b); }
  static bool Any(V a) noexcept { return _mm_movemask_epi8(a) != 0; }
  static std::uint32_t Mask(V a) noexcept { return static_cast<std::uint32_t>(_mm_movemask_epi8(a)); }
};
#endif

}  // namespace

StartPath FastestStartPath() noexcept {
#if defined(__x86_64__)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0 ? StartPath::kAvx2 : StartPath::kSse2;
#else
  return StartPath::kPortable;
#endif
}

std::size_t FindCandidates(std::string_view lines, std::size_t from, const LeadBytes& lead, StartPath path,
                           std::span<std::size_t> found) noexcept {
  switch (path) {
#if defined(__x86_64__)
    case StartPath::kAvx2:
      return FindCandidatesAvx2(lines, from, lead, found);
    case StartPath::kSse2:
      return WalkFor<Sse2>(lines, from, lead, found);
#endif
    default:
      return FindCandidatesPortable(lines, from, lead, found);
  }
}

}  // namespace define
