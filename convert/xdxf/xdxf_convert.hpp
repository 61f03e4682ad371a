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
struct XdxfCounts {
  bool logical = false;  // the layout of <def>s, not the visual one
  std::size_t articles = 0;
  std::size_t keys = 0;  // headwords made from the articles' <k>s
  std::size_t linesAdded = 0;
  std::size_t linesSplit = 0;
  std::size_t mediaLeftOut = 0;  // <rref>s: sounds, pictures
  // <k>s of more optional parts than kMostOptionalForms forms take.
  std::size_t formsCut = 0;
  std::size_t articlesWithoutKey = 0;
  std::size_t articlesWithoutText = 0;
  std::size_t keysWithoutHeadword = 0;
};

// Whether a file's name is an XDXF source's: NAME.xdxf, or NAME.xdxf.gz
// or NAME.xdxf.dz compressed (either case).
bool HasXdxfName(std::string_view path) noexcept;

// Whether a file's first bytes are an XDXF document's: its root element
// <xdxf after a byte order mark, an XML declaration, comments and a
// DOCTYPE, each optional, all within `first`.
bool LooksLikeXdxf(std::string_view first) noexcept;

// Makes the lines of an XDXF document, read from `input` (gzip or dictzip
// data when `compressed`), into `store`, in the order of its articles:
// the dictionary's name (<full_name>, or <title> or <full_title> in
// <meta_info>) as 00-database-short and its description, languages and
// the like as 00-database-info, then each <ar>'s headwords (each <k>,
// with and without its <opt> parts) with the rest of the article rendered
// by XdxfRenderer as the text. Fails on malformed XML (naming line and
// column), on a root element other than <xdxf>, on a read or gzip
// failure, or, naming the article, once the lines pass their growth bound.
MaybeFailure MakeXdxfLines(ByteInput& input, bool compressed, LineStore& store, XdxfCounts& counts,
                           std::uint64_t allowance = kGrowthAllowance);

// The sorted lines of the XDXF file at `path` into `store`, which is
// empty; compressed when its name ends in .gz or .dz.
MaybeFailure ConvertXdxf(const std::string& path, LineStore& store, XdxfCounts& counts,
                         std::uint64_t allowance = kGrowthAllowance);

}  // namespace define::convert
