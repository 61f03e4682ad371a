// GCIDE's escapes against the Unicode names of the characters they stand
// for, as Debian's unicode-data lists them. Where an escape's name follows
// a pattern (an accent sign by its letter, a Greek letter spelled out) the
// expected names are built from the escape's name; the rest are listed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "compare.hpp"
#include "gcide_escapes.hpp"
#include "read_file.hpp"

namespace define::convert {
namespace {

constexpr const char* kUnicodeData = "/usr/share/unicode/UnicodeData.txt";

using Names = std::vector<std::string>;

struct UnicodeNames {
  std::map<char32_t, std::string> byCode;
  std::set<std::string, std::less<>> all;
};

// Each line of UnicodeData.txt is `code;name;...`. Ranges and controls
// have a name in angle brackets, which no escape is checked against.
UnicodeNames ParseUnicodeData(std::string_view data) {
  UnicodeNames names;
  while (!data.empty()) {
    const std::size_t end = std::min(data.find('\n'), data.size());
    const std::string_view line = data.substr(0, end);
    data.remove_prefix(std::min(end + 1, data.size()));
    const std::size_t first = line.find(';');
    const std::size_t second = line.find(';', first + 1);
    if (first == std::string_view::npos || second == std::string_view::npos)
      continue;
    std::uint32_t code = 0;
    if (std::from_chars(line.data(), line.data() + first, code, 16).ec != std::errc{})
      continue;
    const std::string name(line.substr(first + 1, second - first - 1));
    if (name.starts_with('<'))
      continue;
    names.byCode.emplace(static_cast<char32_t>(code), name);
    names.all.insert(name);
  }
  return names;
}

Names NamesOf(std::string_view text, const UnicodeNames& unicode) {
  Names names;
  while (!text.empty()) {
    const DecodedChar decoded = DecodeChar(text);
    text.remove_prefix(decoded.length);
    const auto found = unicode.byCode.find(decoded.code);
    if (found != unicode.byCode.end()) {
      names.push_back(found->second);
      continue;
    }
    char digits[8] = {};
    std::to_chars(std::begin(digits), std::end(digits), static_cast<std::uint32_t>(decoded.code), 16);
    names.push_back("unnamed U+" + std::string(digits));
  }
  return names;
}

std::string Joined(const Names& names) {
  std::string joined = "{";
  for (const std::string& name : names)
    joined += (joined.size() > 1 ? ", " : "") + name;
  return joined + "}";
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool AllLetters(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), IsAsciiLetter);
}

bool IsLower(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

bool IsUpper(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// "SMALL" or "CAPITAL" for a word written all small, all capital, or with
// a capital first letter only; nothing for any other mix.
std::optional<std::string> CaseOf(std::string_view word) {
  if (IsLower(word))
    return "SMALL";
  if (IsUpper(word.substr(0, 1)) && (IsLower(word.substr(1)) || IsUpper(word.substr(1))))
    return "CAPITAL";
  return std::nullopt;
}

// A mark as Unicode names it on a precomposed letter (`... WITH ACUTE`)
// and as a combining character.
struct Mark {
  std::string_view with;
  std::string_view combining;
};

// The letter with the mark: the precomposed character where Unicode has
// one, else the letter followed by the combining mark.
Names MarkedLetter(char letter, const Mark& mark, const UnicodeNames& unicode) {
  const std::string base = "LATIN " + *CaseOf(std::string(1, letter)) + " LETTER " + Upper(std::string(1, letter));
  const std::string precomposed = base + " WITH " + std::string(mark.with);
  if (unicode.all.contains(precomposed))
    return {precomposed};
  return {base, std::string(mark.combining)};
}

// `"a`, `'E`, `a^`: a sign before or after one letter.
std::optional<Names> SignedLetter(std::string_view name, const UnicodeNames& unicode) {
  const struct {
    char sign;
    bool after;
    Mark mark;
  } signs[] = {
      {'"', false, {"DIAERESIS", "COMBINING DIAERESIS"}},
      {'\'', false, {"ACUTE", "COMBINING ACUTE ACCENT"}},
      {'`', false, {"GRAVE", "COMBINING GRAVE ACCENT"}},
      {'^', false, {"CIRCUMFLEX", "COMBINING CIRCUMFLEX ACCENT"}},
      {'~', false, {"TILDE", "COMBINING TILDE"}},
      {'=', false, {"MACRON", "COMBINING MACRON"}},
      {'*', false, {"RING ABOVE", "COMBINING RING ABOVE"}},
      {',', false, {"CEDILLA", "COMBINING CEDILLA"}},
      // Unicode composes a line below with consonants only; vowels take the
      // combining macron below.
      {'-', false, {"LINE BELOW", "COMBINING MACRON BELOW"}},
      {'^', true, {"BREVE", "COMBINING BREVE"}},
  };
  if (name.size() != 2)
    return std::nullopt;
  for (const auto& s : signs) {
    const char sign = s.after ? name[1] : name[0];
    const char letter = s.after ? name[0] : name[1];
    if (sign == s.sign && IsAsciiLetter(letter))
      return MarkedLetter(letter, s.mark, unicode);
  }
  return std::nullopt;
}

// `cacute`, `imac`, `udd`: one letter followed by a word for its mark.
std::optional<Names> LetterWithMarkWord(std::string_view name, const UnicodeNames& unicode) {
  const struct {
    std::string_view word;
    Mark mark;
  } words[] = {
      {"acute", {"ACUTE", "COMBINING ACUTE ACCENT"}},         {"caron", {"CARON", "COMBINING CARON"}},
      {"cir", {"CIRCUMFLEX", "COMBINING CIRCUMFLEX ACCENT"}}, {"dd", {"DIAERESIS BELOW", "COMBINING DIAERESIS BELOW"}},
      {"dot", {"DOT ABOVE", "COMBINING DOT ABOVE"}},          {"mac", {"MACRON", "COMBINING MACRON"}},
      {"sdo", {"DOT BELOW", "COMBINING DOT BELOW"}},  // `tsdo`, cut short
      {"sdot", {"DOT BELOW", "COMBINING DOT BELOW"}},         {"til", {"TILDE", "COMBINING TILDE"}},
      {"um", {"DIAERESIS", "COMBINING DIAERESIS"}},
  };
  if (name.size() < 2 || !IsAsciiLetter(name[0]))
    return std::nullopt;
  for (const auto& w : words) {
    if (name.substr(1) == w.word)
      return MarkedLetter(name[0], w.mark, unicode);
  }
  return std::nullopt;
}

// `alpha`, `Sigma`, `RHO`: a Greek letter's name, its case the letter's.
std::optional<Names> GreekLetter(std::string_view name, const UnicodeNames& unicode) {
  const std::optional<std::string> letterCase = CaseOf(name);
  if (!AllLetters(name) || !letterCase)
    return std::nullopt;
  const std::string expected = "GREEK " + *letterCase + " LETTER " + Upper(name);
  if (!unicode.all.contains(expected))
    return std::nullopt;
  return Names{expected};
}

// `ae`, `eth`, `thorn`, `filig`: a Latin letter or ligature by its name.
// Unicode calls œ a ligature, so a name that is no letter may be one.
std::optional<Names> LatinLetter(std::string_view name, const UnicodeNames& unicode) {
  const std::optional<std::string> letterCase = CaseOf(name);
  if (!AllLetters(name) || !letterCase)
    return std::nullopt;
  if (name.size() > 3 && name.ends_with("lig"))
    return Names{"LATIN " + *letterCase + " LIGATURE " + Upper(name.substr(0, name.size() - 3))};
  for (const char* kind : {" LETTER ", " LIGATURE "}) {
    const std::string expected = "LATIN " + *letterCase + kind + Upper(name);
    if (unicode.all.contains(expected))
      return Names{expected};
  }
  return std::nullopt;
}

// The names an escape's name says its text has, by the first rule that
// fits. Greek comes before Latin, since Unicode names Latin letters after
// Greek ones too (ɑ is LATIN SMALL LETTER ALPHA).
std::optional<Names> NamesByRule(std::string_view name, const UnicodeNames& unicode) {
  for (const auto rule : {SignedLetter, LetterWithMarkWord, GreekLetter, LatinLetter}) {
    if (std::optional<Names> names = rule(name, unicode))
      return names;
  }
  return std::nullopt;
}

TEST(EscapeTest, EachEscapeIsTheCharacterItsNameSays) {
  if (!std::filesystem::exists(kUnicodeData))
    GTEST_SKIP() << kUnicodeData << " is missing; Debian's unicode-data package installs it";
  std::string data;
  const MaybeFailure failure = ReadWholeFile(kUnicodeData, data);
  ASSERT_FALSE(failure) << kUnicodeData << ": " << failure->what;
  const UnicodeNames unicode = ParseUnicodeData(data);

  // The escapes no rule describes.
  const struct {
    std::string_view escape;
    Names names;
  } listed[] = {
      // The dot stands above some letters and below others.
      {".a", {"LATIN SMALL LETTER A WITH DOT ABOVE"}},
      {".c", {"LATIN SMALL LETTER C WITH DOT ABOVE"}},
      {".h", {"LATIN SMALL LETTER H WITH DOT BELOW"}},
      {".m", {"LATIN SMALL LETTER M WITH DOT BELOW"}},
      {".n", {"LATIN SMALL LETTER N WITH DOT BELOW"}},
      {".r", {"LATIN SMALL LETTER R WITH DOT BELOW"}},
      {".t", {"LATIN SMALL LETTER T WITH DOT BELOW"}},
      {".u", {"LATIN SMALL LETTER U WITH DOT BELOW"}},
      {".z", {"LATIN SMALL LETTER Z WITH DOT BELOW"}},
      {"dot", {"LATIN SMALL LETTER A WITH DOT ABOVE"}},
      // Webster's pronunciation marks.
      {"asl", {"LATIN SMALL LETTER A WITH DOT BELOW"}},
      {"ng", {"LATIN SMALL LETTER N WITH LINE BELOW"}},
      {"=ae", {"LATIN SMALL LETTER AE WITH MACRON"}},
      {"=oo", {"LATIN SMALL LETTER O", "COMBINING DOUBLE MACRON", "LATIN SMALL LETTER O"}},
      {"oo^", {"LATIN SMALL LETTER O", "COMBINING DOUBLE BREVE", "LATIN SMALL LETTER O"}},
      {"th", {"LATIN SMALL LETTER T", "COMBINING DOUBLE MACRON BELOW", "LATIN SMALL LETTER H"}},
      // Unicode spells lambda without its b.
      {"Lambda", {"GREEK CAPITAL LETTER LAMDA"}},
      {"lambda", {"GREEK SMALL LETTER LAMDA"}},
      {"sigmat", {"GREEK SMALL LETTER FINAL SIGMA"}},
      {"asper", {"GREEK DASIA"}},
      {"spasp", {"GREEK DASIA"}},
      // Signs.
      {"asterism", {"ASTERISM"}},
      {"bar", {"VERTICAL LINE"}},
      {"bprime", {"DOUBLE PRIME"}},
      {"breve", {"BREVE"}},
      {"colret", {"SPACE", "VERTICAL LINE", "SPACE"}},
      {"crescent", {"METRICAL BREVE"}},
      {"cuberoot", {"CUBE ROOT"}},
      {"dag", {"DAGGER"}},
      {"dagger", {"DAGGER"}},
      {"deg", {"DEGREE SIGN"}},
      {"dele", {"GERMAN PENNY SIGN"}},
      {"div", {"DIVISION SIGN"}},
      {"divby", {"DIVISION SIGN"}},
      {"downslur", {"FROWN"}},
      {"flat", {"MUSIC FLAT SIGN"}},
      {"frac19", {"DIGIT ONE", "FRACTION SLASH", "DIGIT NINE"}},
      {"frac37", {"DIGIT THREE", "FRACTION SLASH", "DIGIT SEVEN"}},
      {"frac43", {"DIGIT FOUR", "FRACTION SLASH", "DIGIT THREE"}},
      {"frac67", {"DIGIT SIX", "FRACTION SLASH", "DIGIT SEVEN"}},
      {"hand", {"WHITE RIGHT POINTING INDEX"}},
      {"ldqo", {"LEFT DOUBLE QUOTATION MARK"}},
      {"middot", {"MIDDLE DOT"}},
      {"min", {"PRIME"}},
      {"nabla", {"NABLA"}},
      {"natural", {"MUSIC NATURAL SIGN"}},
      {"nbsp", {"NO-BREAK SPACE"}},
      {"ounceap", {"OUNCE SIGN"}},
      {"para", {"PILCROW SIGN"}},
      {"pounds", {"POUND SIGN"}},
      {"rarr", {"RIGHTWARDS ARROW"}},
      {"rdqo", {"RIGHT DOUBLE QUOTATION MARK"}},
      {"root", {"SQUARE ROOT"}},
      {"rsquo", {"RIGHT SINGLE QUOTATION MARK"}},
      {"sec", {"DOUBLE PRIME"}},
      {"sect", {"SECTION SIGN"}},
      {"sharp", {"MUSIC SHARP SIGN"}},
      {"times", {"MULTIPLICATION SIGN"}},
      {"umlaut", {"DIAERESIS"}},
      {"upslur", {"SMILE"}},
  };

  std::set<std::string_view> escapes;
  for (const Escape& escape : GcideEscapes()) {
    escapes.insert(escape.name);
    std::optional<Names> expected;
    for (const auto& l : listed) {
      if (l.escape == escape.name)
        expected = l.names;
    }
    if (!expected)
      expected = NamesByRule(escape.name, unicode);
    const Names found = NamesOf(escape.text, unicode);
    if (!expected) {
      ADD_FAILURE() << "[" << escape.name << "] fits no rule and is not listed; its text is " << Joined(found);
      continue;
    }
    EXPECT_TRUE(found == *expected) << "[" << escape.name << "] should be " << Joined(*expected) << " but is "
                                    << Joined(found);
  }
  for (const auto& l : listed)
    EXPECT_TRUE(escapes.contains(l.escape)) << "[" << l.escape << "] is listed but is no escape";
}

}  // namespace
}  // namespace define::convert
