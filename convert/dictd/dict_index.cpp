/*
 * Turns index text into rows in one pass, a line at a time: a line is cut at its last two tabs,
 * and the fields after them are decoded as base-64 numbers. The first bad line ends the parse with
 * its number in the message, and the rows before it stay in the caller's vector.
 */
#include "dict_index.hpp"

#include <algorithm>
#include <limits>
#include <string>

namespace define::convert {

namespace {

int DigitValue(char digit) noexcept {
  if (digit >= 'A' && digit <= 'Z')
    return digit - 'A';
  if (digit >= 'a' && digit <= 'z')
    return digit - 'a' + 26;
  if (digit >= '0' && digit <= '9')
    return digit - '0' + 52;
  if (digit == '+')
    return 62;
  if (digit == '/')
    return 63;
  return -1;
}

Failure LineFailure(std::size_t lineNumber, std::string_view what) {
  return Failure{"line " + std::to_string(lineNumber) + ": " + std::string(what)};
}

}  // namespace

std::optional<std::uint64_t> DecodeIndexNumber(std::string_view digits) noexcept {
  if (digits.empty())
    return std::nullopt;
  std::uint64_t value = 0;
  constexpr std::uint64_t kLargestBeforeShift = std::numeric_limits<std::uint64_t>::max() >> 6U;
  for (const char digit : digits) {
    const int part = DigitValue(digit);
    // Above 2^58 - 1, a shift by six bits would push set bits out at the top. For `BA`, value goes
    // from 1 to 64.
    if (part < 0 || value > kLargestBeforeShift)
      return std::nullopt;
    value = (value << 6U) | static_cast<std::uint64_t>(part);
  }
  return value;
}

MaybeFailure ParseIndex(std::string_view text, std::vector<IndexRow>& rows) {
  rows.reserve(rows.size() + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    // The last line may lack its newline, and any line may end in CR LF.
    const std::size_t newline = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, newline);
    text.remove_prefix(std::min(newline + 1, text.size()));
    if (line.ends_with('\r'))
      line.remove_suffix(1);
    // The numbers are the last two fields; a tab before them belongs to
    // the key.
    const std::size_t second = line.rfind('\t');
    // A tab at 0 has nothing before it, and second - 1 would wrap round to npos and search the
    // whole line.
    const std::size_t first =
        second == std::string_view::npos || second == 0 ? std::string_view::npos : line.rfind('\t', second - 1);
    if (first == std::string_view::npos) {
      return LineFailure(lineNumber, "not a dictd index line (KEY, TAB, OFFSET, TAB, LENGTH)");
    }
    // In `a TAB b TAB BA TAB Q`, first is 3 and second is 6: the key keeps its tab, offset is 64
    // and length 16.
    const auto offset = DecodeIndexNumber(line.substr(first + 1, second - first - 1));
    const auto length = DecodeIndexNumber(line.substr(second + 1));
    if (!offset || !length)
      return LineFailure(lineNumber, "the offset or length is not a base-64 number");
    rows.push_back(IndexRow{line.substr(0, first), *offset, *length, lineNumber});
  }
  // A blank line has failed above, so only empty text adds no row.
  if (rows.empty())
    return Failure{"the index is empty"};
  return std::nullopt;
}

}  // namespace define::convert
