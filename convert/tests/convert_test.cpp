// The converter's parts, each on the smallest input that shows its rule.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "byte_input.hpp"
#include "dict_data.hpp"
#include "dict_index.hpp"
#include "dictd_convert.hpp"
#include "dictd_fixture.hpp"
#include "entry_part.hpp"
#include "entry_text.hpp"
#include "gcide_escapes.hpp"
#include "key_spelling.hpp"
#include "line_rules.hpp"
#include "line_store.hpp"
#include "utf8_repair.hpp"
#include "wordnet.hpp"

namespace define::convert {
namespace {

using testing::Body;
using testing::Dictzip;
using testing::IndexNumber;
using testing::MakeDatabase;

// Copies the views into strings, so the lines can be changed by a test and outlive the store, as
// they must when ConvertDatabase returns them.
std::vector<std::string> StoredLines(const LineStore& store) {
  const std::vector<std::string_view> lines = store.Lines();
  return {lines.begin(), lines.end()};
}

// Digits run A-Z, a-z, 0-9, + and /, from 0 to 63, the most significant first. CuHr is 2, 46, 7,
// 43: 2*262144 + 46*4096 + 7*64 + 43 = 713195. Eleven digits can hold 66 bits, so the largest
// value begins with P (15), and Q (16) already makes 16 * 2^60 = 2^64, which must be refused and
// not wrap round to 0.
TEST(IndexTest, DecodesBase64Numbers) {
  const struct {
    const char* digits;
    std::optional<std::uint64_t> value;
  } cases[] = {
      {"CuHr", 713195},
      {"BNi", 4962},
      {"A", 0},
      {"/", 63},
      {"BA", 64},
      {"P//////////", 0xFFFFFFFFFFFFFFFFULL},  // the largest 64-bit number
      {"QAAAAAAAAAA", std::nullopt},           // 2^64
      {"BAAAAAAAAAAA", std::nullopt},          // past it
      {"", std::nullopt},
      {"A=", std::nullopt},
      {"A B", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DecodeIndexNumber(c.digits), c.value) << c.digits;
}

TEST(IndexTest, SplitsRowsAndNamesTheBadLine) {
  std::vector<IndexRow> rows;
  // A MaybeFailure is true when something went wrong, so ASSERT_FALSE means success. The two
  // numbers are taken from the end of the line: a key may be empty or hold tabs, as in the third
  // row, where the last two fields are A and B.
  ASSERT_FALSE(ParseIndex("kluge\tCuHr\tBNi\n\tB\tC\nkey\twith tab\tA\tB\n", rows));
  ASSERT_EQ(rows.size(), 3U);
  EXPECT_EQ(rows[0].key, "kluge");
  EXPECT_EQ(rows[0].offset, 713195U);
  EXPECT_EQ(rows[0].length, 4962U);
  EXPECT_EQ(rows[1].key, "");
  EXPECT_EQ(rows[2].key, "key\twith tab");
  const struct {
    const char* text;
    const char* what;
  } bad[] = {
      {"a\tB\tC\nno tabs here\n", "line 2: not a dictd index line"},
      {"a\tB\n", "line 1: not a dictd index line"},
      {"a\tB\tC?\n", "line 1: the offset or length is not a base-64 number"},
      {"a\tB\tC\r\nb\tB", "line 2: not a dictd index line"},
      {"", "the index is empty"},
  };
  for (const auto& c : bad) {
    std::vector<IndexRow> ignored;
    const MaybeFailure failure = ParseIndex(c.text, ignored);
    ASSERT_TRUE(failure) << c.text;
    EXPECT_TRUE(failure->what.starts_with(c.what)) << failure->what;
  }
}

// The lines are numbered, so text read from a wrong offset differs from the text expected. The
// last line is cut where needed to give exactly the size asked for.
std::string Text(std::size_t size) {
  std::string text;
  for (std::size_t i = 0; text.size() < size; ++i)
    text += "entry " + std::to_string(i) + "\n";
  text.resize(size);
  return text;
}

TEST(DictDataTest, ReadsEntriesAcrossChunksOfADictzipFile) {
  const std::string text = Text(100000);
  const std::string member = Dictzip(text, 4000);
  // With chunks of 4000 bytes the first entry lies in one chunk and the second crosses from the
  // first chunk into the next. The third starts at the same offset again but is longer, the fourth
  // skips ahead and covers chunks 12 to 19, and the last ends on the last byte of the text.
  const struct {
    std::size_t offset;
    std::size_t length;
  } entries[] = {{0, 10}, {3995, 10}, {3995, 20}, {50000, 30000}, {99990, 10}};
  MemoryInput input(member);
  DictData data(input, true);
  for (const auto& e : entries) {
    std::string_view entry;
    ASSERT_FALSE(data.Entry(e.offset, e.length, entry));
    EXPECT_EQ(entry, std::string_view(text).substr(e.offset, e.length));
  }
  // Finish() goes on to the end of the stream and returns what is wrong with the rest of it; only
  // then is end() compared with the length of the whole text.
  EXPECT_FALSE(data.Finish());
  EXPECT_EQ(data.end(), text.size());
}

TEST(DictDataTest, ReadsAPlainFile) {
  const std::string text = Text(700000);
  MemoryInput input(text);
  DictData data(input, false);
  std::string_view entry;
  // The first entry asked for lies far into the file, so everything before it has to be passed
  // over and must still count towards the offset.
  ASSERT_FALSE(data.Entry(600000, 70000, entry));
  EXPECT_EQ(entry, std::string_view(text).substr(600000, 70000));
  EXPECT_FALSE(data.Finish());
}

TEST(DictDataTest, TellsWhatIsWrongWithTheData) {
  const std::string text = Text(20000);
  const std::string member = Dictzip(text, 4000);
  std::string corrupt = member;
  // XOR with a value other than 0 changes the byte whatever it was, so the data is sure to differ.
  corrupt[corrupt.size() / 2] = static_cast<char>(corrupt[corrupt.size() / 2] ^ 0x55);
  std::string badCrc = member;
  // A gzip member ends with four bytes of CRC and four of length, so the sixth byte from the end
  // belongs to the CRC. The text itself still decompresses, and only the check at the end can find
  // the change.
  badCrc[badCrc.size() - 6] = static_cast<char>(badCrc[badCrc.size() - 6] ^ 1);
  // The last two entries begin inside the text but would end at 20005, past its 20000 bytes; the
  // message is the same for compressed and plain data. The fifth case is plain text that is
  // claimed to be compressed.
  const struct {
    std::string bytes;
    bool compressed;
    std::uint64_t offset;
    const char* what;
  } cases[] = {
      {member.substr(0, member.size() - 100), true, 0, "the gzip stream is truncated"},
      {member.substr(0, 4), true, 0, "the gzip stream is truncated"},
      {corrupt, true, 0, "the gzip stream is corrupt"},
      {badCrc, true, 0, "the gzip stream is corrupt"},
      {text, true, 0, "the gzip stream is corrupt"},
      {member, true, 19995, "an entry at offset 19995, length 10, runs past the end of the text (20000 bytes)"},
      {text, false, 19995, "an entry at offset 19995, length 10, runs past the end of the text (20000 bytes)"},
  };
  for (const auto& c : cases) {
    MemoryInput input(c.bytes);
    DictData data(input, c.compressed);
    std::string_view entry;
    MaybeFailure failure = data.Entry(c.offset, 10, entry);
    // Some faults lie behind the entry that is read, as the wrong CRC does, so Finish() is asked
    // where Entry() found nothing.
    if (!failure)
      failure = data.Finish();
    ASSERT_TRUE(failure) << c.what;
    EXPECT_TRUE(failure->what.starts_with(c.what)) << failure->what;
  }
}

TEST(Utf8Test, ReplacesWhatCannotBeDecoded) {
  // Each byte that cannot be decoded becomes one U+FFFD, whose bytes are EF BF BD, so the count is
  // of bytes and not of sequences: the surrogate ED A0 80 gives three. What follows a bad byte is
  // kept, as the s after the 0x92 shows.
  const struct {
    std::string in;
    std::string out;
    std::size_t replaced;
  } cases[] = {
      {"plain", "plain", 0},
      {"M\xC3\xBCnchen \xD0\xBF\xE2\x82\xAC\xF0\x9F\x98\x80", "M\xC3\xBCnchen \xD0\xBF\xE2\x82\xAC\xF0\x9F\x98\x80", 0},
      {"market\x92s", "market\xEF\xBF\xBDs", 1},  // CP1252
      {"fa\xE7"
       "ade",
       "fa\xEF\xBF\xBD"
       "ade",
       1},                                                                          // Latin-1
      {"\xC0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD", 2},                                  // overlong
      {"\xE0\x9F\xBF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", 3},                  // overlong in three
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", 3},                  // surrogate
      {"end \xE2\x82", "end \xEF\xBF\xBD\xEF\xBF\xBD", 2},                          // cut short
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", 4},  // past U+10FFFF
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_EQ(AppendRepairedUtf8(c.in, out), c.replaced) << c.in;
    EXPECT_EQ(out, c.out);
    EXPECT_TRUE(IsValidUtf8(out));
    // The two functions must agree: a text is valid exactly when nothing in it had to be replaced.
    EXPECT_EQ(IsValidUtf8(c.in), c.replaced == 0);
  }
}

TEST(EscapeTest, TableIsSortedAndMapsToValidText) {
  const auto escapes = GcideEscapes();
  for (std::size_t i = 0; i < escapes.size(); ++i) {
    EXPECT_TRUE(IsValidUtf8(escapes[i].text)) << escapes[i].name;
    if (i > 0) {
      // Strictly less, so the table is in order and no name stands in it twice.
      EXPECT_LT(escapes[i - 1].name, escapes[i].name);
    }
  }
}

TEST(EscapeTest, MapsKnownEscapesOnly) {
  // A bracket is replaced only when the whole of what it holds is a known name, so [Obs.] and [2]
  // stay. In [[hand]], the inner pair is the escape and the outer bracket is kept. An escape that
  // is not closed stays as text.
  const struct {
    const char* in;
    const char* out;
    std::size_t mapped;
  } cases[] = {
      {"Bank \\Bank\\ (b[a^][ng]k), n.", "Bank \\Bank\\ (bă\u1e49k), n.", 2},
      {"caf['e] a[\"e]roplane 45[deg]", "café aëroplane 45°", 3},
      {"[Obs.] [1913 Webster] [PJC] adenoids[2]", "[Obs.] [1913 Webster] [PJC] adenoids[2]", 0},
      {"the index mark [[hand]], [ae", "the index mark [☞], [ae", 1},
      {"[a^", "[a^", 0},
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_EQ(AppendWithEscapesMapped(c.in, out), c.mapped) << c.in;
    EXPECT_EQ(out, c.out);
  }
}

TEST(UnwrapTest, JoinsWrappedTextAndMarksParagraphsAndSenses) {
  // A blank line or a numbered sense starts a new part, set off by " | "; other line breaks and
  // runs of white space become one space. A sense has at most three digits, so 100. starts one and
  // 1000. does not. Inside a closed cross-reference even a blank line is only a space, and blanks
  // next to the braces go.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"kluge\n /klooj/\n\n    1. n. A device,\n    whether in\thardware.\n\n    2. n. A trick.\n",
       "kluge /klooj/ | 1. n. A device, whether in hardware. | 2. n. A trick."},
      {"Bank, n. [OE.]\n   1. A mound\n      of earth.\n   2. A slope.",
       "Bank, n. [OE.] | 1. A mound of earth. | 2. A slope."},
      {"Compare {CHOP\n    }. See {old\n    fart}s and { ad-hockery }.",
       "Compare {CHOP}. See {old fart}s and {ad-hockery}."},
      {"a {broken\n\n   ref} here", "a {broken ref} here"},
      {"\n\n  lead  and   trail  \n\n", "lead and trail"},
      {"1998. A year, not a sense", "1998. A year, not a sense"},
      {"x\n   100. The hundredth.\n   1000. Not a sense.", "x | 100. The hundredth. 1000. Not a sense."},
      {"улулица\n}}, }}uccello", "улулица }}, }}uccello"},  // braces outside a cross-reference
      {"a} b\n}c {d\n}", "a} b }c {d}"},
      // A brace that nothing closes is text: the lines after it are joined
      // and parted as any others.
      {"Klammer{\n   Synonym: {left brace}\n\n see: {brace}", "Klammer{ Synonym: {left brace} | see: {brace}"},
      {"({)\nopening { and\n  {x}", "({) opening { and {x}"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Unwrap(c.in), c.out) << c.in;
  // What needs no unwrapping is told without it.
  for (const char* text : {"", "kluge /klooj/", "a b", "2. A sense", " a", "a ", "a  b", "a\tb", "{a}", "a}"}) {
    // IsUnwrapped may answer yes only where Unwrap would change nothing, so the two are held
    // against each other. A text with a brace is told as not unwrapped even if Unwrap leaves it
    // alone, as it does with "{a}".
    const bool same = Unwrap(text) == text;
    EXPECT_EQ(IsUnwrapped(text), same && std::string_view(text).find_first_of("{}") == std::string_view::npos) << text;
  }
}

// The headword as the first line spells the key, or nothing.
std::string Spelled(std::string_view line, std::string_view key) {
  // The spelling is a pair of byte offsets into the line, begin included and end not. HeadwordText
  // then makes that piece fit to be a headword, for instance with underscores for spaces.
  const auto spelling = FindSpelling(line, key);
  return spelling ? HeadwordText(line.substr(spelling->begin, spelling->end - spelling->begin)) : "(none)";
}

TEST(HeadwordTest, TakesWhatTheFirstLineSpellsOfTheKey) {
  // Case is folded beyond ASCII too, and punctuation that the key lacks is passed over: "dalcool"
  // finds d'alcool, and the headword keeps the apostrophe. Letters and digits must all match and
  // the match must end at a word's edge, so the key "bank" finds nothing in bankrupt and
  // "dstatistic" nothing where the line has a ² more.
  const struct {
    const char* firstLine;
    const char* key;
    const char* headword;
  } cases[] = {
      {"Bank /bˈaŋk/ <fem, n, sg>", "bank", "Bank"},
      {"LIAR, n. A lawyer with a roving commission.", "liar", "LIAR"},
      {"[vulg.] acojonar /akoxonˈaɾ/", "acojonar", "acojonar"},
      {"(rendre g.) grisâtre", "grisâtre", "grisâtre"},
      {"afisa, ofisa", "ofisa", "ofisa"},
      {"modisto, | modista", "modista", "modista"},
      {"〃, おなじ /…/, おなじく /…/", "おなじく", "おなじく"},
      {"〃, おなじ /…/, おなじく /…/", "おなじ", "おなじ"},
      {"abacus /ˈæbəkəs/ (abaci, abacuses)", "abaci", "abaci"},
      {"C++ /siː plʌs plʌs/", "c++", "C++"},
      {"(E)-2-butene", "(e)-2-butene", "(E)-2-butene"},
      {"1-propanol /x/", "1propanol", "1-propanol"},
      {"München /mˈynçən/", "münchen", "München"},
      {"ΣΟΦΊΑ /sofˈia/", "σοφία", "ΣΟΦΊΑ"},
      {"Abstension totale d'alcool /x/", "abstension totale dalcool", "Abstension_totale_d'alcool"},
      {"Caf'e \\Ca`fé\"\\ (kă*fā\"), n.", "Caf'e", "Caf'e"},
      {"Banc \\Banc\\, Bancus \\Ban\"cus\\, Bank \\Bank\\, n. [OF. banc", "Bank", "Bank"},
      {"e\u0301tude /x/", "e\u0301tude", "e\u0301tude"},  // a combining mark is part of its letter
      {"! exclamation mark", "!", "!"},
      {"D²-statistic /x/", "dstatistic", "(none)"},  // a digit more than the key
      {"D²-statistic /x/", "d²-statistic", "D²-statistic"},
      {"«bonjour» /bɔ̃ʒuʁ/", "bonjour", "bonjour"},  // Latin-1's punctuation is no letter
      {"e\u0300 /x/", "e", "e\u0300"},
      {"bankrupt /x/", "bank", "(none)"},  // only whole words
      {"Sundog, n.", "dog", "(none)"},
      {"exclamation mark", "!", "(none)"},
      {"old fart", "", "(none)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Spelled(c.firstLine, c.key), c.headword) << c.firstLine << " / " << c.key;
}

TEST(HeadwordTest, TakesThePartThatDefinesAKey) {
  // One entry that holds, one after another, the places where a mark in braces can stand: in a
  // bracketed note, in a sentence, in parentheses, at the head of a paragraph, after a dash and
  // before a numbered sense. Only some of them begin a definition.
  const std::string text =
      "Disuse \\Dis*use\"\\, v. t. [imp. & p. p.\n   {Disused}; p. pr. & vb. n. {Disusing}.]\n"
      "   1. To cease to use; to discontinue the practice of. See {Apple of discord}.\n\n"
      "   {Apple of\n      discord}, a subject of contention and envy among the gods.\n\n"
      "   {Apple of love}, or {Love apple}, the tomato, a fruit of the\n      nightshade family ({Lycopersicum}).\n"
      "   {Apple of the eye}, the pupil of the eye.\n"
      "   {Astral spirits}, spirits once thought to live in the stars. See under\n"
      "      {Astral}, which tells of them.\n"
      "   -- {Dis*us\"er}, n. One who has ceased to use a thing at all.\n"
      "   Disused to toil, as the text says. -- {Dis*use\"less}, a. Of no use to anyone at all.\n"
      "   [Old form, now rare.\n      {Disusage}, as the older books of the law have it.]\n"
      "   {\xE2\x84\xAA"
      "elvin scale}, the scale of temperature that begins at absolute zero.\n"
      "   {Apple tree}, a tree that bears apples in orchards.\n   2. A sense of its own.\n";
  // A part runs from its mark to the next one that begins a part, or to a blank line or a numbered
  // sense, and keeps its line breaks for Unwrap to join later. The key is lower-cased while the
  // mark is not, and the marks of pronunciation inside it, as in {Dis*us"er}, do not count.
  const struct {
    const char* key;
    const char* part;
  } cases[] = {
      {"apple of discord", "{Apple of\n      discord}, a subject of contention and envy among the gods."},
      {"love apple",  // a heading of two marks
       "{Apple of love}, or {Love apple}, the tomato, a fruit of the\n      nightshade family ({Lycopersicum})."},
      {"lycopersicum", "(none)"},  // in parentheses
      {"disusing", "(none)"},      // in a bracketed note
      {"disused", "(none)"},
      {"disusage", "(none)"},  // a bracketed note that goes on past its line           // a bracketed note's mark that
                               // begins a line
      {"apple of the eye", "(none)"},  // five words of its own are too few
      {"astral spirits",               // a mark in the middle of a sentence ends no part
       "{Astral spirits}, spirits once thought to live in the stars. See under\n      {Astral}, which tells of them."},
      {"astral", "(none)"},
      {"disuser",  // a run-on sense, up to the next
       "{Dis*us\"er}, n. One who has ceased to use a thing at all.\n   Disused to toil, as the text says."},
      {"disuseless",  // one after a sentence
       "{Dis*use\"less}, a. Of no use to anyone at all.\n   [Old form, now rare.\n"
       "      {Disusage}, as the older books of the law have it.]"},
      {"kelvin scale",  // the Kelvin sign folds to k
       "{\xE2\x84\xAA"
       "elvin scale}, the scale of temperature that begins at absolute zero."},
      {"apple tree", "{Apple tree}, a tree that bears apples in orchards."},  // up to a numbered sense
      {"pear", "(none)"},
  };
  // The entry is taken apart once and then asked for each key, since many keys can share one text.
  const EntryParts parts(text);
  for (const auto& c : cases) {
    const auto part = parts.PartFor(c.key);
    EXPECT_EQ(part ? std::string(*part) : "(none)", c.part) << c.key;
  }
  // Words in braces, brackets or the mark itself do not count. The first text has one, two, five,
  // six, seven and eight, just the six needed; the second has four. That is also why "the pupil of
  // the eye", with five, makes no part.
  EXPECT_TRUE(HasWordsOfItsOwn("{A}, one two [three] {four} five six, seven eight.", 6));
  EXPECT_FALSE(HasWordsOfItsOwn("{A}, one two [three] {four} five six.", 6));
}

TEST(HeadwordTest, SpellsAGcideFormAsItsPronunciationDoes) {
  // The pronunciation between backslashes after the form supplies its accents and ligatures, while
  // its stress and syllable marks are left out: Hæm`a*to*ther"ma gives Hæmatotherma. For "naive"
  // the first pronunciation counts, which has no ï. Without a pronunciation, or with an empty one,
  // the form stays as it stands.
  const struct {
    const char* firstLine;
    const char* key;
    const char* headword;
  } cases[] = {
      {"Caf'e \\Ca`fé\"\\ (kă*fā\"), n.", "Caf'e", "Café"},
      {"caf'e latte \\ca`fé\" lat\"te\\ (x), a.", "caf'e latte", "café_latte"},
      {"naive \\na*ive\"\\, naive \\na*ïve\"\\(x), a.", "naive", "naive"},
      {"Haematotherma \\Hæm`a*to*ther\"ma\\ (x), n. pl.", "Haematotherma", "Hæmatotherma"},
      {"Bank /bˈaŋk/ <fem>", "bank", "Bank"},
      {"Odd \\\\, n.", "odd", "Odd"},
  };
  for (const auto& c : cases) {
    const std::string_view line = c.firstLine;
    const auto spelling = FindSpelling(line, c.key);
    ASSERT_TRUE(spelling) << line;
    // SpelledForm is handed this string to work in, so it is declared outside the call and lives
    // until the result has been compared.
    std::string spelled;
    const std::string_view form = line.substr(spelling->begin, spelling->end - spelling->begin);
    // The pronunciation is applied first, while the form is still a piece of the line.
    // HeadwordText comes last and turns the space of "café latte" into an underscore.
    EXPECT_EQ(HeadwordText(SpelledForm(line, form, spelled)), c.headword) << line;
  }
  std::string spelled;
  EXPECT_EQ(SpelledForm("Bank \\Bank\\", "key", spelled), "key");  // not a part of the text
}

TEST(LineStoreTest, SortsByHeadwordFoldedAndStable) {
  LineStore store;
  // The order expected below depends on folding only a-z to A-Z. The long headwords share their
  // first sixteen letters and differ in the seventeenth, P against q, so a comparison that stopped
  // after sixteen bytes would leave them in the order they were added.
  for (const char* line : {"b zz", "B aa", "a_b x", "A 3", "[ y", "a 4", "ab z", "\xC3\xA9 5", "Z 6", "a-b 7", "a 4",
                           "abcdefghijklmnopq 8", "ABCDEFGHIJKLMNOPP 9", "abcdefghijklmnopq 0"}) {
    const std::string_view text(line);
    // Each string is split at its first space. The third argument is the line's place among
    // equals; the store's size grows with each line, so it gives the order in which they were
    // added.
    store.Add(text.substr(0, text.find(' ')), text.substr(text.find(' ') + 1), store.size());
  }
  // A headword of many lines, some of them again.
  for (int i = 0; i < 40; ++i)
    store.Add("many", std::to_string(i % 30), store.size());
  store.Sort();
  EXPECT_EQ(store.DropRepeats(), 11U);  // the second "a 4", though not beside the first, and ten of "many"
  std::vector<std::string> lines = StoredLines(store);
  const auto many = std::find(lines.begin(), lines.end(), "many 0");
  // Asks for the thirty lines of "many" and one after them before they are read by position, so a
  // missing line fails the test instead of reading past the end.
  ASSERT_GE(lines.end() - many, 31);
  for (int i = 0; i < 30; ++i)
    EXPECT_EQ(many[i], "many " + std::to_string(i));
  EXPECT_EQ(many[30], "Z 6");
  // Taken out once checked, so the list below stays short enough to show the order of the other
  // thirteen lines.
  lines.erase(many, many + 30);
  // '-' stands before the letters and '[' and '_' between 'Z' and 'a', so
  // once a-z are taken as A-Z they sort after every letter; the lines of
  // one headword keep the order they were added in, whatever their text.
  EXPECT_EQ(lines,
            (std::vector<std::string>{"A 3", "a 4", "a-b 7", "ab z", "ABCDEFGHIJKLMNOPP 9", "abcdefghijklmnopq 8",
                                      "abcdefghijklmnopq 0", "a_b x", "b zz", "B aa", "Z 6", "[ y", "\xC3\xA9 5"}));
}

TEST(LineStoreTest, MakesHeadwordsAndTextsOfAnyBytesFitALine) {
  // In a headword a space or a control becomes an underscore, because the first space of a line
  // ends the headword; in the text both become a space. A C1 control is two bytes but leaves one
  // character. An empty text adds nothing after the headword, not even the space.
  const struct {
    std::string headword;
    std::string text;
    std::string line;
  } cases[] = {
      {"tab\there", "a\tb", "tab_here a b"},
      {"two words", "x", "two_words x"},
      {"del\x7F", "bell\x07 esc\x1B nul", std::string("del_ bell  esc  nul")},
      {"caf\xE9", "x", "caf\xEF\xBF\xBD x"},  // Latin-1
      {std::string("nul\0", 4), "", "nul_"},
      // C1 controls (U+0080-U+009F) as C0 ones; the characters beside them
      // (U+007E, U+00A0) stay.
      {"nel\xC2\x85line", "csi\xC2\x9B x\xC2\x80y ~\xC2\xA0", "nel_line csi  x y ~\xC2\xA0"},
      {"caf\xE9\xC2\x9F", "\xC2\x9F", "caf\xEF\xBF\xBD_  "},  // repaired and cleaned alike
  };
  for (const auto& c : cases) {
    LineStore store;
    store.Add(c.headword, c.text, 0);
    ASSERT_EQ(store.size(), 1U);
    EXPECT_EQ(store.Lines()[0], c.line);
  }
}

TEST(LineStoreTest, SplitsALongTextAtSeparatorsLosingNothing) {
  std::string text;
  // Each sense takes a little over 1000 bytes with its separator, so the test knows how much of a
  // line may stay unused when it is cut between two of them.
  for (int i = 0; text.size() < 200000; ++i)
    text += "sense " + std::to_string(i) + std::string(1000, 'x') + " | ";
  text += "end";
  LineStore store;
  const std::size_t added = store.Add("long", text, 0);
  const std::vector<std::string_view> lines = store.Lines();
  EXPECT_GT(added, 3U);
  std::string joined;
  for (std::size_t i = 0; i < store.size(); ++i) {
    const std::string_view line = lines[i];
    EXPECT_LE(line.size(), kMaxLineBytes);
    if (i + 1 < store.size()) {
      // The piece left out is shorter than 1100 bytes, so a line with more room than that was cut
      // too early. The last line holds what remains and may be short.
      EXPECT_GT(line.size(), kMaxLineBytes - 1100);  // the last separator that fits
    }
    ASSERT_TRUE(line.starts_with("long sense ")) << line.substr(0, 20);
    // The five bytes of "long " are taken off each line and the separator that each cut removed is
    // put back; the result must be the text that went in.
    joined += (i == 0 ? "" : std::string(kSeparator)) + std::string(line.substr(5));
  }
  EXPECT_EQ(joined, text);
}

TEST(LineStoreTest, CutsAtASpaceOrACharacterWhenThereIsNoSeparator) {
  const std::string spaced = std::string(70000, 'a') + " b";
  // Counted from 0 the space is at byte 10, the last one within the limit of 15. In the next line
  // a cut at 15 would fall between the two bytes of é, so it moves back to 14; a text under the
  // limit is taken whole.
  EXPECT_EQ(CutPoint(std::string(10, 'a') + " " + std::string(10, 'b'), 15), 10U);
  EXPECT_EQ(CutPoint(std::string(14, 'a') + "\xC3\xA9", 15), 14U);  // not inside é
  EXPECT_EQ(CutPoint("short", 15), 5U);
  LineStore store;
  // The only space lies after 70000 letters, beyond the first line's bound, so the text is cut in
  // the middle of the run. "w " takes two bytes of each line, which leaves kMaxLineBytes - 2
  // letters for the first and the rest, with " b", for the second.
  store.Add("w", spaced, 0);
  ASSERT_EQ(store.size(), 2U);
  EXPECT_EQ(store.Lines()[0].size(), kMaxLineBytes);
  EXPECT_EQ(store.Lines()[1], "w " + std::string(70000 - (kMaxLineBytes - 2), 'a') + " b");
}

// Licence lines begin with two spaces and a number. A synset line has its offset, a file number,
// the part of speech, the number of words, each word followed by a number, the number of pointers
// and, after the bar, the gloss. The "(a)" after thing is a marker of use and no part of the word.
constexpr const char* kWordNetData =
    "  1 This software and database is being provided\n"
    "  2 \n"
    "  3 WordNet 3.0 Copyright 2006 by Princeton University.  \n"
    "00001740 03 n 02 entity 0 thing(a) 1 000 | that which is perceived  \n"
    "00001741 03 n 01 lonely 0 000 | one word\n"
    "00001742 03 n 01 Thing 0 000 | an object\n"
    "00001743 03 n 01 caf\xE9 0 000 | Latin-1 caf\xE9\n"
    "\n";
// WordNet ranks the object before the perceived, and "thing" is the
// lemma of both spellings.
constexpr const char* kWordNetIndex =
    "  1 This software and database is being provided\n"
    "entity n 1 0 1 0 00001740  \n"
    "thing n 2 1 @ 2 0 00001742 00001740  \n";

TEST(WordNetTest, MakesALineForEachWordOfASynsetInTheOrderOfItsRank) {
  SenseRanks ranks;
  ASSERT_FALSE(ParseSenseRanks(kWordNetIndex, ranks));
  LineStore store;
  // The 0 is the place of nouns among the parts of speech and decides between lines of one
  // headword; "n." is the tag written in front of the gloss.
  ASSERT_FALSE(AddWordNetLines(kWordNetData, ranks, 0, "n.", store));
  store.Sort();
  // Both spellings of "thing" sort as one headword, so the rank from the index decides and the
  // object comes first. The other words of a synset follow the gloss as synonyms, and the Latin-1
  // byte is repaired in headword and gloss alike.
  EXPECT_EQ(StoredLines(store),
            (std::vector<std::string>{"caf\xEF\xBF\xBD (n.) Latin-1 caf\xEF\xBF\xBD",
                                      "entity (n.) that which is perceived; synonyms: thing", "lonely (n.) one word",
                                      "Thing (n.) an object", "thing (n.) that which is perceived; synonyms: entity"}));
  // The numbers and the blanks at the ends of the lines are dropped, while the licence's empty
  // second line stays as a blank one.
  EXPECT_EQ(WordNetLicence(kWordNetData),
            "This software and database is being provided\n\nWordNet 3.0 Copyright 2006 by Princeton University.\n");
  // The first line promises two words and ends after one, without a gloss. The second has its
  // gloss but promises three words and holds two, so the count must be checked against what
  // follows it.
  for (const char* bad : {"00001740 03 n 02 entity 0\n", "00001740 03 n 03 entity 0 thing 0 | gloss\n"}) {
    const MaybeFailure failure = AddWordNetLines(bad, ranks, 0, "n.", store);
    ASSERT_TRUE(failure) << bad;
    EXPECT_TRUE(failure->what.starts_with("line 1: ")) << failure->what;
  }
  // The first line promises two offsets and has one, the second has no number where the count
  // belongs, and the third stops after the lemma.
  for (const char* bad : {"entity n 2 0 1 0 00001740\n", "entity n x 0 1 0 00001740\n", "entity\n"}) {
    SenseRanks none;
    const MaybeFailure failure = ParseSenseRanks(bad, none);
    ASSERT_TRUE(failure) << bad;
    EXPECT_TRUE(failure->what.starts_with("line 1: not a WordNet index line")) << failure->what;
  }
}

// Headwords that differ only in case are one word to the lookup: a text
// is written once for them, under the first.
TEST(WordNetTest, GivesCaseVariantsOfASynsetOneLine) {
  // Left empty: a synset that the index does not rank is still converted.
  SenseRanks ranks;
  LineStore store;
  ASSERT_FALSE(
      AddWordNetLines("00000001 03 n 03 D 0 d 0 Dee 0 000 | the 4th letter\n"
                      "00000002 03 n 02 \xC3\x89t\xC3\xA9 0 \xC3\xA9t\xC3\xA9 0 000 | summer\n",
                      ranks, 0, "n.", store));
  store.Sort();
  // D and d share the line under D, where d is still told as a synonym; Dee is another word and
  // has its own line. The second synset shows that the comparison folds É and é as well, not just
  // ASCII letters.
  EXPECT_EQ(
      StoredLines(store),
      (std::vector<std::string>{"D (n.) the 4th letter; synonyms: d, Dee", "Dee (n.) the 4th letter; synonyms: D, d",
                                "\xC3\x89t\xC3\xA9 (n.) summer; synonyms: \xC3\xA9t\xC3\xA9"}));
}

TEST(WordNetTest, PutsNounsBeforeVerbsUnderOneHeadword) {
  SenseRanks ranks;
  LineStore store;
  // The verb is added first on purpose. Its place is 1 and the noun's 0, so the sort has to turn
  // them round.
  ASSERT_FALSE(AddWordNetLines("00000001 03 v 01 run 0 000 | go fast\n", ranks, 1, "v.", store));
  ASSERT_FALSE(AddWordNetLines("00000002 03 n 01 run 0 000 | a score\n", ranks, 0, "n.", store));
  store.Sort();
  EXPECT_EQ(StoredLines(store), (std::vector<std::string>{"run (n.) a score", "run (v.) go fast"}));
}

// A database with what real ones have: both spellings of the information
// entries, entries only the server reads, many keys for one text, keys
// that collide after lower-casing, GCIDE's escapes and a stray byte.
std::vector<std::string> ConvertDatabase(const testing::Database& database, bool compressed, unsigned threads,
                                         DictdCounts& counts) {
  std::vector<IndexRow> rows;
  EXPECT_FALSE(ParseIndex(database.index, rows));
  // The database comes uncompressed from the fixture. Small chunks of 64 bytes make even these
  // short texts run across several of them.
  const std::string member = compressed ? Dictzip(database.text, 64) : database.text;
  MemoryInput input(member);
  DictData data(input, compressed);
  LineStore store;
  // Whether GCIDE's rules hold, such as its escapes and run-on forms, is decided from the keys
  // alone, so a test turns them on by adding the key 00-gcide-url. Sort() is not called here: the
  // order that the tests compare is the one MakeDictdLines leaves.
  EXPECT_FALSE(MakeDictdLines(rows, data, HasGcideKeys(rows), threads, store, counts));
  store.DropRepeats();
  return StoredLines(store);
}

// Always goes through the compressed form, on one thread unless a test asks for more.
std::vector<std::string> ConvertDictdBodies(const std::vector<Body>& bodies, DictdCounts& counts,
                                            unsigned threads = 1) {
  return ConvertDatabase(MakeDatabase(bodies), true, threads, counts);
}

TEST(DictdTest, ConvertsEveryKindOfEntry) {
  DictdCounts counts;
  const std::vector<std::string> lines = ConvertDictdBodies(
      {
          {{"00databaseinfo"}, "00-database-info\nA test database.\n\n  Free to use.\n"},
          {{"00-database-short"}, "00-database-short\n   Test\n"},
          {{"00databaseutf8", "00-database-allchars"}, "\n"},
          {{"bank", "geldinstitut"}, "Bank /baŋk/ <fem>\nbank <n>\n"},
          {{"bank"}, "Bank /baŋk/ <fem>\nbench <n>\n"},
          {{"op"}, "OP\n //\n\n    Original poster.\n"},
          {{"op"}, "op\n /op/, n.\n\n    1. Operator.\n\n    2. Channel op.\n"},
          {{"00-gcide-url"}, "00-gcide-url\n   ftp://example\n"},
          {{"Bank", "Banc", "-men"},
           "Banc \\Banc\\, Bank \\Bank\\, n. [OF.\n   banc.] A bench[sb] of caf['e] market\x92s.\n"},
      },
      counts);
  // A key that the first line does not spell ("geldinstitut", "-men")
  // has a line of its own with the whole entry; the lines of one headword
  // come in the order of the data.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "-men Banc \\Banc\\, Bank \\Bank\\, n. [OF. banc.] A bench[sb] of café market\xEF\xBF\xBDs.",
                       "00-database-info A test database. | Free to use.",
                       "00-database-short Test",
                       "00-gcide-url ftp://example",
                       "Banc \\Banc\\, Bank \\Bank\\, n. [OF. banc.] A bench[sb] of café market\xEF\xBF\xBDs.",
                       "Bank /baŋk/ <fem> bank <n>",
                       "Bank /baŋk/ <fem> bench <n>",
                       "Bank Banc \\Banc\\, Bank \\Bank\\, n. [OF. banc.] A bench[sb] of café market\xEF\xBF\xBDs.",
                       "geldinstitut Bank /baŋk/ <fem> bank <n>",
                       "OP // | Original poster.",
                       "op /op/, n. | 1. Operator. | 2. Channel op.",
                   }));
  // Counts keys, not texts: the nine bodies list thirteen. The two skipped are 00databaseutf8 and
  // 00-database-allchars.
  EXPECT_EQ(counts.rows, 13U);
  EXPECT_EQ(counts.serverEntriesSkipped, 2U);
  // The text with the escape and the stray byte is written under three headwords, yet each is
  // counted once, so the counts are per text and not per line.
  EXPECT_EQ(counts.escapesMapped, 1U);
  EXPECT_EQ(counts.bytesReplaced, 1U);
}

TEST(DictdTest, GivesEveryKeyALineUnderItsOwnSpelling) {
  DictdCounts counts;
  const std::vector<std::string> lines = ConvertDictdBodies(
      {
          {{"liar"}, "LIAR, n.  A lawyer with a roving\ncommission.\n\n"},
          {{"acojonar"}, "[vulg.] acojonar /akoxonˈaɾ/\nto scare\n"},
          {{"afisa", "ofisa"}, "afisa, ofisa\nposter\n"},
          {{"abacus", "abaci"}, "abacus /ˈæbəkəs/ (abaci)\ncounting frame\n"},
          {{"c++"}, "C++\n  A language.\n"},
          {{"!", "exclamation mark"}, "exclamation mark\n\n  The character \"!\".\n"},
          {{"00-database-info"}, "A database whose information\nhas no first line of its own.\n"},
          {{""}, " [tag] (x) 〃, おなじ /o̞nˈädʑi/\nditto\n"},  // an empty key: the first word
          {{"eukaryo"}, "eukaryo(n)ta /x/\nEukaryoten\n"},     // no text begins inside a word
      },
      counts);
  // A comma after the headword goes with it, as in "afisa ofisa poster". "ofisa" and "abaci" do
  // not begin their entries and get them whole. For the empty key the tag in brackets and the note
  // in parentheses are passed over and 〃 is taken. "eukaryo" is only the start of a longer word,
  // so nothing is cut off there.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "! exclamation mark | The character \"!\".",
                       "00-database-info A database whose information has no first line of its own.",
                       "abaci abacus /ˈæbəkəs/ (abaci) counting frame",
                       "abacus /ˈæbəkəs/ (abaci) counting frame",
                       "acojonar [vulg.] acojonar /akoxonˈaɾ/ to scare",
                       "afisa ofisa poster",
                       "C++ A language.",
                       "eukaryo eukaryo(n)ta /x/ Eukaryoten",
                       "exclamation_mark The character \"!\".",
                       "LIAR n. A lawyer with a roving commission.",
                       "ofisa afisa, ofisa poster",
                       "〃 [tag] (x) 〃, おなじ /o̞nˈädʑi/ ditto",
                   }));
}

