// The StarDict .syn parser on any bytes: it fails, or gives synonyms that
// each find a word of the index, their rows adding up to the bytes. The
// first byte is the index's number of words. Each synonym's forms are
// made of its own bytes, none longer than it.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "stardict_headword.hpp"
#include "stardict_index.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0)
    return 0;
  const std::uint64_t wordCount = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::vector<define::convert::StarDictSynonym> synonyms;
  if (define::convert::ParseSyn(bytes, wordCount, synonyms))
    return 0;
  std::size_t total = 0;
  for (const define::convert::StarDictSynonym& synonym : synonyms) {
    if (synonym.entry >= wordCount || synonym.word.find('\0') != std::string_view::npos)
      std::abort();
    total += synonym.word.size() + 5;
    for (const std::string& form : define::convert::WordForms(synonym.word)) {
      if (form.size() > synonym.word.size())
        std::abort();
    }
  }
  if (total != bytes.size())
    std::abort();
  return 0;
}
