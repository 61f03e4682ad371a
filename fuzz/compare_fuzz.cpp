// CompareStrings against the plain model of the tests (decode both texts
// by the rule, fold each character, compare the sequences), and symmetry
// and reflexivity. The input is the two texts, split at its first 0xFF 0x00.

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "compare.hpp"
#include "test_text.hpp"

namespace {

// Two texts from one input: before and after its first 0xFF 0x00 (the
// second text is empty when there is none).
std::pair<std::string_view, std::string_view> Split(std::string_view input) {
  const std::size_t cut = input.find(std::string_view("\xFF\0", 2));
  if (cut == std::string_view::npos) {
    return {input, {}};
  }
  return {input.substr(0, cut), input.substr(cut + 2)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto [a, b] = Split(input);
  const bool answer = define::CompareStrings(a, b);
  if (answer != define::testing::ReferenceCompare(a, b) || answer != define::CompareStrings(b, a) ||
      !define::CompareStrings(a, a) || !define::CompareStrings(b, b)) {
    std::abort();
  }
  return 0;
}
