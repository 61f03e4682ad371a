// The whole scan, word and dictionary from the fuzzer, read in sizes it
// chooses and failing where it chooses, against the plain model of the
// rules.

#include <cstdlib>

#include "fuzz_input.hpp"
#include "fuzz_model.hpp"
#include "scan.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider fuzz(data, size);
  const std::string userword = fuzz.ConsumeRandomLengthString(16);
  const std::string text = define::fuzzing::Text(fuzz, 48);
  const std::size_t failAfter = define::fuzzing::FailurePoint(fuzz, text.size());
  define::fuzzing::FuzzedSource source(fuzz, text, failAfter);
  define::fuzzing::CollectingSink out;
  define::ScanLines(userword, source, out);
  const bool fails = failAfter != std::string_view::npos;
  if (out.lines != define::fuzzing::ModelScan(userword, std::string_view(text).substr(0, failAfter), fails, EIO)) {
    std::abort();
  }
  return 0;
}
