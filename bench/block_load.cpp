#include "block_load.hpp"

#include "block_load_body.hpp"

#if defined(__x86_64__)
// In block_load_avx2.cpp, which is built for AVX2.
std::size_t LoadBlockAvx2(std::string_view block) noexcept;
#endif

std::size_t LoadBlock(std::string_view block) noexcept {
#if defined(__x86_64__)
  if (__builtin_cpu_supports("avx2") != 0) {
    return LoadBlockAvx2(block);
  }
#endif
  return OrAllBytes<Bytes16>(block);
}