// The information under both of its spellings, or twice under one, is
// one line: the second row is compared with the text the first made.
TEST(DictdTest, WritesTheInformationOnceHoweverManyRowsListIt) {
  DictdCounts counts;
  const std::vector<std::string> lines = ConvertDictdBodies(
      {
          {{"00-database-info", "00databaseinfo", "00-database-info"},
           "00-database-info\nWhat this database is about.\n"},
          {{"word"}, "word\n  text\n"},
      },
      counts);
  EXPECT_EQ(lines, (std::vector<std::string>{"00-database-info What this database is about.", "word text"}));
  // Three rows point at the one text. The first makes the line, and the other two are counted as
  // repeats whichever spelling they use.
  EXPECT_EQ(counts.repeatsSkipped, 2U);
}

TEST(DictdTest, WritesOneTextOnceUnderHeadwordsThatDifferInCase) {
  DictdCounts counts;
  const std::vector<std::string> lines = ConvertDictdBodies(
      {
          {{"Rock snake", "rock snake", "ROCK SNAKE", "python"}, "Python \\Py\"thon\\, n.\n   A large snake.\n"},
          {{"rock snake"}, "Boa \\Bo\"a\\, n.\n   Another snake.\n"},  // another text
      },
      counts);
  // The three spellings share one text and give one line, under the first of them. The second
  // snake has another text, so its line stays and keeps its own lower-case headword.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Python \\Py\"thon\\, n. A large snake.",
                       "Rock_snake Python \\Py\"thon\\, n. A large snake.",
                       "rock_snake Boa \\Bo\"a\\, n. Another snake.",
                   }));
}

