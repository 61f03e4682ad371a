#pragma once

// What every line a StarDict markup renderer makes must be: valid UTF-8,
// no control character, no white space at either end, never two spaces,
// and (in a text without '|' or references) never two separators in a row
// nor one at either end. Aborts, for the fuzzer, where it is not.

#include <cstdlib>
#include <string>
#include <string_view>

#include "entry_text.hpp"
#include "line_rules.hpp"
#include "utf8_repair.hpp"

namespace define::fuzzing {

inline void CheckRenderedLine(std::string_view text, std::string_view line) {
  using define::convert::kSeparator;
  if (!define::convert::IsValidUtf8(line))
    std::abort();
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (define::convert::ControlLength(line, i) != 0)
      std::abort();
  }
  if (line.starts_with(' ') || line.ends_with(' ') || line.find("  ") != std::string_view::npos)
    std::abort();
  const std::string twice = std::string(kSeparator) + std::string(kSeparator.substr(1));
  // A '|' of the text, or one a reference stands for, is no separator.
  const bool separators = text.find_first_of("|&") == std::string_view::npos;
  if (separators && (line.starts_with("| ") || line.ends_with(" |") || line.find(twice) != std::string_view::npos))
    std::abort();
}

}  // namespace define::fuzzing
