// Built with AVX2 enabled; called only when the processor has it.

#include <immintrin.h>

#include "line_walk.hpp"

namespace define {
namespace {

struct Avx2 {
  using V = __m256i;
  static constexpr std::size_t kWidth = 32;
  static V Load(const char* at) noexcept { return _mm256_loadu_si256(reinterpret_cast<const V*>(at)); }
  static V Splat(unsigned char byte) noexcept { return _mm256_set1_epi8(static_cast<char>(byte)); }
  static V Or(V a, V b) noexcept { return _mm256_or_si256(a, b); }
  static V Xor(V a, V b) noexcept { return _mm256_xor_si256(a, b); }
  static V Min(V a, V b) noexcept { return _mm256_min_epu8(a, b); }
  static std::uint32_t ZeroMask(V a) noexcept {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, _mm256_setzero_si256())));
  }
  static bool AnyZero(V a) noexcept {
    const V zeros = _mm256_cmpeq_epi8(a, _mm256_setzero_si256());
    return _mm256_testz_si256(zeros, zeros) == 0;
  }
};

}  // namespace

std::size_t FindCandidatesAvx2(std::string_view lines, std::size_t from, const LeadBytes& lead,
                               std::span<std::size_t> found) noexcept {
  return WalkFor<Avx2>(lines, from, lead, found);
}

}  // namespace define
