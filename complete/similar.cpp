/*
 * Lists near misses in one pass over the source: the word is folded to its loose key once, a table
 * made from that key rules lines out by their first byte, and the lines left have their headwords
 * compared with the key. Headwords already listed are remembered, so that repeats are dropped and
 * their count can end the reading.
 */
#include "similar.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "loose_fold.hpp"

namespace define {
namespace {

// Which first bytes may begin a headword of the key, by byte.
std::array<bool, 256> MayBegin(std::span<const char32_t> key) noexcept {
  std::array<bool, 256> may{};
  for (std::size_t byte = 0; byte < may.size(); ++byte) {
    // A space or newline in front means a line without a headword, whatever the key.
    may.at(byte) = byte != ' ' && byte != '\n' && MayBeginLooseKey(static_cast<unsigned char>(byte), key);
  }
  return may;
}

}  // namespace

ReadEnd ListSimilar(std::string_view word, ByteSource& source, LineSink& out, std::size_t most) {
  const std::vector<char32_t> key = LooseKey(word);
  if (key.empty() || most == 0) {
    return ReadEnd::kNotYet;
  }
  const std::array<bool, 256> mayBegin = MayBegin(key);
  std::vector<std::string> found;
  LineReader reader(source);
  for (std::string_view lines = reader.NextLines(); !lines.empty(); lines = reader.NextLines()) {
    while (!lines.empty()) {
      // Most lines are passed over at their first byte, and only searched
      // for their end.
      if (!mayBegin.at(static_cast<unsigned char>(lines.front()))) {
        const auto* newline = static_cast<const char*>(std::memchr(lines.data(), '\n', lines.size()));
        lines.remove_prefix(newline == nullptr ? lines.size() : static_cast<std::size_t>(newline - lines.data()) + 1);
        continue;
      }
      const std::string_view headword = LineHeadword(TakeLine(lines));
      if (headword.empty() || !HasLooseKey(headword, key) ||
          std::find(found.begin(), found.end(), headword) != found.end()) {
        continue;
      }
      out.Line(headword);
      // Kept as a copy, because headword is a view whose bytes need not outlast the next
      // NextLines.
      found.emplace_back(headword);
      if (found.size() == most) {
        return ReadEnd::kNotYet;
      }
    }
  }
  return reader.end();
}

}  // namespace define
