// CompareStrings against a plain model: decode both texts by the rule,
// fold each character, compare the sequences; also symmetry and
// reflexivity. The input is the two texts, split at its first 0xFF 0x00.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "compare.hpp"
#include "fuzz_model.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto [a, b] = define::fuzzing::Split(input);
  const bool answer = define::CompareStrings(a, b);
  if (answer != define::fuzzing::ModelCompare(a, b) || answer != define::CompareStrings(b, a) ||
      !define::CompareStrings(a, a) || !define::CompareStrings(b, b)) {
    std::abort();
  }
  return 0;
}
