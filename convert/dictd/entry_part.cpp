/*
 * Splits an entry's text into the parts that define its marked forms, so that a key can get its
 * own part. The constructor does the work once: Scan walks the text and records headings, their
 * marks and the paragraph breaks, then IndexNames measures each heading's part and files its names
 * by their ASCII letters. PartFor only reads those tables. Names and parts are views into the
 * caller's text, which must outlive the object and whatever PartFor returns.
 */
#include "entry_part.hpp"

#include <algorithm>
#include <unordered_set>

#include "blanks.hpp"
#include "case_fold.hpp"
#include "compare.hpp"
#include "entry_text.hpp"
#include "key_spelling.hpp"

namespace define::convert {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

bool EndsSentence(char c) noexcept {
  return c == '.' || c == '!' || c == '?' || c == ']';
}

// What may follow a sentence's end and leave it ended: closing quotes and
// parentheses.
bool KeepsEnd(char c) noexcept {
  return c == '"' || c == '\'' || c == ')';
}

bool IsWordByte(char c) noexcept {
  const auto byte = static_cast<unsigned char>(c);
  const auto lower = static_cast<unsigned char>(byte | 0x20U);
  return (byte >= '0' && byte <= '9') || (lower >= 'a' && lower <= 'z') || byte >= 0x80;
}

// What joins the marks of one heading: `{A}, or {B}`, `{A} or {B}`, `{A},
// {B}`.
bool JoinsHeading(std::string_view between) noexcept {
  between = TrimmedOf(between, [](char c) { return IsBlank(c) || c == '\n'; });
  return between == "," || between == ", or" || between == "or" || between == ";";
}

// The line that begins at `at`, without white space at either end.
std::string_view LineAt(std::string_view text, std::size_t at) noexcept {
  const std::size_t end = text.find('\n', at);
  return Trim(text.substr(at, end == kNone ? kNone : end - at));
}

}  // namespace

bool HasWordsOfItsOwn(std::string_view text, std::size_t fewest) noexcept {
  std::size_t words = 0;
  int braces = 0;
  int brackets = 0;
  bool inWord = false;
  bool counted = false;
  for (const char c : text) {
    const bool space = IsBlank(c) || c == '\n';
    if (space || c == '{' || c == '}' || c == '[' || c == ']') {
      // A closing sign with none open is ignored; a depth below zero would hide the words after it
      // from the count.
      braces += c == '{' ? 1 : (c == '}' && braces > 0 ? -1 : 0);
      brackets += c == '[' ? 1 : (c == ']' && brackets > 0 ? -1 : 0);
      inWord = false;
      continue;
    }
    if (!inWord) {
      inWord = true;
      counted = false;
    }
    // A word counts at its first letter or digit, not its first byte: `(see` counts once, at the
    // `s`, and `--` does not count.
    if (!counted && braces == 0 && brackets == 0 && IsWordByte(c)) {
      counted = true;
      if (++words >= fewest)
        return true;
    }
  }
  return fewest == 0;
}

// Names without an ASCII letter or digit all give the empty string and so share one bucket, where
// PartFor's SameKey tells them apart.
std::string AsciiLetters(std::string_view text) {
  std::string letters;
  while (!text.empty()) {
    const DecodedChar decoded = DecodeChar(text);
    text.remove_prefix(decoded.length);
    const char32_t folded = SimpleFold(decoded.code);
    const bool digit = folded >= '0' && folded <= '9';
    if (digit || (folded >= 'a' && folded <= 'z'))
      letters.push_back(static_cast<char>(folded));
    else if (folded >= 'A' && folded <= 'Z')
      letters.push_back(static_cast<char>(folded - 'A' + 'a'));
  }
  return letters;
}

EntryParts::EntryParts(std::string_view text) : text_(text) {
  Scan();
  IndexNames();
}

// One pass over the text, which keeps what a mark's place needs (see
// Place).
void EntryParts::Scan() {
  Place place;
  for (std::size_t at = 0; at < text_.size(); ++at) {
    const char c = text_[at];
    if (c == '\n') {
      NewLine(at, place);
    } else if (IsBlank(c)) {
      // Blanks change nothing, so an indented mark still begins its line and a `--` still holds
      // for the mark after it.
      continue;
    } else if (c == '-' && at + 1 < text_.size() && text_[at + 1] == '-' &&
               (at + 2 == text_.size() || IsBlank(text_[at + 2]) || text_[at + 2] == '\n')) {
      place.dashes = place.ended || place.lineStart;
      place.dashesAt = at;
      place.lineStart = false;
      ++at;
    } else if (const std::size_t close = MarkClose(at); close != kNone) {
      AddMark(at, close, place);
      at = close;
    } else {
      place.brackets += c == '[' || c == '(' ? 1 : 0;
      place.brackets -= (c == ']' || c == ')') && place.brackets > 0 ? 1 : 0;
      place.ended = EndsSentence(c) || (place.ended && KeepsEnd(c));
      place.lineStart = false;
      place.dashes = false;
    }
  }
}

