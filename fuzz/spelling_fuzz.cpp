// Where a first line writes each of many keys, on any bytes: the input's
// first line is the entry's, each further line a key. Every written form
// lies inside the line, keeps its brackets whole, and its comma forms lie
// inside it; the work per key is bounded, so that inputs of many keys
// over a long line stay fast (run with a time limit per input).

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "headword_forms.hpp"
#include "key_spelling.hpp"
#include "utf8_repair.hpp"

namespace {

bool Inside(std::string_view part, std::string_view whole) {
  return part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string repaired;
  define::convert::AppendRepairedUtf8(std::string_view(reinterpret_cast<const char*>(data), size), repaired);
  std::string_view rest = repaired;
  const std::string_view line = rest.substr(0, rest.find('\n'));
  rest.remove_prefix(std::min(rest.size(), line.size() + 1));
  define::convert::SpellingSearch search;
  search.SetLine(line);
  while (!rest.empty()) {
    const std::string_view key = rest.substr(0, rest.find('\n'));
    rest.remove_prefix(std::min(rest.size(), key.size() + 1));
    const auto spelling = define::convert::FindWrittenForm(search, key);
    if (!spelling)
      continue;
    if (spelling->begin >= spelling->end || spelling->end > line.size())
      std::abort();
    const std::string_view form = line.substr(spelling->begin, spelling->end - spelling->begin);
    if (define::convert::CutsBracket(form))
      std::abort();
    for (const std::string_view each : define::convert::CommaForms(form)) {
      if (each.empty() || !Inside(each, form))
        std::abort();
    }
  }
  return 0;
}
