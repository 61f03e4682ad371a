// The EDICT, EDICT2 and CC-CEDICT source: a line's spellings, readings and
// glosses, the headwords and text made of them, the EUC-JP decoding and
// the choice of encoding, the recognition of the files, and whole
// dictionaries converted from bytes written here.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "edict/edict_convert.hpp"
#include "edict/edict_entry.hpp"
#include "edict/edict_format.hpp"
#include "edict/eucjp.hpp"

namespace define::convert {
namespace {

using Strings = std::vector<std::string>;

// The parser gives views into text owned elsewhere; copies as strings can be compared with, and
// printed beside, the lists a test expects.
Strings Of(const std::vector<std::string_view>& views) {
  return {views.begin(), views.end()};
}

std::string EucJp(std::string_view utf8);

// The lines a dictionary's bytes give.
Strings EdictLines(std::string_view bytes, EdictDialect dialect, EdictCounts* counts = nullptr) {
  // Nothing is sorted here, though the tests list their lines in byte order: they rely on
  // ConvertEdictText to leave the store in that order.
  LineStore store;
  // Takes the counts when the caller passes no place for them.
  EdictCounts own;
  EXPECT_FALSE(ConvertEdictText(bytes, dialect, store, counts != nullptr ? *counts : own));
  Strings lines;
  for (const std::string_view line : store.Lines())
    lines.emplace_back(line);
  return lines;
}

// ---- a line

struct LineCase {
  // A line and what the parser should make of it. The three lists and cutShort are compared only
  // for kEntry; in rows of other kinds they are just filled in as empty.
  const char* line;
  EdictDialect dialect;
  EdictLineKind kind;
  Strings spellings;
  Strings readings;
  Strings glosses;
  bool cutShort;
};

TEST(EdictLineTest, ReadsSpellingsReadingsAndGlosses) {
  const EdictDialect e = EdictDialect::kEdict;
  const EdictDialect c = EdictDialect::kCedict;
  // Markers in round brackets are taken off spellings and readings, so 日本(P) and ひのもと(日本) lose
  // theirs, while a "(P)" among the glosses is kept as a gloss. An entry number is no gloss. Text
  // after the last slash is still a gloss but marks the line as cut short; a single slash with
  // nothing after it does not. CC-CEDICT lines need exactly two spellings and a reading, so one
  // spelling, three, or no reading make them malformed.
  const std::vector<LineCase> cases = {
      {"辞書 [じしょ] /(n) dictionary/lexicon/(P)/",
       e,
       EdictLineKind::kEntry,
       {"辞書"},
       {"じしょ"},
       {"(n) dictionary", "lexicon", "(P)"},
       false},
      // Kana alone: no reading.
      {"ヽ /(unc) repetition mark in katakana/",
       e,
       EdictLineKind::kEntry,
       {"ヽ"},
       {},
       {"(unc) repetition mark in katakana"},
       false},
      // EDICT2: several of each, their markers, the entry number.
      {"日本(P);日夲(oK) [にほん(P);にっぽん;ひのもと(日本)] /(n) Japan/EntL1582710X/",
       e,
       EdictLineKind::kEntry,
       {"日本", "日夲"},
       {"にほん", "にっぽん", "ひのもと"},
       {"(n) Japan"},
       false},
      {"漢字 [かんじ] /(n) kanji/Chinese characters",
       e,
       EdictLineKind::kEntry,
       {"漢字"},
       {"かんじ"},
       {"(n) kanji", "Chinese characters"},
       true},
      // No gloss at all: the slash that opens them is all there is.
      {"４° [しど] /", e, EdictLineKind::kEntry, {"４°"}, {"しど"}, {}, false},
      {"漢字 [かんじ] (n) kanji", e, EdictLineKind::kMalformed, {}, {}, {}, false},
      {"漢字 [かんじ /(n) kanji/", e, EdictLineKind::kMalformed, {}, {}, {}, false},
      {" /(n) nothing before/", e, EdictLineKind::kMalformed, {}, {}, {}, false},
      {"(P) [よみ] /(n) markers only/", e, EdictLineKind::kMalformed, {}, {}, {}, false},
      {"  \r", e, EdictLineKind::kBlank, {}, {}, {}, false},
      {"中國 中国 [Zhong1 guo2] /China/Middle Kingdom/",
       c,
       EdictLineKind::kEntry,
       {"中國", "中国"},
       {"Zhong1 guo2"},
       {"China", "Middle Kingdom"},
       false},
      {"中國 中国 中 [Zhong1 guo2] /China/", c, EdictLineKind::kMalformed, {}, {}, {}, false},
      {"中国 [Zhong1 guo2] /China/", c, EdictLineKind::kMalformed, {}, {}, {}, false},
      {"中國 中国 /China/", c, EdictLineKind::kMalformed, {}, {}, {}, false},
      {"# CC-CEDICT", c, EdictLineKind::kComment, {}, {}, {}, false},
      // A '#' begins no comment in EDICT.
      {"# [しゃーぷ] /(n) number sign/", e, EdictLineKind::kEntry, {"#"}, {"しゃーぷ"}, {"(n) number sign"}, false},
  };
  for (const LineCase& test : cases) {
    // Adds the line to the message of each failure in this turn of the loop, since the checks
    // below do not name it.
    SCOPED_TRACE(test.line);
    EdictEntry entry;
    // The kind comes first because the lists mean something only for an entry. ASSERT leaves the
    // whole test, so later rows are not tried after a wrong kind.
    ASSERT_EQ(ParseEdictLine(test.line, test.dialect, entry), test.kind);
    if (test.kind != EdictLineKind::kEntry)
      continue;
    EXPECT_EQ(Of(entry.spellings), test.spellings);
    EXPECT_EQ(Of(entry.readings), test.readings);
    EXPECT_EQ(Of(entry.glosses), test.glosses);
    EXPECT_EQ(entry.cutShort, test.cutShort);
  }
}

TEST(EdictLineTest, KeepsGlossesThatOnlyLookLikeAnEntryNumber) {
  EdictEntry entry;
  // An entry number is "EntL", at least one digit and at most one X at the end. "EntL" and "EntLx"
  // have no digit, and "EntL12X3" goes on after its X, so they stay as glosses; "EntL123" fits
  // without an X and is removed.
  ASSERT_EQ(ParseEdictLine("英 [えい] /EntL/EntLx/EntL12X3/EntL123/", EdictDialect::kEdict, entry),
            EdictLineKind::kEntry);
  EXPECT_EQ(Of(entry.glosses), (Strings{"EntL", "EntLx", "EntL12X3"}));
}

// ---- headwords and text

TEST(EdictHeadwordTest, PinyinIsTypedLowerCaseWithoutSpacesWithAndWithoutTones) {
  // The key with tones comes first, then the one without. "u:" is written ü, and dots and commas
  // vanish, so "· ," gives no key at all. Only a digit that follows letters is a tone: the 3 of "3
  // C" stands alone and stays. Where both keys would be equal, as for "K T V", there is just one.
  const std::vector<std::pair<std::string_view, Strings>> cases = {
      {"Zhong1 guo2", {"zhong1guo2", "zhongguo"}},
      {"lu:4 se4", {"lü4se4", "lüse"}},
      {"Ka3 er3 · Ma3 ke4 si1", {"ka3er3ma3ke4si1", "kaermakesi"}},
      {"ma5", {"ma5", "ma"}},
      {"K T V", {"ktv"}},
      {"san1 C", {"san1c", "sanc"}},
      {"3 C", {"3c"}},
      {"· ,", {}},
  };
  for (const auto& [pinyin, keys] : cases) {
    SCOPED_TRACE(pinyin);
    EXPECT_EQ(PinyinKeys(pinyin), keys);
  }
}

TEST(EdictHeadwordTest, EverySpellingAndReadingOnce) {
  EdictEntry entry;
  // The last reading is にほん again once its marker (大和) is taken off, so it adds no headword. The
  // order is that of the line, spellings before readings.
  ASSERT_EQ(ParseEdictLine("日本;大和 [にほん;やまと;にほん(大和)] /(n) Japan/", EdictDialect::kEdict, entry),
            EdictLineKind::kEntry);
  EXPECT_EQ(EntryHeadwords(entry, EdictDialect::kEdict), (Strings{"日本", "大和", "にほん", "やまと"}));
  // The same entry is filled again, so each parse has to clear what the line before left in it.
  // For CC-CEDICT the pinyin gives typed keys in place of the reading as written.
  ASSERT_EQ(ParseEdictLine("中國 中国 [Zhong1 guo2] /China/", EdictDialect::kCedict, entry), EdictLineKind::kEntry);
  EXPECT_EQ(EntryHeadwords(entry, EdictDialect::kCedict), (Strings{"中國", "中国", "zhong1guo2", "zhongguo"}));
  // The two scripts write this word alike, so the spelling is a headword once.
  ASSERT_EQ(ParseEdictLine("中 中 [zhong1] /middle/", EdictDialect::kCedict, entry), EdictLineKind::kEntry);
  EXPECT_EQ(EntryHeadwords(entry, EdictDialect::kCedict), (Strings{"中", "zhong1", "zhong"}));
}

TEST(EdictTextTest, ShowsTheOtherFormsAndJoinsTheGlossesBySense) {
  // A line together with one of its headwords, since the text depends on the word it is looked up
  // by.
  struct TextCase {
    const char* line;
    EdictDialect dialect;
    const char* headword;
    const char* text;
  };
  const EdictDialect e = EdictDialect::kEdict;
  const EdictDialect c = EdictDialect::kCedict;
  // A headword that is the only spelling is not repeated in its text, which then starts at the
  // reading; under any other headword all the spellings are shown, so 大和 still sees itself beside
  // 日本. Equal spellings of the two scripts are shown once. Glosses are joined by "; ", but " | "
  // stands before one that opens a new numbered sense: "lexicon" stays with sense (1), and "(n)
  // (2)" starts the next.
  const std::vector<TextCase> cases = {
      {"辞書 [じしょ] /(n) (1) dictionary/lexicon/(n) (2) (arch) letter of resignation/(P)/", e, "辞書",
       "[じしょ] (n) (1) dictionary; lexicon | (n) (2) (arch) letter of resignation; (P)"},
      {"辞書 [じしょ] /(n) (1) dictionary/lexicon/(n) (2) (arch) letter of resignation/(P)/", e, "じしょ",
       "辞書 [じしょ] (n) (1) dictionary; lexicon | (n) (2) (arch) letter of resignation; (P)"},
      {"ヽ /(unc) repetition mark/", e, "ヽ", "(unc) repetition mark"},
      {"日本(P);大和 [にほん(P);やまと] /(n) Japan/EntL1582710X/", e, "大和", "日本; 大和 [にほん; やまと] (n) Japan"},
      {"中國 中国 [Zhong1 guo2] /China/Middle Kingdom/", c, "zhongguo",
       "中國 中国 [Zhong1 guo2] China; Middle Kingdom"},
      {"中 中 [zhong1] /middle/", c, "中", "[zhong1] middle"},
      {"中 中 [zhong1] /middle/", c, "zhong", "中 [zhong1] middle"},
  };
  for (const TextCase& test : cases) {
    SCOPED_TRACE(test.line);
    EdictEntry entry;
    ASSERT_EQ(ParseEdictLine(test.line, test.dialect, entry), EdictLineKind::kEntry);
    EXPECT_EQ(EntryText(entry, test.dialect, test.headword), test.text);
  }
}

// ---- EUC-JP

// The EUC-JP bytes of the few characters the tests use.
std::string EucJp(std::string_view utf8) {
  // Text in UTF-8 and the bytes it becomes. A character that a test newly uses in EUC-JP has to be
  // added to the table first.
  struct Pair {
    std::string_view utf8;
    std::string_view eucJp;
  };
  static constexpr Pair kPairs[] = {
      {"　", "\xA1\xA1"}, {"？", "\xA1\xA9"}, {"辞", "\xBC\xAD"}, {"書", "\xBD\xF1"},     {"じ", "\xA4\xB8"},
      {"し", "\xA4\xB7"}, {"ょ", "\xA4\xE7"}, {"ｱ", "\x8E\xB1"},  {"丂", "\x8F\xB0\xA1"}, {"日", "\xC6\xFC"},
      {"本", "\xCB\xDC"}, {"に", "\xA4\xCB"}, {"ほ", "\xA4\xDB"}, {"ん", "\xA4\xF3"},
  };
  std::string out;
  // Each turn takes off a whole character or one byte, so the loop ends. "辞書 [" becomes BC AD BD
  // F1 20 5B.
  while (!utf8.empty()) {
    bool found = false;
    for (const Pair& pair : kPairs) {
      if (utf8.starts_with(pair.utf8)) {
        out.append(pair.eucJp);
        utf8.remove_prefix(pair.utf8.size());
        found = true;
        break;
      }
    }
    if (!found) {
      // What the table does not hold is copied byte by byte. That is right for ASCII, which is the
      // same in both encodings; any other character would stay in UTF-8.
      out.push_back(utf8.front());
      utf8.remove_prefix(1);
    }
  }
  return out;
}

TEST(EucJpTest, DecodesEachKindOfCodeAndReplacesWhatIsNone) {
  // Each row holds the bytes, the text they give and the number of replacements. A code with no
  // character is replaced once as a whole, so 8E E0 counts 1, while 80 FF are two bad bytes and
  // count 2. A lead byte followed by ASCII is replaced alone: were the "/" swallowed with it, two
  // glosses would run together.
  const std::vector<std::tuple<std::string, std::string, std::size_t>> cases = {
      {"abc", "abc", 0},
      {EucJp("辞書"), "辞書", 0},
      {EucJp("ｱ"), "ｱ", 0},             // half-width katakana, 0x8E
      {EucJp("丂"), "丂", 0},           // JIS X 0212, 0x8F
      {"\xA1\xA9\xA1\xA1", "？　", 0},  // the first cells of the table
      {"\xA9\xA1", "\uFFFD", 1},        // a cell with no character
      {"\xBC", "\uFFFD", 1},            // cut short at the end
      {"\xBC/", "\uFFFD/", 1},          // cut short before ASCII, which stays
      {"\x80\xFF", "\uFFFD\uFFFD", 2},
      {"\x8E\xDF", "ﾟ", 0},       // the last half-width katakana
      {"\x8E\xE0", "\uFFFD", 1},  // beyond it
      {"\x8F\xB0", "\uFFFD", 1},
      {"\x8F\xA1\xA1", "\uFFFD", 1},  // a JIS X 0212 cell with no character
  };
  for (const auto& [bytes, utf8, replaced] : cases) {
    SCOPED_TRACE(utf8);
    std::string out;
    EXPECT_EQ(AppendEucJpAsUtf8(bytes, out), replaced);
    EXPECT_EQ(out, utf8);
    // The errors counted without making any text must equal the replacements made, or the choice
    // of encoding would go by a different measure than the decoding.
    EXPECT_EQ(EucJpErrors(bytes), replaced);
  }
}

TEST(EucJpTest, TheEncodingIsTheOneTheBytesReadAsWithFewerErrors) {
  // Bytes that read equally well both ways count as UTF-8: plain ASCII has no errors in either.
  // The stray FF is one error as UTF-8, but the characters around it make more of them as EUC-JP,
  // so one bad byte does not turn the choice.
  EXPECT_TRUE(ReadsAsEucJp(EucJp("辞書 [じしょ] /(n) dictionary/")));
  EXPECT_FALSE(ReadsAsEucJp("辞書 [じしょ] /(n) dictionary/"));
  EXPECT_FALSE(ReadsAsEucJp("plain ASCII"));
  // UTF-8 with a stray byte is still UTF-8.
  EXPECT_FALSE(ReadsAsEucJp("辞書 [じしょ] /(n) \xFF dictionary/"));
}

// ---- the files

TEST(EdictFormatTest, KnowsTheFilesByNameAndFirstBytes) {
  // The first line must have the wide space, three wide question marks, a space and then a slash,
  // with or without a bracketed part between. Each refused row lacks one of these. A UTF-8 mark in
  // front is passed over, and EUC-JP is recognised as well.
  EXPECT_TRUE(LooksLikeEdict("　？？？ /EDICT, EDICT_SUB(P)/\n"));
  EXPECT_TRUE(LooksLikeEdict("　？？？ [？？？] /EDICT2/\n"));
  EXPECT_TRUE(LooksLikeEdict(EucJp("　？？？ /EDICT/")));
  EXPECT_TRUE(LooksLikeEdict("\xEF\xBB\xBF　？？？ /EDICT/"));
  EXPECT_FALSE(LooksLikeEdict("　？？？/EDICT/"));
  EXPECT_FALSE(LooksLikeEdict("　？？？ EDICT"));
  EXPECT_FALSE(LooksLikeEdict("　？？ /EDICT/"));
  EXPECT_FALSE(LooksLikeEdict("辞書 [じしょ] /(n) dictionary/"));
  EXPECT_TRUE(LooksLikeCedict("# CC-CEDICT\n"));
  EXPECT_FALSE(LooksLikeCedict("# CEDICT\n"));
  // Only the last part of the path counts, and it must be the whole name: "my-edict" is not
  // enough. For CC-CEDICT the ending decides, with something before it.
  EXPECT_TRUE(IsEdictName("/usr/share/edict/edict"));
  EXPECT_TRUE(IsEdictName("edict2"));
  EXPECT_FALSE(IsEdictName("edict/kanjidic"));
  EXPECT_FALSE(IsEdictName("my-edict"));
  EXPECT_TRUE(IsCedictName("cedict_ts.u8"));
  EXPECT_FALSE(IsCedictName(".u8"));
  EXPECT_FALSE(IsCedictName("cedict.u8/edict"));
  // The first line goes before the name, so a file named "edict" that starts with "# CC-CEDICT" is
  // read as CC-CEDICT. The name decides when the first line is an ordinary entry.
  EXPECT_EQ(DialectOf("dict.txt", "# CC-CEDICT\n"), EdictDialect::kCedict);
  EXPECT_EQ(DialectOf("cedict_ts.u8", "中國 中国 [Zhong1 guo2] /China/\n"), EdictDialect::kCedict);
  EXPECT_EQ(DialectOf("edict", "# CC-CEDICT\n"), EdictDialect::kCedict);
  EXPECT_EQ(DialectOf("edict", "　？？？ /EDICT/\n"), EdictDialect::kEdict);
}

// ---- whole dictionaries

TEST(EdictConvertTest, AnEucJpDictionaryByKanjiAndKanaWithItsHeaderAsInformation) {
  // The header line has the shape of an entry but becomes the two information lines: its first
  // part is the short name, and all its parts joined by " | " are the details. It is not counted,
  // so the four lines make three entries, each with a line for its kanji and one for its kana.
  const std::string bytes = EucJp(
      "　？？？ /EDICT, EDICT_SUB(P)/Copyright the authors - 2021/Created: 2021-02-03/\n"
      "辞書 [じしょ] /(n) dictionary/(P)/\n"
      "日本 [にほん] /(n) Japan/\n"
      "書 [しょ] /(n) book/\n");
  EdictCounts counts;
  EXPECT_EQ(EdictLines(bytes, EdictDialect::kEdict, &counts),
            (Strings{"00-database-info EDICT, EDICT_SUB(P) | Copyright the authors - 2021 | Created: 2021-02-03",
                     "00-database-short EDICT, EDICT_SUB(P)", "しょ 書 [しょ] (n) book",
                     "じしょ 辞書 [じしょ] (n) dictionary; (P)", "にほん 日本 [にほん] (n) Japan",
                     "日本 [にほん] (n) Japan", "書 [しょ] (n) book", "辞書 [じしょ] (n) dictionary; (P)"}));
  EXPECT_TRUE(counts.eucJp);
  EXPECT_EQ(counts.entries, 3U);
  EXPECT_EQ(counts.bytesReplaced, 0U);
}

TEST(EdictConvertTest, HostileLinesAreCountedAndTheRestKept) {
  // The line without slashes is the one malformed line, and the empty line is counted nowhere.
  // Both 本 and 末 lack their last slash yet stay entries with all their glosses. With no header,
  // the short name is a default and there are no details.
  const std::string bytes =
      "辞書 [じしょ] /(n) dictionary/\n"
      "no slashes at all\n"
      "\n"
      "本 [ほん] /(n) book/cut sh\n"
      "悪 [\xFF] /(n) bad byte/\r\n"
      "末 [すえ] /(n) end";
  EdictCounts counts;
  EXPECT_EQ(
      EdictLines(bytes, EdictDialect::kEdict, &counts),
      (Strings{"00-database-short EDICT dictionary", "じしょ 辞書 [じしょ] (n) dictionary", "すえ 末 [すえ] (n) end",
               "ほん 本 [ほん] (n) book; cut sh", "悪 [\uFFFD] (n) bad byte", "末 [すえ] (n) end",
               "本 [ほん] (n) book; cut sh", "辞書 [じしょ] (n) dictionary", "\uFFFD 悪 [\uFFFD] (n) bad byte"}));
  EXPECT_FALSE(counts.eucJp);
  EXPECT_EQ(counts.entries, 4U);
  EXPECT_EQ(counts.linesMalformed, 1U);
  EXPECT_EQ(counts.linesCutShort, 2U);
  // The bad byte is counted once as it is decoded, though its replacement shows up in both lines
  // of the entry: as a headword in one and as the reading in each.
  EXPECT_EQ(counts.bytesReplaced, 1U);
}

TEST(EdictConvertTest, CcCedictBothScriptsThePinyinAndTheCommentsAsInformation) {
  // Plain comment lines are joined by a space, "#!" lines are set off by " | ", and a bare "#"
  // adds nothing. The first comment also gives the short name. 人 has one spelling and so three
  // lines, the other two entries four each.
  const std::string bytes =
      "# CC-CEDICT\r\n"
      "# Community maintained free Chinese-English dictionary.\n"
      "#\n"
      "#! version=1\n"
      "中國 中国 [Zhong1 guo2] /China/Middle Kingdom/\n"
      "綠 绿 [lu:4] /green/\n"
      "人 人 [ren2] /person/people/\n";
  EXPECT_EQ(EdictLines(bytes, EdictDialect::kCedict),
            (Strings{"00-database-info CC-CEDICT Community maintained free Chinese-English dictionary. | version=1",
                     "00-database-short CC-CEDICT", "lü 綠 绿 [lu:4] green", "lü4 綠 绿 [lu:4] green",
                     "ren 人 [ren2] person; people", "ren2 人 [ren2] person; people",
                     "zhong1guo2 中國 中国 [Zhong1 guo2] China; Middle Kingdom",
                     "zhongguo 中國 中国 [Zhong1 guo2] China; Middle Kingdom",
                     "中国 中國 中国 [Zhong1 guo2] China; Middle Kingdom",
                     "中國 中國 中国 [Zhong1 guo2] China; Middle Kingdom", "人 [ren2] person; people",
                     "綠 綠 绿 [lu:4] green", "绿 綠 绿 [lu:4] green"}));
}

TEST(EdictConvertTest, ADictionaryThatAsksForTooMuchIsRefusedNamingTheLine) {
  // Each of a line's spellings is a headword of a text that shows them
  // all: a line of many spellings asks for their square.
  std::string bytes = "語 [ご] /(n) word/\n";
  // The names take 8,890 bytes, and with "; " between them about 12.9 KB. Repeated under 2,000
  // headwords that makes over 25 MB from a line of some 11 KB, far beyond the allowance of 500.
  for (int i = 0; i < 2000; ++i)
    bytes += "w" + std::to_string(i) + ";";
  bytes += " [ご] /(n) word/\n";
  LineStore store;
  EdictCounts counts;
  // The first line fits within the allowance, so the failure must name the second, counting from
  // 1.
  const MaybeFailure failure = ConvertEdictText(bytes, EdictDialect::kEdict, store, counts, 500);
  ASSERT_TRUE(failure);
  EXPECT_NE(failure->what.find("(line 2)"), std::string::npos) << failure->what;
}

}  // namespace
}  // namespace define::convert
