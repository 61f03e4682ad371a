/*
 * Walks the bytes of .idx and .syn files record by record, both through NextWord, which cuts off a
 * NUL-ended word and the fixed run of number bytes after it. The words are views, so the bytes
 * must outlive them. On failure the output vector keeps the records before the bad one.
 */
#include "stardict_index.hpp"

#include <string>

namespace define::convert {

namespace {

std::uint64_t BigEndian(std::string_view bytes) noexcept {
  std::uint64_t value = 0;
  // The cast keeps a byte of 0x80 or more from being sign-extended over the higher bits where char
  // is signed. The bytes 00 00 01 02 give 258.
  for (const char c : bytes)
    value = (value << 8U) | static_cast<unsigned char>(c);
  return value;
}

// The word at `at` and the `numberBytes` after its NUL; moves `at` past
// them.
MaybeFailure NextWord(std::string_view bytes, std::size_t& at, std::size_t numberBytes, std::string_view& word,
                      std::string_view& numbers) {
  const std::size_t nul = bytes.find('\0', at);
  if (nul == std::string_view::npos)
    return Failure{"the word at byte " + std::to_string(at) + " has no NUL at its end"};
  if (bytes.size() - nul - 1 < numberBytes)
    return Failure{"the numbers of the word at byte " + std::to_string(at) + " are cut short"};
  word = bytes.substr(at, nul - at);
  numbers = bytes.substr(nul + 1, numberBytes);
  // Goes past the NUL even for an empty word, so each successful call moves on and the callers'
  // loops end.
  at = nul + 1 + numberBytes;
  return std::nullopt;
}

}  // namespace

MaybeFailure ParseIdx(std::string_view bytes, unsigned offsetBits, std::vector<StarDictWord>& words) {
  words.clear();
  // With the 4 bytes of the size, 32 bits make 8 bytes of numbers after each word and 64 make 12.
  const std::size_t offsetBytes = offsetBits / 8;
  for (std::size_t at = 0; at < bytes.size();) {
    StarDictWord word;
    std::string_view numbers;
    if (auto failure = NextWord(bytes, at, offsetBytes + 4, word.word, numbers))
      return failure;
    word.offset = BigEndian(numbers.substr(0, offsetBytes));
    word.size = BigEndian(numbers.substr(offsetBytes));
    words.push_back(word);
  }
  return std::nullopt;
}

MaybeFailure ParseSyn(std::string_view bytes, std::uint64_t wordCount, std::vector<StarDictSynonym>& synonyms) {
  synonyms.clear();
  for (std::size_t at = 0; at < bytes.size();) {
    // Kept for the message below, because NextWord has already moved `at` to the next word by
    // then.
    const std::size_t begin = at;
    StarDictSynonym synonym;
    std::string_view number;
    if (auto failure = NextWord(bytes, at, 4, synonym.word, number))
      return failure;
    const std::uint64_t entry = BigEndian(number);
    if (entry >= wordCount) {
      return Failure{"the word at byte " + std::to_string(begin) + " finds word " + std::to_string(entry) +
                     " of an index of " + std::to_string(wordCount)};
    }
    synonym.entry = static_cast<std::uint32_t>(entry);
    synonyms.push_back(synonym);
  }
  return std::nullopt;
}

}  // namespace define::convert
