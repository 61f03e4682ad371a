#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "byte_input.hpp"
#include "failure.hpp"
#include "growth_budget.hpp"
#include "line_store.hpp"

namespace define::convert {

// What a conversion met, for the user's report.
struct DslCounts {
  std::size_t cards = 0;
  std::size_t linesAdded = 0;
  std::size_t linesSplit = 0;
  std::size_t bytesReplaced = 0;
  // Sounds, pictures and videos: no text.
  std::size_t mediaLeftOut = 0;
  // Headword lines of more optional parts than kMostDslForms forms take.
  std::size_t formsCut = 0;
  // #INCLUDE lines: another file is never opened for a source.
  std::size_t includesIgnored = 0;
  std::size_t bodyLinesWithoutCard = 0;
  std::size_t cardsWithoutText = 0;
  std::size_t formsWithoutHeadword = 0;
};

// Whether a file's name is a DSL source's: NAME.dsl, or NAME.dsl.dz
// compressed (either case).
bool HasDslName(std::string_view path) noexcept;

// Whether a file's first bytes are a DSL source's: a #NAME header line,
// in UTF-8 or UTF-16 either way round, after a byte order mark or none.
bool LooksLikeDsl(std::string_view first) noexcept;

// Makes the lines of a DSL source, read from `input` (gzip or dictzip
// data when `compressed`), into `store`, in the order of its cards: the
// header's #NAME as 00-database-short and its languages as
// 00-database-info, then each card's headwords (see ParseDslHeadword) with
// its body as the text (see AppendDslLine), the lines of its first
// headword line's `~`. The file is read a piece at a time and held a card
// at a time. Fails on a read or gzip failure, or, naming the card, once
// the lines pass their growth bound.
MaybeFailure MakeDslLines(ByteInput& input, bool compressed, LineStore& store, DslCounts& counts,
                          std::uint64_t allowance = kGrowthAllowance);

// The sorted lines of the DSL file at `path` into `store`, which is
// empty; compressed when its name ends in .dz.
MaybeFailure ConvertDsl(const std::string& path, LineStore& store, DslCounts& counts,
                        std::uint64_t allowance = kGrowthAllowance);

}  // namespace define::convert