TEST(DictdTest, GivesGcideRunOnFormsTheirPartAndBothSpellings) {
  DictdCounts counts;
  // The first body is there for its key, which marks the database as GCIDE. Both run-on
  // definitions have exactly six words of their own, enough to stand alone, where five are too
  // few.
  const std::vector<std::string> lines = ConvertDictdBodies(
      {
          {{"00-gcide-url"}, "00-gcide-url\n   ftp://example\n"},
          {{"Apple", "Apple of discord", "Apple tree"},
           "Apple \\Ap\"ple\\ ([a^]p\"p'l), n.\n   1. The fruit.\n\n   {Apple of discord}, a subject of\n"
           "      contention and envy.\n\n   {Apple tree}, a tree that bears the fruit.\n   2. A second sense.\n"},
          {{"Caf'e"}, "Caf'e \\Ca`f['e]\"\\, n.\n   A coffeehouse.\n"},
      },
      counts);
  // Apple keeps the whole entry, and each run-on form has just its part, which ends before the
  // next form or the numbered sense. Caf'e is written twice, as the key has it and as the
  // pronunciation spells it.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "00-gcide-url ftp://example",
                       "Apple \\Ap\"ple\\ (ăp\"p'l), n. | 1. The fruit. | {Apple of discord}, a subject of "
                       "contention and envy. | {Apple tree}, a tree that bears the fruit. | 2. A second sense.",
                       "Apple_of_discord {Apple of discord}, a subject of contention and envy.",
                       "Apple_tree {Apple tree}, a tree that bears the fruit.",
                       "Caf'e \\Ca`fé\"\\, n. A coffeehouse.",
                       "Café \\Ca`fé\"\\, n. A coffeehouse.",
                   }));
}

