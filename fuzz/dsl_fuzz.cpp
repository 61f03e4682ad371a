// The DSL source on any bytes: its lines are valid UTF-8 without control
// characters, and a line of a body without control characters renders as
// markup_checks.hpp says every rendered line must.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "byte_input.hpp"
#include "dsl_body.hpp"
#include "dsl_convert.hpp"
#include "line_rules.hpp"
#include "line_store.hpp"
#include "markup_checks.hpp"
#include "utf8_repair.hpp"

namespace {

bool HasControl(std::string_view text) noexcept {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (define::convert::ControlLength(text, i) != 0)
      return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  define::convert::MemoryInput input(bytes);
  define::convert::LineStore store;
  define::convert::DslCounts counts;
  if (define::convert::MakeDslLines(input, false, store, counts))
    std::abort();  // nothing in memory fails to read, and the bound is far
  for (const std::string_view line : store.Lines()) {
    if (!define::convert::IsValidUtf8(line) || HasControl(line) || line.find('\n') != std::string_view::npos)
      std::abort();
  }
  std::string text;
  define::convert::AppendRepairedUtf8(bytes, text);
  if (text.find('\n') == std::string::npos && !HasControl(text)) {
    std::string rendered;
    std::size_t media = 0;
    define::convert::AppendDslLine(text, "w", rendered, media);
    define::fuzzing::CheckRenderedLine(text, rendered);
  }
  return 0;
}
