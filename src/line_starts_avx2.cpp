// Built with AVX2 enabled; called only when the processor has it.

#include <immintrin.h>

#include <array>

#include "line_walk.hpp"

namespace define {
namespace {

struct Avx2 {
  using V = __m256i;
  static constexpr std::size_t kWidth = 32;
  static constexpr bool kLookup = true;
  static V Load(const char* at) noexcept { return _mm256_loadu_si256(reinterpret_cast<const V*>(at)); }
  static V Splat(unsigned char byte) noexcept { return _mm256_set1_epi8(static_cast<char>(byte)); }
  static V Or(V a, V b) noexcept { return _mm256_or_si256(a, b); }
  static V Xor(V a, V b) noexcept { return _mm256_xor_si256(a, b); }
  static V Min(V a, V b) noexcept { return _mm256_min_epu8(a, b); }
  // The same sixteen bytes in both halves; a lookup gives the entry of
  // each byte's low four bits, and zero for a byte from 0x80 up.
  static V Table(const std::array<unsigned char, 16>& table) noexcept {
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table.data())));
  }
  static V Lookup(V table, V bytes) noexcept { return _mm256_shuffle_epi8(table, bytes); }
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
