#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "byte_input.hpp"
#include "failure.hpp"
#include "growth_budget.hpp"
#include "line_store.hpp"
#include "wiktionary/jsonl_lines.hpp"

namespace define::convert {

// The name of every such dictionary, as its 00-database-short line.
inline constexpr std::string_view kWiktionaryName = "Wiktionary";

// What a conversion met, for the user's report.
struct WiktionaryCounts {
  std::size_t entries = 0;  // objects with a word and a gloss
  std::size_t senses = 0;
  std::size_t linesSplit = 0;
  std::size_t bytesReplaced = 0;
  // Objects that are JSON but give no line: no word, or no sense with a gloss.
  std::size_t withoutGlosses = 0;
  // Lines that are no JSON object, and the first of them; lines longer
  // than the bound, and the first of them. Left out.
  std::size_t malformed = 0;
  std::uint64_t firstMalformed = 0;
  std::size_t tooLong = 0;
  std::uint64_t firstTooLong = 0;
};

// Makes the lines of Wiktionary's JSON lines (wiktextract's: an object a
// line, one word and part of speech each) into `store`, in the file's
// order, unsorted. Each sense with a gloss is a line, "(pos) [tags]
// gloss > subgloss | example (translation)", under the word and its other
// spellings; the word's pronunciations are a line of their own before them,
// "(IPA) /a/, /b/". A line that is no JSON object, or longer than `longest`,
// is counted and left out; the file fails when it has such lines and no
// object, or when its lines pass their growth bound.
MaybeFailure MakeWiktionaryLines(ByteInput& input, bool compressed, LineStore& store, WiktionaryCounts& counts,
                                 std::uint64_t allowance = kGrowthAllowance, std::size_t longest = kLongestJsonLine);

// The same for a file, `.gz` compressed where it is named so, and its
// name as its 00-database-short line; the lines sorted into `store`.
MaybeFailure ConvertWiktionary(const std::string& path, LineStore& store, WiktionaryCounts& counts,
                               std::uint64_t allowance = kGrowthAllowance);

}  // namespace define::convert
