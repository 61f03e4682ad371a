/*
 * Asks for the affinity mask first, and falls back to the standard library's count.
 */
#include "processors.hpp"

#if defined(DEFINE_HAVE_SCHED_GETAFFINITY)
#include <sched.h>
#endif

#include <thread>

namespace define::convert {

unsigned UsableProcessors() noexcept {
#if defined(DEFINE_HAVE_SCHED_GETAFFINITY)
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
    return static_cast<unsigned>(CPU_COUNT(&set));
#endif
  const unsigned all = std::thread::hardware_concurrency();
  // The standard lets hardware_concurrency give 0 when the count is unknown.
  return all > 0 ? all : 1;
}

}  // namespace define::convert
