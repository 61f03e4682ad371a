// A StarDict XDXF field, repaired to UTF-8 first as the converter does,
// read as XML or, where it is none, stripped of its tags: the line must
// keep the rules of markup_checks.hpp either way.

#include <cstdint>
#include <string>
#include <string_view>

#include "markup_checks.hpp"
#include "utf8_repair.hpp"
#include "xdxf_field.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text;
  define::convert::AppendRepairedUtf8(std::string_view(reinterpret_cast<const char*>(data), size), text);
  define::convert::XdxfFieldCounts counts;
  define::fuzzing::CheckRenderedLine(text, define::convert::RenderXdxfField(text, counts));
  return 0;
}
