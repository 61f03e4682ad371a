#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "dict_data.hpp"
#include "dict_index.hpp"
#include "failure.hpp"
#include "growth_budget.hpp"
#include "line_store.hpp"

namespace define::convert {

// The files of one dictd database, from the path a user gives: the index,
// the path without an extension, or the data file.
struct DictdPaths {
  std::string index;
  std::string data;
  bool compressed = false;
};
DictdPaths FindDictdFiles(std::string_view given);

// What a conversion met, for the user's report.
struct DictdCounts {
  std::size_t rows = 0;
  std::size_t linesAdded = 0;
  std::size_t linesSplit = 0;
  std::size_t escapesMapped = 0;
  std::size_t bytesReplaced = 0;
  std::size_t serverEntriesSkipped = 0;
  std::size_t rowsWithoutHeadword = 0;
  // Rows whose entry already gave the same line under the same headword.
  std::size_t repeatsSkipped = 0;
};

// Makes the sorted lines of every row of a parsed index into `store`,
// which is empty (its label and order base are those of the lines made),
// reading the entries' text from `data` in order of their offsets, a
// window at a time whose entries `threads` threads convert. `escapes`
// maps GCIDE's bracketed escapes. A failure of the data is told without a
// file name. The lines are the same for any number of threads. Fails,
// naming the entry, once the lines pass their growth bound (see
// GrowthBudget, whose allowance is given).
MaybeFailure MakeDictdLines(const std::vector<IndexRow>& rows, DictData& data, bool escapes, unsigned threads,
                            LineStore& store, DictdCounts& counts, std::uint64_t allowance = kGrowthAllowance);

// Whether an index's keys show a GCIDE database, whose text has escapes.
bool HasGcideKeys(const std::vector<IndexRow>& rows) noexcept;

}  // namespace define::convert