TEST(DictdTest, MakesValidLinesOfAnyBytes) {
  DictdCounts counts;
  // E2 82 at the end of "cut" and AC at the start of "next" would together be a euro sign. Each
  // entry is repaired by itself, so no character is made across the border between them.
  const std::vector<std::string> lines = ConvertDictdBodies(
      {
          {{"caf\xE9"}, "\nA place.\n"},  // a Latin-1 key, no first line to spell it
          {{"tab\tkey"},
           "tab\tkey\n\tcontrol\x01"
           "bytes\x7F gone\n"},
          {{"cut"}, "cut short \xE2\x82"},  // the next entry begins with the sequence's last byte
          {{"next"}, "\xACnext\n"},
      },
      counts);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "caf\xEF\xBF\xBD A place.",
                       "cut short \xEF\xBF\xBD\xEF\xBF\xBD",
                       "next \xEF\xBF\xBDnext",
                       "tab_key control bytes  gone",
                   }));
  // Two bytes from "cut" and one from "next"; the bad byte in the key is repaired too but is not
  // counted.
  EXPECT_EQ(counts.bytesReplaced, 3U);  // in the texts
}

TEST(DictdTest, KeepsTheOrderOfTheDataWhateverTheIndexOrder) {
  testing::Database database = MakeDatabase({{{"w"}, "w\n  first\n"}, {{"w"}, "w\n  second\n"}});
  const std::size_t newline = database.index.find('\n');
  // Swaps the two lines of the index and leaves the data alone, so the rows list the second entry
  // first. The lines must follow the offsets instead.
  database.index = database.index.substr(newline + 1) + database.index.substr(0, newline + 1);
  DictdCounts counts;
  EXPECT_EQ(ConvertDatabase(database, false, 1, counts), (std::vector<std::string>{"w first", "w second"}));
}

