#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "byte_input.hpp"
#include "failure.hpp"
#include "growth_budget.hpp"
#include "line_store.hpp"
#include "tei/tei_reader.hpp"

namespace define::convert {

// What a conversion met, for the user's report.
struct TeiCounts {
  TeiReadCounts read;
  std::size_t linesAdded = 0;
  std::size_t linesSplit = 0;
  std::size_t informationLines = 0;
};

// Whether `path` is named as a TEI file is: NAME.tei, or NAME.tei.gz
// (compressed).
bool HasTeiName(std::string_view path) noexcept;
bool HasCompressedTeiName(std::string_view path) noexcept;

// Makes the sorted lines of the TEI document in `input` (gzip data when
// `compressed`) into `store`, which is empty: each headword of an entry a
// line of its text (see ReadTei), the lines of one headword in the file's
// order, and the header's title, edition and availability the
// information entries. Fails on what ReadTei fails on, and, naming the
// entry, once the lines pass their growth bound (see GrowthBudget, whose
// allowance is given): the entry's own text is what they may grow from.
MaybeFailure ConvertTei(ByteInput& input, bool compressed, LineStore& store, TeiCounts& counts,
                        std::uint64_t allowance = kGrowthAllowance);

// The same for a file, compressed when it is named so.
MaybeFailure ConvertTeiFile(const std::string& path, LineStore& store, TeiCounts& counts,
                            std::uint64_t allowance = kGrowthAllowance);

}  // namespace define::convert
