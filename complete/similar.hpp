#pragma once

#include <cstddef>
#include <string_view>

#include "byte_source.hpp"
#include "line_reader.hpp"
#include "output.hpp"

namespace define {

inline constexpr std::size_t kMostSimilar = 10;

// Hands to out, one line each, the first `most` distinct headwords of
// source that have the loose key of word (see LooseKey): the near misses
// of a lookup that found nothing. A word whose key is empty has none.
// Reads source once, and no further than the last one needed; returns how
// the reading ended (kNotYet when it stopped early).
ReadEnd ListSimilar(std::string_view word, ByteSource& source, LineSink& out, std::size_t most = kMostSimilar);

}  // namespace define
