// One of the StarDict markup renderers (chosen by the build, as
// FUZZ_MARKUP) on any text, repaired to UTF-8 first as the converter
// does: one line of valid UTF-8, no control byte, no white space or
// separator at either end, never two spaces, and (in a text without '|'
// or references) never two separators in a row.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "entry_text.hpp"
#include "stardict_markup.hpp"
#include "utf8_repair.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using define::convert::kSeparator;
  std::string text;
  define::convert::AppendRepairedUtf8(std::string_view(reinterpret_cast<const char*>(data), size), text);
  const std::string line = define::convert::RenderMarkup(text, define::convert::Markup::FUZZ_MARKUP);
  if (!define::convert::IsValidUtf8(line))
    std::abort();
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F)
      std::abort();
  }
  if (line.starts_with(' ') || line.ends_with(' ') || line.find("  ") != std::string::npos)
    std::abort();
  const std::string twice = std::string(kSeparator) + std::string(kSeparator.substr(1));
  // A '|' of the text, or one a reference stands for, is no separator.
  const bool separators = text.find_first_of("|&") == std::string::npos;
  if (separators && (line.starts_with("| ") || line.ends_with(" |") || line.find(twice) != std::string::npos))
    std::abort();
  return 0;
}
