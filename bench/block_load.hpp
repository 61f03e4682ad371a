#pragma once

#include <cstddef>
#include <string_view>

// Reads every byte of `block` once, with the widest vectors that this
// processor has, and gives a value that depends on all of them: the least
// that any scan of the block must cost.
std::size_t LoadBlock(std::string_view block) noexcept;
