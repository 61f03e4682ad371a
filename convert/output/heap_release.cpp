#include "heap_release.hpp"

#include <cstddef>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace define::convert {

void GiveBackLargeBlocks() noexcept {
#ifdef __GLIBC__
  // A line store's blocks are this size: mapped too.
  constexpr int kLargeBlock = 1024 * 1024;
  (void)mallopt(M_MMAP_THRESHOLD, kLargeBlock);  // a valid size is never refused
#endif
}

}  // namespace define::convert
