// The fast scan of a run of lines, along every path this processor runs,
// against the plain scan that compares every line.

#include <cstdlib>

#include "collecting_sink.hpp"
#include "fuzz_input.hpp"
#include "lead_bytes.hpp"
#include "line_starts.hpp"
#include "scan.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider fuzz(data, size);
  const std::string userword = fuzz.ConsumeRandomLengthString(16);
  const std::string lines = fuzz.ConsumeRemainingBytesAsString();
  define::testing::CollectingSink plain;
  const bool matched = define::ExamineEveryLine(lines, userword, plain);
  const define::LeadBytes lead(userword);
  for (const define::StartPath path : define::RunnableStartPaths()) {
    define::testing::CollectingSink fast;
    if (define::ExamineCandidateLines(lines, userword, lead, path, fast) != matched || fast.lines != plain.lines) {
      std::abort();
    }
  }
  return 0;
}
