// Built with AVX-512BW enabled; called only when the processor has it.

#include "block_load_body.hpp"

std::size_t LoadBlockAvx512(std::string_view block) noexcept;

std::size_t LoadBlockAvx512(std::string_view block) noexcept {
  return OrAllBytes<Bytes64>(block);
}
