#include "headwords.hpp"

#include <cstring>
#include <string>
#include <unordered_set>

#include "prefix.hpp"

namespace define {
namespace {

std::string_view Headword(std::string_view line) noexcept {
  const auto* space = static_cast<const char*>(std::memchr(line.data(), ' ', line.size()));
  return space == nullptr ? line : line.substr(0, static_cast<std::size_t>(space - line.data()));
}

}  // namespace

ReadEnd ListHeadwords(std::string_view prefix, ByteSource& source, LineSink& out) {
  LineReader reader(source);
  std::unordered_set<std::string> seen;
  for (std::string_view lines = reader.NextLines(); !lines.empty(); lines = reader.NextLines()) {
    while (!lines.empty()) {
      const std::string_view headword = Headword(TakeLine(lines));
      if (!headword.empty() && BeginsWith(headword, prefix) && seen.emplace(headword).second) {
        out.Line(headword);
      }
    }
  }
  return reader.end();
}

}  // namespace define
