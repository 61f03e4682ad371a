// define-complete --similar: the headwords that ListSimilar hands out
// against a plain model (every line's headword whose whole loose key is
// the word's, each once, in file order, the first ten), read in short
// pieces. The input is the word and the dictionary, split at its first
// 0xFF 0x00.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "collecting_sink.hpp"
#include "fake_source.hpp"
#include "line_reader.hpp"
#include "loose_fold.hpp"
#include "similar.hpp"

namespace {

std::vector<std::string> Model(std::string_view word, std::string_view text) {
  const std::vector<char32_t> key = define::LooseKey(word);
  std::vector<std::string> found;
  if (key.empty()) {
    return found;
  }
  while (!text.empty() && found.size() < define::kMostSimilar) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.size() >= define::kLineBufferSize) {
      break;
    }
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    const std::string headword(line.substr(0, line.find(' ')));
    bool seen = false;
    for (const std::string& earlier : found) {
      seen = seen || earlier == headword;
    }
    if (!headword.empty() && !seen && define::LooseKey(headword) == key) {
      found.push_back(headword);
    }
  }
  return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = input.find(std::string_view("\xFF\0", 2));
  const std::string_view word = input.substr(0, cut);
  const std::string_view text = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 2);
  std::size_t piece = 0;
  define::testing::FakeSource source(std::string(text), [&piece] { return ++piece % 13; });
  define::testing::CollectingSink out;
  define::ListSimilar(word, source, out);
  if (out.lines != Model(word, text)) {
    std::abort();
  }
  return 0;
}
