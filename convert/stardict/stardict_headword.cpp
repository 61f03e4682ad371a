#include "stardict_headword.hpp"

#include <algorithm>

#include "blanks.hpp"
#include "case_fold.hpp"
#include "compare.hpp"

namespace define::convert {

namespace {

bool IsDigit(char c) noexcept {
  return c >= '0' && c <= '9';
}

// The word without the homograph numbers at its end (".1", ".2.2") and
// the dots before them; a number such as 3.14 stays whole.
std::string_view WithoutNumber(std::string_view word) noexcept {
  std::size_t stem = word.size();
  std::size_t at = word.size();
  for (;;) {
    std::size_t digits = at;
    while (digits > 0 && IsDigit(word[digits - 1]))
      --digits;
    std::size_t dots = digits;
    while (dots > 0 && word[dots - 1] == '.')
      --dots;
    if (digits == at || dots == digits || dots == 0)
      break;
    at = dots;
    if (!IsDigit(word[at - 1]))
      stem = at;
  }
  return word.substr(0, stem);
}

struct Character {
  char32_t folded = 0;
  bool changed = false;  // by the folding: a capital letter
  std::size_t at = 0;
};

std::vector<Character> Characters(std::string_view text) {
  std::vector<Character> characters;
  for (std::size_t at = 0; at < text.size();) {
    const DecodedChar decoded = DecodeChar(text.substr(at));
    const char32_t folded = SimpleFold(decoded.code);
    characters.push_back({folded, folded != decoded.code, at});
    at += decoded.length;
  }
  return characters;
}

// A capital and no small letter of ASCII or Latin-1, which are all that a
// word in capitals could let slip.
bool InCapitals(const std::vector<Character>& word) noexcept {
  const auto small = [](const Character& c) {
    return !c.changed &&
           ((c.folded >= 'a' && c.folded <= 'z') || (c.folded >= 0xDF && c.folded <= 0xFF && c.folded != 0xF7));
  };
  const auto capital = [](const Character& c) { return c.changed; };
  return std::any_of(word.begin(), word.end(), capital) && std::none_of(word.begin(), word.end(), small);
}

// The first part with its ending replaced by `ending`, at the last letter
// of it that the ending begins with; empty when there is none.
std::string WithEnding(std::string_view first, const std::vector<Character>& firstLetters, std::string_view ending,
                       const std::vector<Character>& endingLetters) {
  for (std::size_t i = firstLetters.size(); i-- > 1;) {
    if (firstLetters[i].folded == endingLetters.front().folded)
      return std::string(first.substr(0, firstLetters[i].at)).append(ending);
  }
  return {};
}

}  // namespace

std::vector<std::string> WordForms(std::string_view word) {
  word = Trimmed(WithoutNumber(Trimmed(word)));
  const std::string_view whole = word;
  std::vector<std::string_view> parts;
  for (std::size_t comma = word.find(','); comma != std::string_view::npos; comma = word.find(',')) {
    parts.push_back(Trimmed(word.substr(0, comma)));
    word.remove_prefix(comma + 1);
  }
  parts.push_back(Trimmed(word));
  std::erase_if(parts, [](std::string_view part) { return part.empty(); });
  if (parts.empty())
    return {std::string(whole)};
  const std::string_view first = parts.front();
  const std::vector<Character> firstLetters = Characters(first);
  const bool capitals = InCapitals(firstLetters);
  std::vector<std::string> forms{std::string(first)};
  for (std::size_t i = 1; i < parts.size(); ++i) {
    const std::vector<Character> partLetters = Characters(parts[i]);
    const bool label =
        std::none_of(partLetters.begin(), partLetters.end(), [](const Character& c) { return c.changed; });
    if (capitals && label)
      continue;
    std::string form;
    if (capitals && partLetters.size() < firstLetters.size())
      form = WithEnding(first, firstLetters, parts[i], partLetters);
    forms.push_back(form.empty() ? std::string(parts[i]) : form);
  }
  return forms;
}

}  // namespace define::convert
