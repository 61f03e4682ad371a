#pragma once

namespace define::convert {

// The processors that this process may run on: those of its affinity mask
// where the system tells it (taskset, cgroups' cpusets), else all of them;
// at least 1.
unsigned UsableProcessors() noexcept;

}  // namespace define::convert
