#pragma once

#include <cstddef>
#include <vector>

#include "line_runs.hpp"
#include "line_store.hpp"
#include "outputs.hpp"

namespace define::convert {

// What was written of one source's lines.
struct SourceTally {
  std::size_t written = 0;
  std::size_t repeats = 0;  // the same bytes as an earlier line of the headword, left out
};

// Writes to `fd` the sorted lines held in `memory` and those of every run
// in `runs`, merged in the order of LineStore::Sort, each followed by a
// newline; a line that is the same bytes as an earlier one of its headword
// and source is left out. Counts in `tallies` (one for each source) what
// was written and left out. The runs are read in about half of `budget`
// bytes, merged into fewer runs first where there are too many for that.
// A failure to write names no file: it is the output's.
MaybeNamedFailure WriteSortedLines(int fd, const LineStore& memory, LineRuns& runs, std::size_t budget,
                                   std::vector<SourceTally>& tallies);

}  // namespace define::convert
