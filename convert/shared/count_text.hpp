#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace define::convert {

// Adds "N WHAT" to the bracketed counts of a source's report, which
// `text` holds from its "(" on.
inline void AppendCount(std::string& text, std::size_t count, std::string_view what) {
  text.append(text.size() > 1 ? ", " : "").append(std::to_string(count)).append(" ").append(what);
}

}  // namespace define::convert
