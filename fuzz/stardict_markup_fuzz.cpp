// One of the StarDict markup renderers (chosen by the build, as
// FUZZ_MARKUP) on any text, repaired to UTF-8 first as the converter
// does; the line must keep the rules of markup_checks.hpp.

#include <cstdint>
#include <string>
#include <string_view>

#include "markup_checks.hpp"
#include "stardict_markup.hpp"
#include "utf8_repair.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text;
  define::convert::AppendRepairedUtf8(std::string_view(reinterpret_cast<const char*>(data), size), text);
  define::fuzzing::CheckRenderedLine(text, define::convert::RenderMarkup(text, define::convert::Markup::FUZZ_MARKUP));
  return 0;
}
