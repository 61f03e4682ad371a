// The line reader against a plain splitter, with the bytes, the size of
// every read and the point of failure from the fuzzer; and, with a keeper
// that drops lines beginning with a chosen byte, the same less those.

#include <cstdlib>

#include "fuzz_input.hpp"
#include "line_reader.hpp"
#include "reference.hpp"

namespace {

class DropByte final : public define::LineKeeper {
 public:
  explicit DropByte(char byte) : byte_(byte) {}
  bool Keep(std::string_view start) noexcept override { return start.front() != byte_; }

 private:
  char byte_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider fuzz(data, size);
  const std::string text = define::fuzzing::Text(fuzz, 32);
  const std::size_t failAfter = define::fuzzing::FailurePoint(fuzz, text.size());
  const bool dropping = fuzz.ConsumeBool();
  char dropped = fuzz.ConsumeIntegral<char>();
  if (dropped == '\r') {
    dropped = 'w';  // a dropped "\r" line would be an empty one in the model
  }
  DropByte keeper(dropped);
  define::fuzzing::FuzzedSource source(fuzz, text, failAfter);
  define::LineReader reader(source, dropping ? &keeper : nullptr);
  std::vector<std::string> lines;
  for (std::string_view run = reader.NextLines(); !run.empty(); run = reader.NextLines()) {
    while (!run.empty()) {
      lines.emplace_back(define::TakeLine(run));
    }
  }
  const define::testing::Outcome model = define::testing::ReferenceSplit(text, failAfter);
  if (reader.end() != model.end || reader.error() != model.error) {
    std::abort();
  }
  std::size_t next = 0;
  for (const std::string& line : model.lines) {
    if (next < lines.size() && lines[next] == line) {
      ++next;
    } else if (!dropping || line.empty() || line.front() != dropped) {
      std::abort();
    }
  }
  if (next != lines.size()) {
    std::abort();
  }
  return 0;
}
