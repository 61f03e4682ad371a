#include "headword_forms.hpp"

#include <array>

#include "blanks.hpp"
#include "char_kind.hpp"
#include "compare.hpp"

namespace define::convert {

namespace {

constexpr std::string_view kOpening = "([{<";
constexpr std::string_view kClosing = ")]}>";
constexpr std::size_t kNone = std::string_view::npos;

// The deepest nesting looked at; a deeper group counts as cut.
constexpr std::size_t kMostDepth = 16;

bool HasLetter(std::string_view text) noexcept {
  while (!text.empty()) {
    const DecodedChar decoded = DecodeChar(text);
    if (KindOf(decoded.code) == Kind::kLetter)
      return true;
    text.remove_prefix(decoded.length);
  }
  return false;
}

// Where [begin, end) of `text` must be cut for its brackets to be whole:
// before an opening bracket after a blank (but at `begin`) or a closing
// one that is not its opening's, or, when groups are open there, before
// the first of them that is open; kNone when nothing is cut. `open` and
// `depth` tell the groups left open at the end, when nothing is cut
// before it.
struct Cut {
  std::size_t at = kNone;
  bool atEnd = false;
  std::array<char, kMostDepth> open{};
  std::size_t depth = 0;
};

Cut FirstCut(std::string_view text, std::size_t begin, std::size_t end) noexcept {
  Cut cut;
  std::array<std::size_t, kMostDepth> where{};
  for (std::size_t i = begin; i < end; ++i) {
    const char c = text[i];
    const std::size_t kind = kOpening.find(c);
    const bool opens = kind != kNone;
    const bool closes = !opens && kClosing.find(c) != kNone;
    if (opens && ((i > begin && IsBlank(text[i - 1])) || cut.depth == kMostDepth)) {
      cut.at = cut.depth > 0 ? where[0] : i;
      return cut;
    }
    if (closes && (cut.depth == 0 || cut.open[cut.depth - 1] != c)) {
      if (c == '>')
        continue;  // an arrow (`->`) or a sign (`c|n>k`), not a closing
      cut.at = cut.depth > 0 ? where[0] : i;
      return cut;
    }
    if (opens) {
      where[cut.depth] = i;
      cut.open[cut.depth++] = kClosing[kind];
    } else if (closes) {
      --cut.depth;
    }
  }
  if (cut.depth > 0) {
    cut.at = where[0];
    cut.atEnd = true;
  }
  return cut;
}

// Whether a bracket right before the spelling opens a group that closes
// inside it with the word going on after it (`(E)-2-butene`, not `(a) b`).
bool OpensTheWord(std::string_view line, Spelling spelling) noexcept {
  if (spelling.begin == 0)
    return false;
  const std::size_t kind = kOpening.find(line[spelling.begin - 1]);
  if (kind == kNone)
    return false;
  const std::size_t close = line.find(kClosing[kind], spelling.begin);
  if (close == kNone || close >= spelling.end)
    return false;
  const std::string_view after = line.substr(close + 1, spelling.end - close - 1);
  return HasLetter(after.substr(0, after.find_first_of(" \t")));
}

}  // namespace

std::optional<Spelling> BracketsWhole(std::string_view line, Spelling spelling) noexcept {
  if (OpensTheWord(line, spelling))
    --spelling.begin;
  const Cut cut = FirstCut(line, spelling.begin, spelling.end);
  if (cut.at == kNone)
    return spelling;
  if (cut.atEnd && cut.at > spelling.begin && !IsBlank(line[cut.at - 1])) {
    // A group opened inside a word ends where its closings follow, with
    // no blank or letter before them (`bûn(intr.)`).
    std::size_t end = spelling.end;
    std::size_t depth = cut.depth;
    while (depth > 0 && end < line.size() && !IsBlank(line[end]) && kOpening.find(line[end]) == kNone) {
      const DecodedChar decoded = DecodeChar(line.substr(end));
      if (KindOf(decoded.code) == Kind::kLetter)
        break;
      if (line[end] == cut.open[depth - 1])
        --depth;
      else if (line[end] != '>' && kClosing.find(line[end]) != kNone)
        break;  // another group's closing, which would cut the headword
      end += decoded.length;
    }
    if (depth == 0)
      return Spelling{spelling.begin, end};
  }
  std::size_t end = cut.at;
  while (end > spelling.begin &&
         (IsBlank(line[end - 1]) || line[end - 1] == ',' || line[end - 1] == ';' || line[end - 1] == ':'))
    --end;
  if (!HasLetter(line.substr(spelling.begin, end - spelling.begin)))
    return std::nullopt;
  return Spelling{spelling.begin, end};
}

bool HasLetterOrDigit(std::string_view text) noexcept {
  return HasLetter(text);
}

namespace {

// Whether `form` spells the first words of `key`, a whole word or more:
// the letters of the form, as many of the key's, end at a blank of the
// key or at its end.
bool SpellsLeadingWords(std::string_view form, std::string_view key) noexcept {
  std::size_t letters = 0;
  for (std::string_view rest = form; !rest.empty();) {
    const DecodedChar decoded = DecodeChar(rest);
    letters += KindOf(decoded.code) == Kind::kLetter ? 1U : 0U;
    rest.remove_prefix(decoded.length);
  }
  std::size_t at = 0;
  while (at < key.size() && letters > 0) {
    const DecodedChar decoded = DecodeChar(key.substr(at));
    letters -= KindOf(decoded.code) == Kind::kLetter ? 1U : 0U;
    at += decoded.length;
  }
  while (at < key.size() && !IsBlank(key[at])) {
    const DecodedChar decoded = DecodeChar(key.substr(at));
    if (KindOf(decoded.code) == Kind::kLetter)
      return false;
    at += decoded.length;
  }
  return letters == 0 && SameKey(form, key.substr(0, at));
}

}  // namespace

std::optional<Spelling> FindWrittenForm(SpellingSearch& search, std::string_view key) {
  const auto spelling = search.Find(key);
  if (!spelling)
    return std::nullopt;
  const auto whole = BracketsWhole(search.line(), *spelling);
  if (!whole || whole->end >= spelling->end)
    return whole;
  // Cut short, the form must still be the key's first words.
  const std::string_view form = search.line().substr(whole->begin, whole->end - whole->begin);
  return SpellsLeadingWords(form, key) ? whole : std::nullopt;
}

std::optional<Spelling> FindWrittenForm(std::string_view line, std::string_view key) {
  SpellingSearch search;
  search.SetLine(line);
  return FindWrittenForm(search, key);
}

namespace {

// The marks and the characters outside ASCII that are no letters.
std::size_t SignsIn(std::string_view text) noexcept {
  std::size_t signs = 0;
  while (!text.empty()) {
    const DecodedChar decoded = DecodeChar(text);
    if (decoded.code >= 0x80 && KindOf(decoded.code) != Kind::kLetter)
      ++signs;
    text.remove_prefix(decoded.length);
  }
  return signs;
}

}  // namespace

bool HasSignsTheKeyLacks(std::string_view written, std::string_view key) noexcept {
  return SignsIn(written) > SignsIn(key);
}

bool CutsBracket(std::string_view headword) noexcept {
  return HasLetter(headword) && FirstCut(headword, 0, headword.size()).at != kNone;
}

namespace {

bool LetterOrMarkAt(std::string_view text, std::size_t at) noexcept {
  return KindOf(DecodeChar(text.substr(at)).code) != Kind::kOther;
}

// Whether `form` is one word: no blank, and a letter (or its mark) at
// either end, so that `Ma"ny\` and `(x)` are none.
bool IsOneWord(std::string_view form) noexcept {
  if (form.empty() || form.find_first_of(" \t") != kNone || !LetterOrMarkAt(form, 0))
    return false;
  std::size_t last = form.size() - 1;
  while (last > 0 && (static_cast<unsigned char>(form[last]) & 0xC0U) == 0x80U)
    --last;
  return LetterOrMarkAt(form, last);
}

}  // namespace

std::vector<std::string_view> CommaForms(std::string_view written) {
  std::vector<std::string_view> forms;
  std::string_view rest = written;
  for (;;) {
    const std::size_t comma = rest.find(", ");
    const std::string_view form = Trimmed(rest.substr(0, comma));
    if (!IsOneWord(form))
      return {written};
    forms.push_back(form);
    if (comma == kNone)
      break;
    rest.remove_prefix(comma + 2);
  }
  return forms;
}

}  // namespace define::convert
