#include "key_spelling.hpp"

#include "blanks.hpp"
#include "case_fold.hpp"
#include "char_kind.hpp"
#include "compare.hpp"
#include "entry_text.hpp"

namespace define::convert {

namespace {

struct Char {
  char32_t folded = 0;
  Kind kind = Kind::kOther;
  std::size_t end = 0;  // where the next character begins
};

Char CharAt(std::string_view text, std::size_t at) noexcept {
  const DecodedChar decoded = DecodeChar(text.substr(at));
  return {SimpleFold(decoded.code), KindOf(decoded.code), at + decoded.length};
}

constexpr std::size_t kNowhere = std::string_view::npos;

// The first letter at or after `at`, or kNowhere.
std::size_t NextLetter(std::string_view text, std::size_t at) noexcept {
  while (at < text.size()) {
    const Char c = CharAt(text, at);
    if (c.kind == Kind::kLetter)
      return at;
    at = c.end;
  }
  return kNowhere;
}

// The end of the character at `at` with the combining marks after it.
std::size_t EndWithMarks(std::string_view text, std::size_t at) noexcept {
  std::size_t end = CharAt(text, at).end;
  while (end < text.size()) {
    const Char c = CharAt(text, end);
    if (c.kind != Kind::kMark)
      break;
    end = c.end;
  }
  return end;
}

bool LetterAt(std::string_view text, std::size_t at) noexcept {
  return at < text.size() && CharAt(text, at).kind == Kind::kLetter;
}

// Whether the letter at `at` begins a word: what stands before it, combining
// marks aside, is no letter.
bool BeginsWord(std::string_view text, std::size_t at) noexcept {
  std::size_t before = at;
  while (before > 0) {
    std::size_t start = before - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0U) == 0x80U)
      --start;
    const Char c = CharAt(text, start);
    if (c.end != before)
      return true;  // a stray continuation byte, which is no letter
    if (c.kind != Kind::kMark)
      return c.kind != Kind::kLetter;
    before = start;
  }
  return true;
}

// A key without letters or digits (`!`, `--`) is spelled only as itself,
// a word of its own.
std::optional<Spelling> FindLiteral(std::string_view line, std::string_view key) noexcept {
  key = Trimmed(key);
  if (key.empty())
    return std::nullopt;
  for (std::size_t at = line.find(key); at != kNowhere; at = line.find(key, at + 1)) {
    const std::size_t end = at + key.size();
    if ((at == 0 || IsSpaceOrTab(line[at - 1])) && (end == line.size() || IsSpaceOrTab(line[end])))
      return Spelling{at, end};
  }
  return std::nullopt;
}

// The span widened over the key's own punctuation before its first letter
// and after its last, where the line has the same bytes there.
Spelling Widened(std::string_view line, Spelling span, std::string_view key, std::size_t keyFirst,
                 std::size_t keyEnd) noexcept {
  const std::string_view lead = Trimmed(key.substr(0, keyFirst));
  if (!lead.empty() && line.substr(0, span.begin).ends_with(lead))
    span.begin -= lead.size();
  const std::string_view tail = Trimmed(key.substr(keyEnd));
  if (!tail.empty() && line.substr(span.end).starts_with(tail))
    span.end += tail.size();
  return span;
}

// Most lines begin with the key as it is, but for the case of ASCII
// letters, and an ASCII character that is no letter after it: that is the
// first spelling, as the full search would find it, at a fraction of its
// cost.
bool BeginsWithKey(std::string_view line, std::string_view key) noexcept {
  if (key.empty() || line.size() < key.size() || IsSpaceOrTab(key.front()) || IsSpaceOrTab(key.back()))
    return false;
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (!AsciiMatch(static_cast<unsigned char>(line[i]), static_cast<unsigned char>(key[i])))
      return false;
  }
  if (key.size() == line.size())
    return true;
  const char next = line[key.size()];
  const auto byte = static_cast<unsigned char>(next);
  return byte < 0x80 && KindOf(byte) != Kind::kLetter;
}

}  // namespace

bool SameKey(std::string_view a, std::string_view b) noexcept {
  std::size_t i = NextLetter(a, 0);
  std::size_t j = NextLetter(b, 0);
  if (i == kNowhere || j == kNowhere)
    return i == j && Trimmed(a) == Trimmed(b);
  while (i != kNowhere && j != kNowhere) {
    const Char x = CharAt(a, i);
    const Char y = CharAt(b, j);
    if (x.folded != y.folded)
      return false;
    i = NextLetter(a, x.end);
    j = NextLetter(b, y.end);
  }
  return i == j;
}

std::optional<Spelling> FindSpelling(std::string_view line, std::string_view key) {
  SpellingSearch search;
  search.SetLine(line);
  return search.Find(key);
}

void SpellingSearch::SetLine(std::string_view line) {
  line_ = line;
  letters_.clear();
  const std::string_view reach = line.substr(0, kSpellingReach);
  std::size_t previousEnd = kNowhere;
  for (std::size_t at = NextLetter(reach, 0); at != kNowhere;) {
    const std::size_t end = EndWithMarks(reach, at);
    const bool beginsWord = previousEnd != at && (previousEnd != kNowhere || BeginsWord(reach, at));
    letters_.push_back(
        {CharAt(reach, at).folded, static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(end), beginsWord});
    previousEnd = end;
    at = NextLetter(reach, end);
  }
}

std::optional<Spelling> SpellingSearch::Find(std::string_view key) {
  const std::size_t keyFirst = NextLetter(key, 0);
  if (keyFirst != kNowhere && BeginsWithKey(line_, key))
    return Spelling{0, key.size()};
  const std::string_view reach = line_.substr(0, kSpellingReach);
  if (keyFirst == kNowhere)
    return FindLiteral(reach, key);
  key_.clear();
  std::size_t keyEnd = keyFirst;
  for (std::size_t at = keyFirst; at != kNowhere && key_.size() <= letters_.size(); at = NextLetter(key, keyEnd)) {
    key_.push_back(CharAt(key, at).folded);
    keyEnd = EndWithMarks(key, at);
  }
  if (key_.size() > letters_.size())
    return std::nullopt;
  const std::size_t last = letters_.size() - key_.size();
  for (std::size_t i = 0; i <= last; ++i) {
    if (!letters_[i].beginsWord || letters_[i].folded != key_[0])
      continue;
    std::size_t matched = 1;
    while (matched < key_.size() && letters_[i + matched].folded == key_[matched])
      ++matched;
    if (matched < key_.size())
      continue;
    const std::size_t j = i + matched - 1;
    // The spelling ends at a word's end: no letter follows at once.
    if (j + 1 < letters_.size() && letters_[j + 1].begin == letters_[j].end)
      continue;
    if (letters_[j].end == reach.size() && LetterAt(line_, reach.size()))
      continue;
    return Widened(line_, Spelling{letters_[i].begin, letters_[j].end}, key, keyFirst, keyEnd);
  }
  return std::nullopt;
}

}  // namespace define::convert
