#include "wordnet.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "compare.hpp"
#include "utf8_repair.hpp"

namespace define::convert {

namespace {

// White space as the old converter's JavaScript trimmed it, on Latin-1
// text: ASCII's and the no-break space.
bool IsSpace(char c) noexcept {
  return (c >= '\t' && c <= '\r') || c == ' ' || c == '\xA0';
}

std::string_view TrimStart(std::string_view text) noexcept {
  while (!text.empty() && IsSpace(text.front()))
    text.remove_prefix(1);
  return text;
}

std::string_view TrimEnd(std::string_view text) noexcept {
  while (!text.empty() && IsSpace(text.back()))
    text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) noexcept {
  return c >= '0' && c <= '9';
}

// A licence line without its leading white space, line number and one
// space after it; as it was when it has no number.
std::string_view LicenceText(std::string_view line) noexcept {
  std::string_view rest = TrimStart(line);
  if (rest.size() == line.size() || rest.empty() || !IsDigit(rest.front()))
    return line;
  while (!rest.empty() && IsDigit(rest.front()))
    rest.remove_prefix(1);
  if (rest.starts_with(' '))
    rest.remove_prefix(1);
  return rest;
}

int HexDigit(char c) noexcept {
  if (IsDigit(c))
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// The word count: leading hexadecimal digits, as parseInt(text, 16) reads
// them; 0 for none or a negative number.
std::size_t WordCount(std::string_view text) noexcept {
  text = TrimStart(text);
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+'))
    text.remove_prefix(1);
  if (text.starts_with("0x") || text.starts_with("0X"))
    text.remove_prefix(2);
  std::size_t count = 0;
  constexpr std::size_t kMostWords = 1U << 20U;
  for (const char c : text) {
    const int digit = HexDigit(c);
    if (digit < 0)
      break;
    count = std::min(count * 16 + static_cast<std::size_t>(digit), kMostWords);
  }
  return negative ? 0 : count;
}

std::string_view WithoutMarker(std::string_view word) noexcept {
  for (const std::string_view marker : {"(a)", "(p)", "(ip)"}) {
    if (word.ends_with(marker))
      return word.substr(0, word.size() - marker.size());
  }
  return word;
}

std::vector<std::string_view> Split(std::string_view text, char at) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t end = text.find(at);
    parts.push_back(text.substr(0, end));
    if (end == std::string_view::npos)
      return parts;
    text.remove_prefix(end + 1);
  }
}

std::string Synonyms(const std::vector<std::string_view>& words, std::string_view word) {
  std::string synonyms;
  for (const std::string_view other : words) {
    if (other == word)
      continue;
    synonyms.append(synonyms.empty() ? "; synonyms: " : ", ");
    synonyms.append(other);
  }
  return synonyms;
}

// A count of the index: decimal digits, at most a few thousand.
std::optional<std::size_t> Count(std::string_view digits) noexcept {
  constexpr std::size_t kMost = 1U << 20U;
  std::size_t count = 0;
  for (const char c : digits) {
    if (!IsDigit(c) || count > kMost)
      return std::nullopt;
    count = count * 10 + static_cast<std::size_t>(c - '0');
  }
  return digits.empty() ? std::nullopt : std::optional<std::size_t>(count);
}

std::string Lowered(std::string_view word) {
  std::string lowered(word);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

// Where a sense of `word` ranks among the word's senses of this part of
// speech; past every rank when the index does not list it.
std::uint64_t RankOf(const SenseRanks& ranks, std::string_view word, std::string_view offset) {
  constexpr std::uint64_t kUnranked = (std::uint64_t{1} << 20U) - 1;
  const auto found = ranks.find(Lowered(word));
  if (found == ranks.end())
    return kUnranked;
  std::uint64_t rank = 0;
  for (const std::string_view listed : Split(found->second, ' ')) {
    if (listed == offset)
      return std::min(rank, kUnranked);
    ++rank;
  }
  return kUnranked;
}

// A line's order among the lines of its headword: part of speech, then
// rank, then the line's place in the data, with room for the pieces of a
// line too long for one.
std::uint64_t Order(unsigned part, std::uint64_t rank, std::uint64_t serial) {
  return (std::uint64_t{part & 0xFU} << 52U) | (rank << 32U) | ((serial & 0xFFFFFFU) << 8U);
}

MaybeFailure AddSynset(std::string_view line, const SenseRanks& ranks, unsigned part, std::string_view label,
                       LineStore& store, GrowthBudget& budget) {
  const std::size_t bar = line.find(" | ");
  if (bar == std::string_view::npos)
    return Failure{"no gloss in: " + std::string(line.substr(0, 60))};
  const std::vector<std::string_view> fields = Split(line.substr(0, bar), ' ');
  const std::size_t count = fields.size() > 3 ? WordCount(fields[3]) : 0;
  std::vector<std::string_view> words;
  for (std::size_t i = 0; i < count; ++i) {
    if (4 + 2 * i >= fields.size())
      return Failure{"fewer words than counted in: " + std::string(line.substr(0, 60))};
    words.push_back(WithoutMarker(fields[4 + 2 * i]));
  }
  const std::string_view gloss = TrimEnd(TrimStart(line.substr(bar + 3)));
  std::string text;
  for (auto word = words.begin(); word != words.end(); ++word) {
    // Words that differ only in case (`D`, `d`) are one headword to the
    // lookup: the first as WordNet lists it has the line.
    if (std::any_of(words.begin(), word, [&](std::string_view earlier) { return CompareStrings(earlier, *word); }))
      continue;
    text.clear();
    text.push_back('(');
    text.append(label);
    text.push_back(')');
    text.push_back(' ');
    text.append(gloss);
    text.append(Synonyms(words, *word));
    if (!budget.Take(word->size() + store.label().size() + 4 + text.size(), *word, 0))
      return budget.Refusal();
    store.Add(*word, text, Order(part, RankOf(ranks, *word, fields[0]), store.size()));
  }
  return std::nullopt;
}

}  // namespace

std::string WordNetLicence(std::string_view data) {
  std::string licence;
  for (const std::string_view line : Split(data, '\n')) {
    if (!line.starts_with("  "))
      break;
    licence.append(TrimEnd(LicenceText(line))).push_back('\n');
  }
  return std::string(TrimEnd(TrimStart(licence))) + "\n";
}

MaybeFailure ParseSenseRanks(std::string_view index, SenseRanks& ranks) {
  std::size_t lineNumber = 0;
  for (const std::string_view line : Split(index, '\n')) {
    ++lineNumber;
    if (line.empty() || line.starts_with("  "))
      continue;
    const std::string_view trimmed = TrimEnd(line);
    const std::vector<std::string_view> fields = Split(trimmed, ' ');
    // lemma, part of speech, synset count, pointer count, the pointers,
    // sense count, tagged sense count, then the synsets' offsets.
    const auto count = fields.size() > 3 ? Count(fields[2]) : std::nullopt;
    const auto pointers = fields.size() > 3 ? Count(fields[3]) : std::nullopt;
    if (!count || !pointers || *count == 0 || fields.size() != 6 + *pointers + *count)
      return Failure{"line " + std::to_string(lineNumber) +
                     ": not a WordNet index line: " + std::string(line.substr(0, 60))};
    const std::string_view first = fields[fields.size() - *count];
    // The last field ends the trimmed line.
    const std::string_view offsets = trimmed.substr(static_cast<std::size_t>(first.data() - trimmed.data()));
    ranks.emplace(fields[0], offsets);
  }
  return std::nullopt;
}

MaybeFailure AddWordNetLines(std::string_view data, const SenseRanks& ranks, unsigned part, std::string_view label,
                             LineStore& store) {
  GrowthBudget budget;
  return AddWordNetLines(data, ranks, part, label, store, budget);
}

MaybeFailure AddWordNetLines(std::string_view data, const SenseRanks& ranks, unsigned part, std::string_view label,
                             LineStore& store, GrowthBudget& budget) {
  budget.AddText(data.size());
  std::string repaired;
  AppendRepairedUtf8(data, repaired);
  std::size_t lineNumber = 0;
  for (const std::string_view line : Split(repaired, '\n')) {
    ++lineNumber;
    if (line.empty() || line.starts_with("  "))
      continue;
    if (auto failure = AddSynset(line, ranks, part, label, store, budget)) {
      return Failure{"line " + std::to_string(lineNumber) + ": " + failure->what};
    }
  }
  return std::nullopt;
}

}  // namespace define::convert
