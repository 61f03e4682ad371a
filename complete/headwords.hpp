#pragma once

#include <string_view>

#include "byte_source.hpp"
#include "line_reader.hpp"
#include "line_starts.hpp"
#include "output.hpp"

namespace define {

// Hands to out, one line each, the headwords (the bytes of a line before
// its first space) of the lines of source that begin with prefix, each
// once, in the order of the first line that has it; the empty headword is
// never one. Reads source once, as the lookup reads a dictionary, passing
// over the lines whose first bytes cannot begin a match along `path`, and
// returns how that reading ended.
ReadEnd ListHeadwords(std::string_view prefix, ByteSource& source, LineSink& out, StartPath path = FastestStartPath());

}  // namespace define
