#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "byte_input.hpp"
#include "failure.hpp"

namespace define::convert {

// TEI P5's namespace; a TEI document of no namespace is read as well.
inline constexpr std::string_view kTeiSpace = "http://www.tei-c.org/ns/1.0";

// An entry longer than this, its text and headwords together, is refused:
// no dictionary's entry comes near it, and each is held whole while it is
// read.
inline constexpr std::size_t kLongestTeiEntry = std::size_t{1} << 22;

// What the header's text may keep of a title, an edition, an availability.
inline constexpr std::size_t kLongestTeiHeaderField = std::size_t{1} << 14;

// One entry as read: its headwords (every <orth> of its <form>s, nested
// ones too, in their order), the first of which leads its text, and the
// text with the lead left out, in one line.
struct TeiEntry {
  std::span<const std::string_view> headwords;
  std::string_view text;
  std::uint64_t number = 0;  // the entry's place in the file, from 1
};

// What the <teiHeader> says of the dictionary, in one line each.
struct TeiHeader {
  std::string title;
  std::string edition;
  std::string availability;
};

struct TeiReadCounts {
  std::size_t entries = 0;
  std::size_t senses = 0;
  std::size_t translations = 0;
  std::size_t examples = 0;
  std::size_t entriesWithoutHeadword = 0;  // left out
};

class TeiEntrySink {
 public:
  virtual MaybeFailure Entry(const TeiEntry& entry) = 0;

 protected:
  TeiEntrySink() = default;
  TeiEntrySink(const TeiEntrySink&) = default;
  TeiEntrySink& operator=(const TeiEntrySink&) = default;
  ~TeiEntrySink() = default;
};

// Reads the TEI document in `input` (gzip data when `compressed`), giving
// `sink` each <entry> of its <text><body> in the file's order and filling
// `header` from its <teiHeader>. Fails, as the XML reader does, on
// malformed XML, and on a document that is not TEI or an entry longer
// than kLongestTeiEntry.
MaybeFailure ReadTei(ByteInput& input, bool compressed, TeiEntrySink& sink, TeiHeader& header, TeiReadCounts& counts);

}  // namespace define::convert
