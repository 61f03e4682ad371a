// Built with AVX2 enabled; called only when the processor has it.

#include "block_load_body.hpp"

std::size_t LoadBlockAvx2(std::string_view block) noexcept;

std::size_t LoadBlockAvx2(std::string_view block) noexcept {
  return OrAllBytes<Bytes32>(block);
}