// A line ends: a blank line or a numbered sense after it ends the
// paragraph, and its brackets.
void EntryParts::NewLine(std::size_t at, Place& place) {
  const std::string_view next = LineAt(text_, at + 1);
  if (next.empty() || BeginsNumberedSense(next)) {
    breaks_.push_back(at + 1);
    // Without this, a bracket left open would keep marks in later paragraphs from beginning a
    // heading.
    place.brackets = 0;
    place.ended = true;
  }
  place.lineStart = true;
  place.dashes = false;
}

std::size_t EntryParts::MarkClose(std::size_t at) const noexcept {
  if (text_[at] != '{')
    return kNone;
  const std::size_t close = text_.find_first_of("{}", at + 1);
  return close != kNone && text_[close] == '}' ? close : kNone;
}

// A mark joins the heading just before it, begins a heading of its own, or
// is a mention.
void EntryParts::AddMark(std::size_t open, std::size_t close, Place& place) {
  // A mark can join even where it could begin no heading itself: in `{A}, or {B}` no sentence has
  // ended before `{B}`, but the text between is a joiner.
  const bool joined = !headings_.empty() && headings_.back().end <= open &&
                      JoinsHeading(text_.substr(headings_.back().end, open - headings_.back().end));
  if (joined) {
    headings_.back().end = close + 1;
    ++headings_.back().markCount;
    marks_.push_back({open, close});
  } else if (place.brackets == 0 && ((place.lineStart && place.ended) || place.dashes)) {
    // Mentions are not stored, so a heading's marks lie side by side in marks_, found by firstMark
    // and markCount; firstMark is the size before the push.
    headings_.push_back({place.dashes ? place.dashesAt : open, open, close + 1, marks_.size(), 1});
    marks_.push_back({open, close});
  }
  place.lineStart = false;
  place.dashes = false;
  place.ended = false;
}

std::size_t EntryParts::PartEnd(std::size_t heading) const {
  // Breaks were recorded in ascending order, as the search needs. For a heading that ends at 40,
  // with breaks at 12 and 57 and the next heading cut at 90, the part ends at 57.
  const Heading& h = headings_[heading];
  std::size_t end = heading + 1 < headings_.size() ? headings_[heading + 1].cut : text_.size();
  const auto after = std::upper_bound(breaks_.begin(), breaks_.end(), h.end);
  if (after != breaks_.end())
    end = std::min(end, *after);
  return end;
}

// Each heading's part, where it defines; and the names of the marks of
// those headings, each with the first heading that has it.
void EntryParts::IndexNames() {
  partEnds_.assign(headings_.size(), 0);
  std::unordered_set<std::string_view> seen;
  for (std::size_t i = 0; i < headings_.size(); ++i) {
    const Heading& heading = headings_[i];
    const std::size_t end = PartEnd(i);
    // A heading that fails here leaves its names unclaimed, so a later heading with the same mark
    // can still define them.
    if (!HasWordsOfItsOwn(text_.substr(heading.end, end - heading.end), kFewestDefiningWords))
      continue;
    partEnds_[i] = end;
    for (std::size_t m = heading.firstMark; m < heading.firstMark + heading.markCount; ++m) {
      const std::string_view name = text_.substr(marks_[m].open + 1, marks_[m].close - marks_[m].open - 1);
      if (seen.insert(name).second)
        byLetters_[AsciiLetters(name)].push_back({name, i});
    }
  }
}

std::optional<std::string_view> EntryParts::PartFor(std::string_view key) const {
  const auto bucket = byLetters_.find(AsciiLetters(key));
  if (bucket == byLetters_.end())
    return std::nullopt;
  std::size_t first = headings_.size();
  // Names were filed in heading order, so the first match is the earliest heading, and the test
  // before SameKey spares later names the comparison.
  for (const Named& named : bucket->second) {
    if (named.heading < first && SameKey(named.name, key))
      first = named.heading;
  }
  if (first == headings_.size())
    return std::nullopt;
  // Taken from `begin`, not `cut`, so a run-on's `--` is left out. Headings without a definition
  // were not filed, so the end here is not their 0.
  const std::string_view part = text_.substr(headings_[first].begin, partEnds_[first] - headings_[first].begin);
  return TrimmedOf(part, [](char c) { return IsBlank(c) || c == '\n'; });
}

}  // namespace define::convert
