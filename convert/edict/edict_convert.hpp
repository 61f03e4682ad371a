#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "edict/edict_entry.hpp"
#include "failure.hpp"
#include "growth_budget.hpp"
#include "line_store.hpp"

namespace define::convert {

// What a conversion met, for the user's report.
struct EdictCounts {
  std::size_t entries = 0;
  std::size_t linesAdded = 0;
  std::size_t linesSplit = 0;
  // Bytes that were no character of the file's encoding, made U+FFFD.
  std::size_t bytesReplaced = 0;
  // Lines with no slash, nothing before it, or (CC-CEDICT) not two
  // spellings and the pinyin: left out.
  std::size_t linesMalformed = 0;
  // Lines whose last gloss has no closing slash: kept as they are.
  std::size_t linesCutShort = 0;
  // Of the information entries, the dictionary's name and description.
  std::size_t informationLines = 0;
  bool eucJp = false;
};

// The names of a dictionary whose file does not say what it is.
inline constexpr std::string_view kUnnamedEdict = "EDICT dictionary";
inline constexpr std::string_view kUnnamedCedict = "CC-CEDICT dictionary";

// Makes the sorted lines of a dictionary's text, the whole file, into
// `store`, which is empty: each spelling and reading of an entry a
// headword of its text (see EntryHeadwords, EntryText), in the file's
// order. The text is EUC-JP or UTF-8, whichever it reads as with fewer
// errors (see ReadsAsEucJp). EDICT's first line (`　？？？ /EDICT, .../`)
// and CC-CEDICT's comments are the dictionary's information entries,
// 00-database-short and 00-database-info; a file without them is named
// by its kind. Fails, naming the entry, once the
// lines pass their growth bound (see GrowthBudget, whose allowance is
// given).
MaybeFailure ConvertEdictText(std::string_view bytes, EdictDialect dialect, LineStore& store, EdictCounts& counts,
                              std::uint64_t allowance = kGrowthAllowance);

// The same for a file: CC-CEDICT when it is named so or begins as it
// does (see IsCedictName, LooksLikeCedict), else EDICT.
MaybeFailure ConvertEdict(const std::string& path, LineStore& store, EdictCounts& counts,
                          std::uint64_t allowance = kGrowthAllowance);

}  // namespace define::convert
