/*
 * Turns the text of an .ifo file into a StarDictInfo, or into the first failure met. ParseIfo
 * takes lines off the front of the text one at a time, splits each at its first '=' and hands key
 * and value to ReadField, which checks the value and stores it. Required keys are looked for only
 * after the last line, so the keys may come in any order. After a failure the info is only partly
 * filled.
 */
#include "stardict_ifo.hpp"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace define::convert {

namespace {

constexpr std::string_view kMagic = "StarDict's dict ifo file";

// Cuts the first line off `text`, without its "\n" or "\r\n". A last line without a newline is
// given whole and leaves `text` empty, which is what ends the loop in ParseIfo.
std::string_view NextLine(std::string_view& text) noexcept {
  const std::size_t newline = text.find('\n');
  std::string_view line = text.substr(0, newline);
  text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
  if (line.ends_with('\r'))
    line.remove_suffix(1);
  return line;
}

std::optional<std::uint64_t> Decimal(std::string_view digits) noexcept {
  if (digits.empty())
    return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9')
      return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying, since unsigned arithmetic would wrap silently: with
    // 1844674407370955161 read so far, a next digit of 5 gives the largest 64-bit value and
    // passes, while 6 is refused.
    if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
      return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

MaybeFailure ReadCount(std::string_view key, std::string_view value, std::uint64_t& count) {
  const auto number = Decimal(value);
  if (!number)
    return Failure{std::string(key) + " is not a number: " + std::string(value)};
  count = *number;
  return std::nullopt;
}

bool IsLetter(char c) noexcept {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

MaybeFailure ReadField(std::string_view key, std::string_view value, StarDictInfo& info) {
  if (key == "version") {
    if (value != "2.4.2" && value != "3.0.0")
      return Failure{"version " + std::string(value) + " is not one this reads (2.4.2, 3.0.0)"};
    info.version = value;
  } else if (key == "wordcount") {
    return ReadCount(key, value, info.wordCount);
  } else if (key == "idxfilesize") {
    return ReadCount(key, value, info.indexFileSize);
  } else if (key == "synwordcount") {
    // Read into a local, as ReadCount needs a plain number while synonymCount stays unset when the
    // file gives none.
    std::uint64_t count = 0;
    if (auto failure = ReadCount(key, value, count))
      return failure;
    info.synonymCount = count;
  } else if (key == "idxoffsetbits") {
    if (value != "32" && value != "64")
      return Failure{"idxoffsetbits is " + std::string(value) + ", not 32 or 64"};
    info.offsetBits = value == "64" ? 64 : 32;
  } else if (key == "sametypesequence") {
    if (value.empty() || !std::all_of(value.begin(), value.end(), IsLetter))
      return Failure{"sametypesequence is not a sequence of type letters: " + std::string(value)};
    info.sameTypeSequence = value;
  } else if (key == "bookname") {
    info.bookName = value;
  } else if (key == "description") {
    info.description = value;
  } else if (key == "author") {
    info.author = value;
  } else if (key == "website") {
    info.website = value;
  } else if (key == "date") {
    info.date = value;
  }
  return std::nullopt;
}

}  // namespace

MaybeFailure ParseIfo(std::string_view text, StarDictInfo& info) {
  info = StarDictInfo{};
  if (text.starts_with("\xEF\xBB\xBF"))
    text.remove_prefix(3);
  if (NextLine(text) != kMagic)
    return Failure{"not a StarDict .ifo file (its first line is not \"" + std::string(kMagic) + "\")"};
  bool hasWordCount = false;
  bool hasIndexSize = false;
  // The line of each key: one given twice would leave the reader to guess
  // which is meant (sametypesequence=g, then =W, makes every entry a
  // resource).
  std::unordered_map<std::string_view, std::size_t> keys;
  for (std::size_t number = 2; !text.empty(); ++number) {
    const std::string_view line = NextLine(text);
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
      continue;
    const std::string_view key = line.substr(0, equals);
    // Keys that ReadField ignores are recorded too, so they also fail when given twice. The map
    // holds views into the caller's text, not copies.
    if (const auto [first, added] = keys.emplace(key, number); !added) {
      return Failure{std::string(key) + " is given twice, on lines " + std::to_string(first->second) + " and " +
                     std::to_string(number)};
    }
    // Flags are needed because a count of 0 is accepted and would look the same as one never
    // given.
    hasWordCount = hasWordCount || key == "wordcount";
    hasIndexSize = hasIndexSize || key == "idxfilesize";
    if (auto failure = ReadField(key, line.substr(equals + 1), info))
      return failure;
  }
  if (info.version.empty())
    return Failure{"no version line"};
  if (!hasWordCount)
    return Failure{"no wordcount line"};
  if (!hasIndexSize)
    return Failure{"no idxfilesize line"};
  return std::nullopt;
}

}  // namespace define::convert
