#include "similar.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "loose_fold.hpp"

namespace define {
namespace {

std::string_view Headword(std::string_view line) noexcept {
  const auto* space = static_cast<const char*>(std::memchr(line.data(), ' ', line.size()));
  return space == nullptr ? line : line.substr(0, static_cast<std::size_t>(space - line.data()));
}

}  // namespace

ReadEnd ListSimilar(std::string_view word, ByteSource& source, LineSink& out, std::size_t most) {
  const std::vector<char32_t> key = LooseKey(word);
  if (key.empty() || most == 0) {
    return ReadEnd::kNotYet;
  }
  std::vector<std::string> found;
  LineReader reader(source);
  for (std::string_view lines = reader.NextLines(); !lines.empty(); lines = reader.NextLines()) {
    while (!lines.empty()) {
      const std::string_view headword = Headword(TakeLine(lines));
      if (headword.empty() || !HasLooseKey(headword, key) ||
          std::find(found.begin(), found.end(), headword) != found.end()) {
        continue;
      }
      out.Line(headword);
      found.emplace_back(headword);
      if (found.size() == most) {
        return ReadEnd::kNotYet;
      }
    }
  }
  return reader.end();
}

}  // namespace define
