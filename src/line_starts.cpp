#include "line_starts.hpp"

#include <array>
#include <cstdint>
#include <cstring>

#include "line_walk.hpp"

#if defined(__x86_64__)
#include <emmintrin.h>
#elif defined(__aarch64__)
#include <arm_neon.h>
#endif

namespace define {

#if defined(__x86_64__)
// In line_starts_avx2.cpp and line_starts_avx512.cpp, each built for its
// instruction set.
std::size_t FindCandidatesAvx2(std::string_view lines, std::size_t from, const LeadBytes& lead,
                               std::span<std::size_t> found) noexcept;
std::size_t FindCandidatesAvx512(std::string_view lines, std::size_t from, const LeadBytes& lead,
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
  static constexpr bool kLookup = false;  // SSE2 has no byte shuffle
  static V Load(const char* at) noexcept { return _mm_loadu_si128(reinterpret_cast<const V*>(at)); }
  static V Splat(unsigned char byte) noexcept { return _mm_set1_epi8(static_cast<char>(byte)); }
  static V Or(V a, V b) noexcept { return _mm_or_si128(a, b); }
  static V Xor(V a, V b) noexcept { return _mm_xor_si128(a, b); }
  static V Min(V a, V b) noexcept { return _mm_min_epu8(a, b); }
  static std::uint32_t ZeroMask(V a) noexcept {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, _mm_setzero_si128())));
  }
  static bool AnyZero(V a) noexcept { return ZeroMask(a) != 0; }
};
#elif defined(__aarch64__)
// Every 64-bit Arm processor has NEON, so it needs no run-time check.
struct Neon {
  using V = uint8x16_t;
  static constexpr std::size_t kWidth = 16;
  // Its lookup takes the whole byte as the index, which would cost a mask
  // more than the tests it would spare.
  static constexpr bool kLookup = false;
  static V Load(const char* at) noexcept { return vld1q_u8(reinterpret_cast<const std::uint8_t*>(at)); }
  static V Splat(unsigned char byte) noexcept { return vdupq_n_u8(byte); }
  static V Or(V a, V b) noexcept { return vorrq_u8(a, b); }
  static V Xor(V a, V b) noexcept { return veorq_u8(a, b); }
  static V Min(V a, V b) noexcept { return vminq_u8(a, b); }
  static bool AnyZero(V a) noexcept { return vminvq_u8(a) == 0; }
  // NEON has no movemask: each lane of a half keeps a bit of its own, and
  // a sum across the half gathers them into a byte.
  static std::uint32_t ZeroMask(V a) noexcept {
    static constexpr std::array<std::uint8_t, 16> kBits = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
    const V bits = vandq_u8(vceqzq_u8(a), vld1q_u8(kBits.data()));
    return std::uint32_t{vaddv_u8(vget_low_u8(bits))} | (std::uint32_t{vaddv_u8(vget_high_u8(bits))} << 8);
  }
};
#endif

}  // namespace

StartPath FastestStartPath() noexcept {
#if defined(__x86_64__)
  // The check of each set includes whether the kernel saves its registers.
  __builtin_cpu_init();
#if defined(DEFINE_HAVE_AVX512)
  if (__builtin_cpu_supports("avx512bw") != 0) {
    return StartPath::kAvx512;
  }
#endif
  return __builtin_cpu_supports("avx2") != 0 ? StartPath::kAvx2 : StartPath::kSse2;
#elif defined(__aarch64__)
  return StartPath::kNeon;
#else
  return StartPath::kPortable;
#endif
}

std::span<const StartPath> RunnableStartPaths() noexcept {
#if defined(__x86_64__)
  // In order of the sets, each of which a processor with the next one has.
  static constexpr std::array<StartPath, 4> kPaths = {StartPath::kPortable, StartPath::kSse2, StartPath::kAvx2,
                                                      StartPath::kAvx512};
  const StartPath fastest = FastestStartPath();
  return std::span(kPaths).first(fastest == StartPath::kAvx512 ? 4 : fastest == StartPath::kAvx2 ? 3 : 2);
#elif defined(__aarch64__)
  static constexpr std::array<StartPath, 2> kPaths = {StartPath::kPortable, StartPath::kNeon};
  return kPaths;
#else
  static constexpr std::array<StartPath, 1> kPaths = {StartPath::kPortable};
  return kPaths;
#endif
}

std::size_t FindCandidates(std::string_view lines, std::size_t from, const LeadBytes& lead, StartPath path,
                           std::span<std::size_t> found) noexcept {
  switch (path) {
#if defined(__x86_64__)
#if defined(DEFINE_HAVE_AVX512)
    case StartPath::kAvx512:
      return FindCandidatesAvx512(lines, from, lead, found);
#endif
    case StartPath::kAvx2:
      return FindCandidatesAvx2(lines, from, lead, found);
    case StartPath::kSse2:
      return WalkFor<Sse2>(lines, from, lead, found);
#elif defined(__aarch64__)
    case StartPath::kNeon:
      return WalkFor<Neon>(lines, from, lead, found);
#endif
    default:
      return FindCandidatesPortable(lines, from, lead, found);
  }
}

}  // namespace define
