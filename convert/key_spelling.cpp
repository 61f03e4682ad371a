#include "key_spelling.hpp"

#include "blanks.hpp"
#include "case_fold.hpp"
#include "compare.hpp"
#include "entry_text.hpp"

namespace define::convert {

namespace {

enum class Kind : unsigned char { kLetter, kMark, kOther };

bool InRange(char32_t c, char32_t low, char32_t high) noexcept {
  return c >= low && c <= high;
}

bool IsCombiningMark(char32_t c) noexcept {
  return InRange(c, 0x0300, 0x036F) || InRange(c, 0x1AB0, 0x1AFF) || InRange(c, 0x1DC0, 0x1DFF) ||
         InRange(c, 0x20D0, 0x20FF) || InRange(c, 0xFE20, 0xFE2F);
}

// Latin-1's letters and digits among its signs: ª ² ³ µ ¹ º ¼ ½ ¾. A
// line that has one where the key has none (`D²-statistic` for the key
// `dstatistic`) does not spell the key.
bool IsLatin1LetterOrDigit(char32_t c) noexcept {
  return c == 0xAA || c == 0xB2 || c == 0xB3 || c == 0xB5 || c == 0xB9 || c == 0xBA || InRange(c, 0xBC, 0xBE);
}

// Punctuation and symbols outside ASCII that stand between words as
// ASCII's do: Latin-1's, the general punctuation, the arrows and shapes,
// the CJK and full-width punctuation, and the replacement character.
// Every other character counts as a letter: the keys of an index are made
// of them.
bool IsOtherPunctuation(char32_t c) noexcept {
  if (InRange(c, 0x80, 0xBF))
    return !IsLatin1LetterOrDigit(c);
  return c == 0xD7 || c == 0xF7 || InRange(c, 0x2000, 0x206F) || InRange(c, 0x2190, 0x23FF) ||
         InRange(c, 0x25A0, 0x27BF) || InRange(c, 0x2E00, 0x2E7F) || InRange(c, 0x3000, 0x3004) ||
         InRange(c, 0x3008, 0x3020) || InRange(c, 0xFE30, 0xFE6F) || InRange(c, 0xFF01, 0xFF0F) ||
         InRange(c, 0xFF1A, 0xFF20) || InRange(c, 0xFF3B, 0xFF40) || InRange(c, 0xFF5B, 0xFF65) || c == 0xFFFD;
}

Kind KindOf(char32_t c) noexcept {
  if (c < 0x80) {
    const char32_t lower = c | 0x20U;
    const bool letter = (c >= '0' && c <= '9') || (lower >= 'a' && lower <= 'z');
    return letter ? Kind::kLetter : Kind::kOther;
  }
  if (IsCombiningMark(c))
    return Kind::kMark;
  return IsOtherPunctuation(c) ? Kind::kOther : Kind::kLetter;
}

struct Char {
  char32_t folded = 0;
  Kind kind = Kind::kOther;
  std::size_t end = 0;  // where the next character begins
};

Char CharAt(std::string_view text, std::size_t at) noexcept {
  const DecodedChar decoded = DecodeChar(text.substr(at));
  return {SimpleFold(decoded.code), KindOf(decoded.code), at + decoded.length};
}

constexpr std::size_t kNone = std::string_view::npos;

// The first letter at or after `at`, or kNone.
std::size_t NextLetter(std::string_view text, std::size_t at) noexcept {
  while (at < text.size()) {
    const Char c = CharAt(text, at);
    if (c.kind == Kind::kLetter)
      return at;
    at = c.end;
  }
  return kNone;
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

// The end of the letters of `key` matched in `line` from the letter at
// `at` on, or kNone.
std::size_t MatchFrom(std::string_view line, std::size_t at, std::string_view key, std::size_t keyAt) noexcept {
  for (;;) {
    const Char want = CharAt(key, keyAt);
    const Char have = CharAt(line, at);
    if (want.folded != have.folded)
      return kNone;
    const std::size_t end = EndWithMarks(line, at);
    keyAt = NextLetter(key, want.end);
    if (keyAt == kNone)
      return end;
    at = NextLetter(line, end);
    if (at == kNone)
      return kNone;
  }
}

// A key without letters or digits (`!`, `--`) is spelled only as itself,
// a word of its own.
std::optional<Spelling> FindLiteral(std::string_view line, std::string_view key) noexcept {
  key = Trimmed(key);
  if (key.empty())
    return std::nullopt;
  for (std::size_t at = line.find(key); at != kNone; at = line.find(key, at + 1)) {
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

// The end of the key's last letter, with its marks.
std::size_t LastLetterEnd(std::string_view key, std::size_t first) noexcept {
  std::size_t end = first;
  for (std::size_t at = first; at != kNone; at = NextLetter(key, end))
    end = EndWithMarks(key, at);
  return end;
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
  if (i == kNone || j == kNone)
    return i == j && Trimmed(a) == Trimmed(b);
  while (i != kNone && j != kNone) {
    const Char x = CharAt(a, i);
    const Char y = CharAt(b, j);
    if (x.folded != y.folded)
      return false;
    i = NextLetter(a, x.end);
    j = NextLetter(b, y.end);
  }
  return i == j;
}

std::optional<Spelling> FindSpelling(std::string_view line, std::string_view key) noexcept {
  const std::size_t keyFirst = NextLetter(key, 0);
  if (keyFirst != kNone && BeginsWithKey(line, key))
    return Spelling{0, key.size()};
  if (keyFirst == kNone)
    return FindLiteral(line, key);
  const std::size_t keyEnd = LastLetterEnd(key, keyFirst);
  for (std::size_t at = NextLetter(line, 0); at != kNone; at = NextLetter(line, CharAt(line, at).end)) {
    if (!BeginsWord(line, at))
      continue;
    const std::size_t end = MatchFrom(line, at, key, keyFirst);
    if (end != kNone && !LetterAt(line, end))
      return Widened(line, Spelling{at, end}, key, keyFirst, keyEnd);
  }
  return std::nullopt;
}

}  // namespace define::convert
