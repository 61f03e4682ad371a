#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "failure.hpp"

namespace define::convert {

// One word of a StarDict .idx file and where its entry lies in the .dict
// text.
struct StarDictWord {
  std::string_view word;
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
};

// One word of a .syn file and the number of the .idx word whose entry it
// finds.
struct StarDictSynonym {
  std::string_view word;
  std::uint32_t entry = 0;
};

// Splits .idx bytes (each word ends in a NUL, then its offset, of
// `offsetBits` 32 or 64, and its size of 32 bits, big-endian) into words,
// which point into `bytes`. Fails on a word without its NUL or numbers cut
// short, naming the byte where that word begins.
MaybeFailure ParseIdx(std::string_view bytes, unsigned offsetBits, std::vector<StarDictWord>& words);

// Splits .syn bytes (each word ends in a NUL, then a 32-bit big-endian
// word number) into synonyms. Fails as ParseIdx does, and on a number that
// is not below `wordCount`.
MaybeFailure ParseSyn(std::string_view bytes, std::uint64_t wordCount, std::vector<StarDictSynonym>& synonyms);

}  // namespace define::convert
