#pragma once

namespace define::convert {

// Has the C library map every large block of memory on its own and give
// it back to the system when it is freed. glibc otherwise raises the size
// it maps from each time such a block is freed, after which large blocks
// come from its heap and stay taken by the process once freed: over many
// sources, what one source freed would not be there for the next one's
// different sizes, and the peak would grow with the sources.
void GiveBackLargeBlocks() noexcept;

}  // namespace define::convert
