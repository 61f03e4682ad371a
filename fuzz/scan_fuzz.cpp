// The whole scan, word and dictionary from the fuzzer, read in sizes it
// chooses and failing where it chooses, against the plain model of the
// rules that the tests use too.

#include <cstdlib>

#include "collecting_sink.hpp"
#include "fuzz_input.hpp"
#include "reference.hpp"
#include "scan.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider fuzz(data, size);
  const std::string userword = fuzz.ConsumeRandomLengthString(16);
  const std::string text = define::fuzzing::Text(fuzz, 48);
  const std::size_t failAfter = define::fuzzing::FailurePoint(fuzz, text.size());
  define::fuzzing::FuzzedSource source(fuzz, text, failAfter);
  define::testing::CollectingSink out;
  define::ScanLines(userword, source, out);
  if (out.lines != define::testing::ReferenceScan(userword, text, failAfter)) {
    std::abort();
  }
  return 0;
}
