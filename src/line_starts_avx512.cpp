// Built with AVX-512BW enabled; called only when the processor has it.

#include <immintrin.h>

#include <array>

#include "line_walk.hpp"

namespace define {
namespace {

// Sixty-four bytes a vector: twice the AVX2 width for the same number of
// operations, and a zero test that sets a mask register instead of a
// compare and a test of the whole vector.
struct Avx512 {
  using V = __m512i;
  static constexpr std::size_t kWidth = 64;
  static constexpr bool kLookup = true;
  static V Load(const char* at) noexcept { return _mm512_loadu_si512(at); }
  static V Splat(unsigned char byte) noexcept { return _mm512_set1_epi8(static_cast<char>(byte)); }
  static V Or(V a, V b) noexcept { return _mm512_or_si512(a, b); }
  static V Xor(V a, V b) noexcept { return _mm512_xor_si512(a, b); }
  static V Min(V a, V b) noexcept { return _mm512_min_epu8(a, b); }
  // The same sixteen bytes in all four quarters, since the lookup, like
  // AVX2's, stays inside each sixteen-byte lane.
  static V Table(const std::array<unsigned char, 16>& table) noexcept {
    std::array<unsigned char, kWidth> quarters{};
    for (std::size_t i = 0; i < kWidth; ++i) {
      quarters[i] = table[i % table.size()];
    }
    return _mm512_loadu_si512(quarters.data());
  }
  static V Lookup(V table, V bytes) noexcept { return _mm512_shuffle_epi8(table, bytes); }
  static std::uint64_t ZeroMask(V a) noexcept { return _mm512_testn_epi8_mask(a, a); }
  static bool AnyZero(V a) noexcept { return ZeroMask(a) != 0; }
};

}  // namespace

std::size_t FindCandidatesAvx512(std::string_view lines, std::size_t from, const LeadBytes& lead,
                                 std::span<std::size_t> found) noexcept {
  return WalkFor<Avx512>(lines, from, lead, found);
}

}  // namespace define
