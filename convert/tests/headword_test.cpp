// Where a first line writes a key, and which headwords a dictd entry's
// rows get: the spelling of the key, brackets, comma forms, marks and
// signs, empty keys, blanks in keys.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "byte_input.hpp"
#include "char_kind.hpp"
#include "dict_data.hpp"
#include "dict_index.hpp"
#include "dictd_convert.hpp"
#include "dictd_fixture.hpp"
#include "entry_part.hpp"
#include "entry_text.hpp"
#include "headword_forms.hpp"
#include "key_spelling.hpp"
#include "line_store.hpp"

namespace define::convert {
namespace {

// The headword as the first line writes the key, or "(none)".
std::string Written(std::string_view line, std::string_view key) {
  const auto spelling = FindWrittenForm(line, key);
  return spelling ? HeadwordText(line.substr(spelling->begin, spelling->end - spelling->begin)) : "(none)";
}

TEST(CharKindTest, TellsLettersMarksAndTheRestByTheirCategory) {
  const struct {
    char32_t c;
    Kind kind;
  } cases[] = {
      {U'a', Kind::kLetter},   {U'7', Kind::kLetter},    {U'²', Kind::kLetter},     {U'ª', Kind::kLetter},
      {U'ж', Kind::kLetter},   {U'अ', Kind::kLetter},    {U'ン', Kind::kLetter},    {U'〇', Kind::kLetter},
      {0x0301, Kind::kMark},   {0x0941, Kind::kMark},    {0x093E, Kind::kMark},     {0x064E, Kind::kMark},
      {0x05B8, Kind::kMark},   {0x200C, Kind::kMark},    {0x00AD, Kind::kMark},     {U' ', Kind::kOther},
      {U'-', Kind::kOther},    {U'×', Kind::kOther},     {U'・', Kind::kOther},     {U'’', Kind::kOther},
      {U'«', Kind::kOther},    {U'〃', Kind::kOther},    {U'€', Kind::kOther},      {0x3000, Kind::kOther},
      {0x0378, Kind::kLetter}, {0xE000, Kind::kLetter},  {0x10FFFF, Kind::kLetter}, {0xE0100, Kind::kMark},
      {0xE01EF, Kind::kMark},  {0xE01F0, Kind::kLetter}, {0x1F600, Kind::kOther},   {0x7F, Kind::kOther},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KindOf(c.c), c.kind) << std::hex << static_cast<unsigned>(c.c);
}

TEST(HeadwordTest, SpellsTheKeyAsTheLineWritesIt) {
  const struct {
    const char* firstLine;
    const char* key;
    const char* headword;
  } cases[] = {
      // A word begins only where no letter, marks aside, stands before it.
      {"cafe\u0301tude /x/", "tude", "(none)"},
      {"\u0301tude /x/", "tude", "tude"},
      {"e\u0301tude /x/", "\u00e9tude", "(none)"},  // a precomposed letter is another letter
      // The fast path takes no lead byte for a word's end.
      {"ab\u05d7 x", "ab", "(none)"},
      {"ab\u00d7 x", "ab", "ab"},
      {"ab\u05d7 ab x", "ab", "ab"},
      // Punctuation of the key is taken in only where the line has it.
      {"C, a language", "c++", "C"},
      {"C++ x", "c", "C"},
      {"E-2-butene", "(e)-2-butene", "E-2-butene"},
      {"(E)-2-butene", "e-2-butene", "(E)-2-butene"},
      // Leading blanks are no part of the headword.
      {"   Bank /x/", "bank", "Bank"},
      {"\tBank", "bank", "Bank"},
      // Two blanks, in the key or the line, are one '_'.
      {"ice  cream /x/", "ice cream", "ice_cream"},
      {"ice cream /x/", "ice  cream", "ice_cream"},
      // Marks and signs that the index leaves out are the entry's own.
      {"अनुवाक <m>", "अनवक", "अनुवाक"},
      {"كَتَبَ to write", "كتب", "كَتَبَ"},
      {"שָׁלוֹם peace", "שלום", "שָׁלוֹם"},
      {"サイン・オン /x/", "サインオン", "サイン・オン"},
      {"l’eau /lo/", "leau", "l’eau"},
      {"re-enter /x/", "reenter", "re-enter"},
      {"naïve x", "naive", "(none)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Written(c.firstLine, c.key), c.headword) << c.firstLine << " / " << c.key;
}

TEST(HeadwordTest, KeepsEachBracketWholeInTheHeadwordOrInTheText) {
  const struct {
    const char* firstLine;
    const char* key;
    const char* headword;
  } cases[] = {
      // A gloss after the words goes to the text.
      {"a warm reception (welcome) /x/ derbyniad", "a warm reception welcome", "a_warm_reception"},
      {"0,118 liter (gb) /x/ gill", "0118 liter gb", "0,118_liter"},
      {"adder (snake) /x/", "adder snake", "adder"},
      {"Abidjan (administrative) /x/", "abidjan administrative", "Abidjan"},
      // A group that the key's words run into, open or closed.
      {"afirandin <afirîn> /x/", "afirandin afirîn", "afirandin"},
      {"TZETZE (or TSETSE) FLY, n.", "tsetse fly", "TSETSE"},
      {"TZETZE (or TSETSE) FLY, n.", "tzetze or tsetse fly", "TZETZE"},
      {"a, (b c) d", "a b", "a"},
      {"x [y z] w", "x y z w", "x"},
      {"pl. {Claustra}. [L., a bolt", "claustra l", "Claustra"},
      // A bracket inside a word stays in it, and is closed there.
      {"oxyde d’aluminium(I) /x/", "oxyde daluminiumi", "oxyde_d’aluminium(I)"},
      {"aaron(s.) rod /x/", "aarons rod", "aaron(s.)_rod"},
      {"(E)-2-butene", "(e)-2-butene", "(E)-2-butene"},
      {"f([x]) y", "fx", "f([x])"},
      {"f([x] y", "f x y", "f"},
      {"f([x] y", "fx", "(none)"},
      {"a(b] c", "a b c", "a"},
      {"a(b (c) d", "a b c d", "a"},
      {"eukaryo(n)ta", "eukaryonta", "eukaryo(n)ta"},
      {"xweş bûn(intr.) /x/", "xweş bûnintr", "xweş_bûn(intr.)"},
      {"xweş bûn(intr}.) /x/", "xweş bûnintr", "(none)"},
      {"a warm reception(welcome}) x", "a warm reception welcome", "a_warm_reception"},
      // A cut that leaves less than the key's first word is no spelling.
      {"[See {Pan-}; {Psychic}.]", "panpsychic", "(none)"},
      {"xweş bûn (intr.) /x/", "xweş bûnintr", "(none)"},
      {"(a) b", "a b", "a"},
      {"(s)he x", "she", "(s)he"},
      {"Scheme->C", "scheme->c", "Scheme->C"},
      {"[a b] c", "b c", "b"},
      // Nothing left before the cut is no headword.
      {"x) y", "x y", "x"},
      {")x y", ")x", "(none)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Written(c.firstLine, c.key), c.headword) << c.firstLine << " / " << c.key;
}

TEST(HeadwordTest, TellsAHeadwordThatCutsABracket) {
  for (const char* cut : {"a (b", "a b)", "a (b)", "x [y", "a <b>", "a(b", "a)", "a(b]"})
    EXPECT_TRUE(CutsBracket(cut)) << cut;
  for (const char* whole : {"a(b)", "(E)-2-butene", "aaron(s.) rod", "(", ")", ":-)", "a", "f([x])", "scheme->c"})
    EXPECT_FALSE(CutsBracket(whole)) << whole;
}

TEST(HeadwordTest, ListsTheFormsOfOneWordThatCommasPart) {
  const struct {
    const char* written;
    std::vector<std::string_view> forms;
  } cases[] = {
      {"automaton, automata", {"automaton", "automata"}},
      {"aide-de-camp, aides-de-camp", {"aide-de-camp", "aides-de-camp"}},
      {"to beget, begat, begotten", {"to beget, begat, begotten"}},  // a form of two words
      {"year in, year out", {"year in, year out"}},
      {"Ma\"ny\\, a", {"Ma\"ny\\, a"}},  // a form that ends in no letter
      {"a,b", {"a,b"}},
      {"x, ", {"x, "}},
      {"automaton", {"automaton"}},
      {"\u0301a, b", {"\u0301a", "b"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CommaForms(c.written), c.forms) << c.written;
}

TEST(HeadwordTest, TakesThePartThatAMarkOfTheKeyBegins) {
  const std::string text =
      "Apple \\Ap\"ple\\, n.\n   1. The fruit of the apple tree, eaten raw or cooked.\n\n"
      "   See {Love apple} for the fruit of another plant.\n\n"
      "   {Apple tree}, a tree that bears apples in orchards.\n\n"
      "   Later text that belongs to no mark of its own here.\n\n"
      "   {Love apple}, the tomato plant of the kitchen gardens.\n";
  const struct {
    const char* key;
    const char* part;
  } cases[] = {
      {"apple tree", "{Apple tree}, a tree that bears apples in orchards."},     // up to the blank line
      {"love apple", "{Love apple}, the tomato plant of the kitchen gardens."},  // the mark that begins a line
      {"apple", "(none)"},                                                       // {Apple tree} is no mark of it
      {"tree", "(none)"},
  };
  for (const auto& c : cases) {
    const auto part = EntryParts(text).PartFor(c.key);
    EXPECT_EQ(part ? std::string(*part) : "(none)", c.part) << c.key;
  }
}

std::vector<std::string> ConvertHeadwordBodies(const std::vector<testing::Body>& bodies, DictdCounts& counts) {
  const testing::Database database = testing::MakeDatabase(bodies);
  std::vector<IndexRow> rows;
  EXPECT_FALSE(ParseIndex(database.index, rows));
  MemoryInput input(database.text);
  DictData data(input, false);
  LineStore store;
  EXPECT_FALSE(MakeDictdLines(rows, data, HasGcideKeys(rows), 1, store, counts));
  store.DropRepeats();
  const std::vector<std::string_view> lines = store.Lines();
  return {lines.begin(), lines.end()};
}

TEST(DictdTest, GivesEachRowTheHeadwordsItsEntryWrites) {
  DictdCounts counts;
  const std::vector<std::string> lines = ConvertHeadwordBodies(
      {
          {{"automaton automata"}, "automaton, automata /ɔːtˈɒmətən/\nrobotgép\n"},
          {{"a warm reception welcome"}, "a warm reception (welcome) /x/\nderbyniad gwresog\n"},
          {{"afirandin afirîn"}, "afirandin <afirîn> /x/\nerfinden\n"},
          {{"tsetse fly"}, "TZETZE (or TSETSE) FLY, n. An insect.\n"},
          {{"अनवक"}, "अनुवाक <n>\nKapitel\n"},
          {{"كتب"}, "كَتب to write\n"},
          {{"  leading"}, "  leading  blanks\nx\n"},
          {{"00databaseinfo"}, "00databaseinfo\nAbout it.\n"},
          {{"", ""}, "left parenthesis /x/ (()\nöffnende runde Klammer\n"},
          {{""}, "〃, おなじ /o/\nditto\n"},
          {{""}, "no token without letters\nlost\n"},
          {{" "}, "dollar sign ($)\nDollar\n"},
      },
      counts);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "$ dollar sign ($) Dollar",
                       "( left parenthesis /x/ (() öffnende runde Klammer",
                       "00-database-info About it.",
                       "afirandin <afirîn> /x/ erfinden",
                       "automata /ɔːtˈɒmətən/ robotgép",
                       "automaton /ɔːtˈɒmətən/ robotgép",
                       "automaton_automata /ɔːtˈɒmətən/ robotgép",
                       "a_warm_reception (welcome) /x/ derbyniad gwresog",
                       "leading blanks x",
                       "TSETSE TZETZE (or TSETSE) FLY, n. An insect.",
                       "كتب to write",
                       "كَتب to write",
                       "अनवक <n> Kapitel",
                       "अनुवाक <n> Kapitel",
                       "〃 〃, おなじ /o/ ditto",
                   }));
  EXPECT_EQ(counts.rowsWithoutHeadword, 1U);
}

}  // namespace
}  // namespace define::convert