TEST(DictdTest, ReadsEntriesAcrossTheWindowsOfTheData) {
  // Enough text for two windows of 16 MiB, with an entry across the
  // boundary and the last one past it.
  constexpr std::size_t kWindow = std::size_t{16} * 1024 * 1024;
  std::vector<Body> bodies;
  std::size_t size = 0;
  // Each text is 1001 bytes whatever the word's length, since the run of x makes up the
  // difference. That lets the test work out where an entry lies from its number alone.
  for (int i = 0; size < kWindow + 100000; ++i) {
    const std::string word = "w" + std::to_string(i);
    bodies.push_back({{word}, word + "\n" + std::string(999 - word.size(), 'x') + "\n"});
    size += 1001;
  }
  DictdCounts counts;
  const std::vector<std::string> lines = ConvertDatabase(MakeDatabase(bodies), false, 2, counts);
  ASSERT_EQ(lines.size(), bodies.size());
  // 16777216 / 1001 gives 16760, and entry 16760 covers the bytes from 16776760 up to 16777760, so
  // the end of the first window falls inside it.
  const std::size_t across = kWindow / 1001;  // the entry that holds the window's last byte
  const std::string word = "w" + std::to_string(across);
  for (const std::string& sought : {word, "w" + std::to_string(bodies.size() - 1)}) {
    // The lines are sorted as text, so w10 stands before w2 and a number is no position in the
    // list. The space after the word keeps w1676 from matching w16760.
    const auto found = std::find_if(lines.begin(), lines.end(),
                                    [&](const std::string& line) { return line.starts_with(sought + " "); });
    ASSERT_NE(found, lines.end()) << sought;
    EXPECT_EQ(*found, sought + " " + std::string(999 - sought.size(), 'x'));
  }
}

