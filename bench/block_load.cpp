/*
 * Picks the loading loop at run time, testing for AVX-512BW before AVX2 so that the widest wins,
 * and falls back to 16-byte vectors, which need no check.
 */
#include "block_load.hpp"

#include "block_load_body.hpp"

#if defined(__x86_64__)
// In block_load_avx2.cpp and block_load_avx512.cpp, each built for its
// instruction set.
std::size_t LoadBlockAvx2(std::string_view block) noexcept;
std::size_t LoadBlockAvx512(std::string_view block) noexcept;
#endif

std::size_t LoadBlock(std::string_view block) noexcept {
#if defined(__x86_64__)
#if defined(DEFINE_HAVE_AVX512)
  if (__builtin_cpu_supports("avx512bw") != 0) {
    return LoadBlockAvx512(block);
  }
#endif
  if (__builtin_cpu_supports("avx2") != 0) {
    return LoadBlockAvx2(block);
  }
#endif
  return OrAllBytes<Bytes16>(block);
}
