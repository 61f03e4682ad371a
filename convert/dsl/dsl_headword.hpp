#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "optional_forms.hpp"

namespace define::convert {

// The most headwords that one headword line gives; a line with more
// optional parts gives these and is counted.
inline constexpr std::size_t kMostDslForms = kMostOptionalForms;

// What one headword line of a card gives.
struct DslHeadword {
  // The forms to index: the unsorted parts `{...}` left out, each
  // combination of the optional parts `(...)` with and without them (all of
  // them first, none next), escapes `\X` taken as X, white space made single
  // spaces and trimmed. Never two alike; none that is empty.
  std::vector<std::string> forms;
  // The headword as the card's text shows it for `~`: the unsorted parts
  // left out, the optional ones in.
  std::string shown;
  bool formsCut = false;  // more than kMostDslForms combinations
};

// A bracket that is not closed on its line is text, as is a closing one
// that nothing opened; a part inside a part is taken as text of the outer
// one.
DslHeadword ParseDslHeadword(std::string_view line);

}  // namespace define::convert