TEST(DictdTest, SplitsAnEntryOverTheLineBound) {
  std::string text = "huge\n";
  for (int i = 0; i < 4000; ++i)
    text += "\n   " + std::to_string(i) + ". A sense of twenty words or so.\n";
  DictdCounts counts;
  const std::vector<std::string> lines = ConvertDictdBodies({{{"huge"}, text}}, counts);
  ASSERT_GT(lines.size(), 1U);
  // Counts the pieces that the split made, not the entries that were split, so for a single entry
  // it equals the number of lines.
  EXPECT_EQ(counts.linesSplit, lines.size());
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), kMaxLineBytes);
    EXPECT_TRUE(line.starts_with("huge ")) << line.substr(0, 20);
  }
  EXPECT_TRUE(lines.back().ends_with("3999. A sense of twenty words or so."));
  // The pieces in the order of the text, not sorted among themselves.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    // Reads the sense number that follows the headword. std::stoi throws where there is none, so
    // this also demands that every piece begins with a sense, as it does when the cuts fall on
    // separators.
    const auto first = [](const std::string& line) { return std::stoi(line.substr(line.find(' ') + 1)); };
    EXPECT_LT(first(lines[i - 1]), first(lines[i])) << i;
  }
}

TEST(DictdTest, GivesTheSameLinesOnAnyNumberOfThreads) {
  // Enough rows for several threads, with lines that sort alike but
  // differ, so that only their order among themselves tells them apart.
  std::vector<Body> bodies;
  // Two spellings and seven senses give fourteen different lines, repeated over the 20000 rows.
  // All sort under one headword, so a thread that finished early must not move its lines ahead of
  // the others'.
  for (int i = 0; i < 20000; ++i) {
    const std::string word = i % 2 == 0 ? "Word" : "word";
    bodies.push_back({{"word"}, word + "\n  sense " + std::to_string(i % 7) + "\n"});
  }
  DictdCounts one;
  DictdCounts three;
  const std::vector<std::string> alone = ConvertDictdBodies(bodies, one, 1);
  // Entries of their own that differ only in the headword's case are kept apart, unlike several
  // keys for one text: "Word sense 0" from row 0 and "word sense 0" from row 7 both stay.
  EXPECT_EQ(alone.size(), 14U);
  EXPECT_EQ(alone.front(), "Word sense 0");
  EXPECT_EQ(alone[1], "word sense 1");  // in the order of the data
  EXPECT_EQ(ConvertDictdBodies(bodies, three, 3), alone);
  // The counts are added up over the threads, so they too must not depend on how the rows were
  // divided.
  EXPECT_EQ(three.linesAdded, one.linesAdded);
}

TEST(DictdTest, FindsTheDataFilesFromAnyOfTheirNames) {
  // A known ending is taken off to find the base name, and both paths are built from that. The
  // data path is the compressed one even when the plain .dict was given.
  for (const char* given : {"x/jargon", "x/jargon.index", "x/jargon.dict.dz", "x/jargon.dict"}) {
    const DictdPaths paths = FindDictdFiles(given);
    EXPECT_EQ(paths.index, "x/jargon.index") << given;
    EXPECT_EQ(paths.data, "x/jargon.dict.dz") << given;
  }
}

}  // namespace
}  // namespace define::convert
