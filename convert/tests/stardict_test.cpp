// The StarDict source: its .ifo, .idx and .syn parsers, an entry's
// fields, the rendering of its markups, the forms a word names, and whole
// dictionaries written by the tests into a temporary folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command.hpp"
#include "dictd_fixture.hpp"
#include "html_entities.hpp"
#include "html_entities_data.hpp"
#include "stardict_convert.hpp"
#include "stardict_entry.hpp"
#include "stardict_headword.hpp"
#include "stardict_ifo.hpp"
#include "stardict_index.hpp"
#include "stardict_markup.hpp"

namespace define::convert {
namespace {

using define::testing::TempDir;
using testing::Sized;

// Writes the low `bytes` bytes of `value`, highest first: 7 in four bytes is 00 00 00 07. The body
// sees i from bytes - 1 down to 0, because the condition lowers it before the body runs. Bits
// above the width are dropped without a word, and a width above 8 would shift past the 64 bits of
// the value.
void PutBig(std::string& out, std::uint64_t value, unsigned bytes) {
  for (unsigned i = bytes; i-- > 0;)
    out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFU));
}

std::string Ifo(std::string_view fields) {
  return "StarDict's dict ifo file\n" + std::string(fields);
}

// ---- .ifo

TEST(StarDictIfoTest, ReadsTheFieldsThatTellAboutTheOtherFiles) {
  // The text opens with a UTF-8 byte order mark, ends one line in CR LF and has a second '=' in
  // the book's name. The mark and the CR must not reach the values, and a line splits at its first
  // '=' alone.
  StarDictInfo info;
  ASSERT_FALSE(ParseIfo("\xEF\xBB\xBF" + Ifo("version=3.0.0\r\nbookname=Test: a=b\nwordcount=12\nsynwordcount=3\n"
                                             "idxfilesize=345\nidxoffsetbits=64\nsametypesequence=tm\n"),
                        info));
  EXPECT_EQ(info.version, "3.0.0");
  EXPECT_EQ(info.bookName, "Test: a=b");
  EXPECT_EQ(info.wordCount, 12U);
  EXPECT_EQ(info.synonymCount, 3U);
  EXPECT_EQ(info.indexFileSize, 345U);
  EXPECT_EQ(info.offsetBits, 64U);
  EXPECT_EQ(info.sameTypeSequence, "tm");
  // The same `info` is filled again on purpose. This text names no synwordcount, idxoffsetbits or
  // sametypesequence, so the values 3, 64 and "tm" from the first call must give way to none, 32
  // and the empty string.
  ASSERT_FALSE(ParseIfo(Ifo("version=2.4.2\nwordcount=0\nidxfilesize=0\n"), info));
  EXPECT_EQ(info.offsetBits, 32U);
  EXPECT_FALSE(info.synonymCount.has_value());
  EXPECT_TRUE(info.sameTypeSequence.empty());
}

TEST(StarDictIfoTest, FailsOnWhatItCannotRead) {
  const std::string good = "wordcount=1\nidxfilesize=9\n";
  const struct {
    std::string text;
    std::string_view told;
  } cases[] = {
      {"StarDict's dict ifo\nversion=2.4.2\n" + good, "not a StarDict .ifo file"},
      {Ifo("version=2.4.3\n" + good), "version 2.4.3"},
      {Ifo(good), "no version"},
      {Ifo("version=2.4.2\nidxfilesize=9\n"), "no wordcount"},
      {Ifo("version=2.4.2\nwordcount=1\n"), "no idxfilesize"},
      {Ifo("version=2.4.2\nwordcount=1x\nidxfilesize=9\n"), "wordcount is not a number"},
      {Ifo("version=2.4.2\nwordcount=18446744073709551616\nidxfilesize=9\n"), "wordcount is not a number"},
      {Ifo("version=2.4.2\nwordcount=\nidxfilesize=9\n"), "wordcount is not a number"},
      {Ifo("version=3.0.0\nidxoffsetbits=48\n" + good), "idxoffsetbits is 48"},
      {Ifo("version=2.4.2\nsametypesequence=m1\n" + good), "sametypesequence"},
      {Ifo("version=2.4.2\nsynwordcount=-1\n" + good), "synwordcount is not a number"},
      {Ifo("version=2.4.2\nsametypesequence=g\n" + good + "sametypesequence=W\n"),
       "sametypesequence is given twice, on lines 3 and 6"},
      {Ifo("version=2.4.2\n" + good + "\nnote\nwordcount=1\n"), "wordcount is given twice, on lines 3 and 7"},
      {Ifo("version=2.4.2\nauthor=a\r\nauthor=b\n" + good), "author is given twice, on lines 3 and 4"},
  };
  for (const auto& c : cases) {
    StarDictInfo info;
    const MaybeFailure failure = ParseIfo(c.text, info);
    ASSERT_TRUE(failure.has_value()) << c.text;
    EXPECT_NE(failure->what.find(c.told), std::string::npos) << failure->what;
  }
  // The largest 64-bit number, 2^64 - 1, is still a wordcount. One more, 18446744073709551616, is
  // among the failures above, so the two together fix the bound.
  StarDictInfo info;
  EXPECT_FALSE(ParseIfo(Ifo("version=2.4.2\nwordcount=18446744073709551615\nidxfilesize=9\n"), info));
}

// ---- .idx and .syn

TEST(StarDictIndexTest, SplitsWordsWithOffsetsOfEitherWidth) {
  // The length is given because a std::string made from a literal alone would stop at its first
  // NUL and lose the byte that ends the word.
  std::string narrow("a b\0", 4);
  // All 32 bits are set, so an offset read through a signed type or widened with its sign would
  // not compare equal.
  PutBig(narrow, 0xFFFFFFFFU, 4);
  PutBig(narrow, 7, 4);
  // A lone NUL is a word of no letters. It is kept as a row of its own, since leaving it out would
  // shift the number of each row after it, and synonyms find words by that number.
  narrow += std::string("\0", 1);
  PutBig(narrow, 1, 4);
  PutBig(narrow, 0, 4);
  std::vector<StarDictWord> words;
  ASSERT_FALSE(ParseIdx(narrow, 32, words));
  ASSERT_EQ(words.size(), 2U);
  EXPECT_EQ(words[0].word, "a b");
  EXPECT_EQ(words[0].offset, 0xFFFFFFFFU);
  EXPECT_EQ(words[0].size, 7U);
  EXPECT_EQ(words[1].word, "");
  EXPECT_EQ(words[1].offset, 1U);

  // With 64-bit offsets only the offset grows to 8 bytes; the size after it stays at 4. Each byte
  // of the offset has a different value, so a wrong byte order shows.
  std::string wide("w\0", 2);
  PutBig(wide, 0x123456789ABCDEF0U, 8);
  PutBig(wide, 0xFFFFFFFFU, 4);
  // `words` still holds the two rows read before. One row afterwards shows that ParseIdx replaces
  // what the vector held and does not add to it.
  ASSERT_FALSE(ParseIdx(wide, 64, words));
  ASSERT_EQ(words.size(), 1U);
  EXPECT_EQ(words[0].offset, 0x123456789ABCDEF0U);
  EXPECT_EQ(words[0].size, 0xFFFFFFFFU);
  // An index of no bytes is a valid index of no words, and it too empties the vector.
  ASSERT_FALSE(ParseIdx({}, 32, words));
  EXPECT_TRUE(words.empty());
}

TEST(StarDictIndexTest, NamesTheByteOfAWordCutShort) {
  // One complete row of 3 + 4 + 4 = 11 bytes, so whatever a case puts after it starts at byte 11,
  // the place the messages name.
  std::string whole("ab\0", 3);
  PutBig(whole, 1, 4);
  PutBig(whole, 2, 4);
  const struct {
    std::string bytes;
    unsigned bits;
    std::string_view told;
  } cases[] = {
      {whole + "cd", 32, "the word at byte 11 has no NUL at its end"},
      {whole + std::string("cd\0", 3) + std::string(7, 'x'), 32, "the numbers of the word at byte 11 are cut short"},
      {whole, 64, "the numbers of the word at byte 0 are cut short"},
      {whole.substr(0, whole.size() - 1), 32, "the numbers of the word at byte 0 are cut short"},
  };
  // The failure names the byte where the broken word starts, not the byte where the data ends.
  // Read with 64-bit offsets, the whole row fails too: its numbers need 8 + 4 bytes and only 8
  // follow the word.
  for (const auto& c : cases) {
    std::vector<StarDictWord> words;
    const MaybeFailure failure = ParseIdx(c.bytes, c.bits, words);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->what, c.told);
  }
  std::vector<StarDictWord> words;
  // Eight bytes after the NUL are just enough for a 32-bit offset and a size, where the seven of
  // the case above are not.
  EXPECT_FALSE(ParseIdx(whole + std::string("cd\0", 3) + std::string(8, 'x'), 32, words));
}

TEST(StarDictIndexTest, ReadsSynonymsAndTheWordsTheyFind) {
  // The first row takes 8 + 4 = 12 bytes, so the second starts at byte 12, the place that the cut
  // row's failure names below.
  std::string bytes("syn one\0", 8);
  PutBig(bytes, 2, 4);
  bytes += std::string("two\0", 4);
  PutBig(bytes, 0, 4);
  std::vector<StarDictSynonym> synonyms;
  // The second argument is the number of words in the index. A synonym's number counts from 0 and
  // must be below it: word 2 is the last of an index of 3 and past the end of an index of 2.
  ASSERT_FALSE(ParseSyn(bytes, 3, synonyms));
  ASSERT_EQ(synonyms.size(), 2U);
  EXPECT_EQ(synonyms[0].word, "syn one");
  EXPECT_EQ(synonyms[0].entry, 2U);
  EXPECT_EQ(synonyms[1].entry, 0U);
  const MaybeFailure past = ParseSyn(bytes, 2, synonyms);
  ASSERT_TRUE(past.has_value());
  EXPECT_EQ(past->what, "the word at byte 0 finds word 2 of an index of 2");
  // Without its last byte the second row has three of the four bytes of its number.
  const MaybeFailure cut = ParseSyn(bytes.substr(0, bytes.size() - 1), 3, synonyms);
  ASSERT_TRUE(cut.has_value());
  EXPECT_EQ(cut->what, "the numbers of the word at byte 12 are cut short");
}

// ---- fields

TEST(StarDictFieldsTest, SplitsBySequenceOrByTypeBytes) {
  // With a type sequence, the last field has neither a NUL nor a size and runs to the entry's end.
  // Without one, each field opens with its type byte, a text field ends in a NUL even when it is
  // last, and a capital type such as W or P has its size before its data.
  const std::string nul(1, '\0');
  const struct {
    std::string entry;
    std::string_view types;
    std::vector<std::pair<char, std::string>> fields;
  } cases[] = {
      {"only", "m", {{'m', "only"}}},
      {"a" + nul + "b<i>", "tg", {{'t', "a"}, {'g', "b<i>"}}},
      {Sized("WAV") + "text", "Wm", {{'W', "WAV"}, {'m', "text"}}},
      {"tx" + nul + "P" + Sized("pic") + "hy<b>" + nul, "", {{'t', "x"}, {'P', "pic"}, {'h', "y<b>"}}},
      {"m" + nul, "", {{'m', ""}}},
      {"", "", {}},
  };
  // Fields are compared in order, with their type and without the type byte, size or NUL around
  // them. A text of no bytes is still a field, while an entry of no bytes without a sequence has
  // none.
  for (const auto& c : cases) {
    std::vector<StarDictField> fields;
    ASSERT_FALSE(SplitFields(c.entry, c.types, fields)) << c.entry;
    ASSERT_EQ(fields.size(), c.fields.size()) << c.entry;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      EXPECT_EQ(fields[i].type, c.fields[i].first);
      EXPECT_EQ(fields[i].data, c.fields[i].second);
    }
  }
}

TEST(StarDictFieldsTest, FailsOnAFieldPastTheEntry) {
  // A size of 4 that the cases put before the three bytes "abc", so the field would end one byte
  // past the entry.
  std::string tooLong;
  PutBig(tooLong, 4, 4);
  const struct {
    std::string entry;
    std::string_view types;
    std::string_view told;
  } cases[] = {
      {"text", "mg", "a field of type m has no NUL at its end"},
      {"mtext", "", "a field of type m has no NUL at its end"},
      {"W" + tooLong + "abc", "", "a field of type W of 4 bytes runs past the entry's end"},
      {tooLong + "abc", "Wm", "a field of type W of 4 bytes runs past the entry's end"},
      {"W\1\2", "", "the size of a field of type W is cut short"},
      {std::string("W\0\0\0", 4), "", "the size of a field of type W is cut short"},
      {"1", "", "a field's type byte 49 is no letter"},
  };
  // The cases cover both ways of telling types, because a missing NUL or a size too large must be
  // caught in each. In "mg" only the m lacks its NUL: the g after it is last and would need none.
  for (const auto& c : cases) {
    std::vector<StarDictField> fields;
    const MaybeFailure failure = SplitFields(c.entry, c.types, fields);
    ASSERT_TRUE(failure.has_value()) << c.entry;
    EXPECT_EQ(failure->what, c.told);
  }
  // The same three bytes with the true size. A field that ends exactly where the entry ends is
  // whole.
  std::string exact;
  PutBig(exact, 3, 4);
  std::vector<StarDictField> fields;
  EXPECT_FALSE(SplitFields("W" + exact + "abc", "", fields));
}

TEST(StarDictFieldsTest, TellsTextFromResources) {
  // Plain text goes to the line as it stands, so these types must not be taken for a markup: a '<'
  // in one of them is a letter of the text.
  for (const char type : {'m', 't', 'y', 'l', 'w', 'n'})
    EXPECT_EQ(KindOfField(type), FieldKind::kText) << type;
  EXPECT_EQ(KindOfField('g'), FieldKind::kPango);
  EXPECT_EQ(KindOfField('h'), FieldKind::kHtml);
  EXPECT_EQ(KindOfField('x'), FieldKind::kXdxf);
  // The small r is a resource like the capitals, so the case of the type letter alone does not
  // tell text from resources.
  for (const char type : {'r', 'W', 'P', 'X'})
    EXPECT_EQ(KindOfField(type), FieldKind::kResource) << type;
}

// ---- markup

TEST(StarDictMarkupTest, RendersEachMarkupAsOneLine) {
  // A run of line breaks becomes one " | " and a run of blanks one space, with none left at either
  // end: "\n  one\t two \n\n\nthree\n" gives "one two | three". A newline breaks the line in plain
  // text, Pango and XDXF, but is only a space in HTML, where tags such as br and p do it. A '<'
  // with no letter after it, as in "1 < 2", stays text, and a tag ends at the first '>', even one
  // inside quotes.
  const struct {
    Markup markup;
    std::string_view text;
    std::string_view line;
  } cases[] = {
      {Markup::kPlain, "\n  one\t two \n\n\nthree\n", "one two | three"},
      {Markup::kPlain, "a <b>&amp;</b>", "a <b>&amp;</b>"},
      {Markup::kPango, "<i><small>(bé) s. m.</small></i>\n    Seconde <b>1°</b>", "(bé) s. m. | Seconde 1°"},
      {Markup::kPango, "<span foreground=\"#0000CD\">Le flot</span>, RAC.", "Le flot, RAC."},
      {Markup::kPango, "x &lt;b&gt; &amp;amp; &#233;&#xE9;&eacute;", "x <b> &amp; ééé"},
      {Markup::kPango, "un<b>i</b>on", "union"},
      {Markup::kHtml, "one\ntwo<br>three<BR/>four", "one two | three | four"},
      {Markup::kHtml, "<p>a</p><p>b</p><ul><li>c<li>d</ul>e", "a | b | c | d | e"},
      {Markup::kHtml, "<div class=\"x>y\">a</div>", "y\">a"},
      {Markup::kHtml, "a<!-- <br> -->b<script>x<y</script >c<style>p{}</style>d", "abcd"},
      {Markup::kHtml, "a<!-- never closed", "a"},
      {Markup::kHtml, "1 < 2 <3 and 4> a<", "1 < 2 <3 and 4> a<"},
      {Markup::kHtml, "<b>bold</b> <i >x</i> <a href=\"u\">link</a>", "bold x link"},
      {Markup::kHtml, "a&nbsp;b&#32;c&#10;d",
       "a\xC2\xA0"
       "b c d"},
      {Markup::kXdxf, "<k>word</k>\n<tr>w3d</tr><br/>def", "word | w3d | def"},
      {Markup::kXdxf, "<def>a<br />b</def>", "a | b"},
      {Markup::kHtml, "<br><p>\n</p>a<br><br>", "a"},
      {Markup::kHtml, "<table><tr><td>a</td><td>b</td></tr><tr><th>c</th></tr></table>", "a b | c"},
      // A control character, C0 or C1, as a byte or a reference, is white
      // space; 0x80-0x9F as references are Windows-1252's where it has
      // them.
      {Markup::kHtml,
       "a&#x81;b &#1; c\xC2\x85"
       "d\xC2\x9F &#x9d;&#x80;&#150;",
       "a b c d \xE2\x82\xAC\xE2\x80\x93"},
      {Markup::kXdxf,
       "a\xC2\x80\xC2\x80"
       "b&#141;c",
       "a b c"},
      {Markup::kPlain, "a\xC2\x90\nb", "a | b"},
      // A '>' serves every '<' before it that has none of its own.
      {Markup::kHtml, "a <b <c <d>e <f", "a e <f"},
      {Markup::kHtml, "<SCRIPT>x</a</b</Script>y<style></a</b", "y"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RenderMarkup(c.text, c.markup), c.line) << c.text;
}

TEST(StarDictMarkupTest, DecodesCharacterReferencesAsABrowserDoes) {
  // `length` is how many bytes of `text` the reference takes, 0 where there is none. A legacy name
  // needs no semicolon and may stop inside a longer word: "&notit;" takes the 4 bytes of "&not"
  // and leaves "it;", while "&notin;" is a name in full and takes all 7.
  const struct {
    std::string_view text;
    std::string_view decoded;
    std::size_t length;
  } cases[] = {
      {"&amp;", "&", 5},
      {"&amp", "&", 4},
      {"&ampere;", "&", 4},  // legacy "amp", then text
      {"&notit;", "\xC2\xAC", 4},
      {"&notin;", "\xE2\x88\x89", 7},
      {"&NotNestedLessLess;", "\xE2\xAA\xA1\xCC\xB8", 19},
      {"&Aacute", "\xC3\x81", 7},
      {"&Abreve", "", 0},  // not a legacy name: needs its semicolon
      {"&zwnj;", "\xE2\x80\x8C", 6},
      {"&nosuch;", "", 0},
      {"& amp;", "", 0},
      {"&#233;", "\xC3\xA9", 6},
      {"&#233", "\xC3\xA9", 5},
      {"&#x1F600;", "\xF0\x9F\x98\x80", 9},
      {"&#X7f;", "\x7F", 6},
      {"&#150;", "\xE2\x80\x93", 6},
      {"&#129;", "\xC2\x81", 6},
      {"&#0;", "\xEF\xBF\xBD", 4},
      {"&#xD800;", "\xEF\xBF\xBD", 8},
      {"&#x10FFFF;", "\xF4\x8F\xBF\xBF", 10},
      {"&#x110000;", "\xEF\xBF\xBD", 10},
      {"&#99999999999999999999999;", "\xEF\xBF\xBD", 26},
      {"&#;", "", 0},
      {"&#x;", "", 0},
      {"amp;", "", 0},
  };
  for (const auto& c : cases) {
    // The bracket stands for text already written. It shows that AppendReference adds to the
    // string without clearing it, and that a result of 0 leaves it as it was.
    std::string out = "[";
    EXPECT_EQ(AppendReference(c.text, out), c.length) << c.text;
    EXPECT_EQ(out, "[" + std::string(c.decoded)) << c.text;
  }
}

TEST(StarDictMarkupTest, NamedReferencesAreSortedWithLegacyNamesAmongThem) {
  // The names are compared as bytes, so capitals come before small letters. A new name has to go
  // in at its place in that order.
  EXPECT_TRUE(std::is_sorted(kNamedReferences.begin(), kNamedReferences.end(),
                             [](const NamedReference& a, const NamedReference& b) { return a.name < b.name; }));
  // Looking only at neighbours finds each repeated name because the table is sorted, as checked
  // just before: equal names would stand side by side.
  EXPECT_TRUE(std::adjacent_find(kNamedReferences.begin(), kNamedReferences.end(),
                                 [](const NamedReference& a, const NamedReference& b) { return a.name == b.name; }) ==
              kNamedReferences.end());
  // The exact counts catch a row lost or a legacy mark changed, which neither the order nor the
  // loop below would show.
  EXPECT_EQ(std::count_if(kNamedReferences.begin(), kNamedReferences.end(),
                          [](const NamedReference& entry) { return entry.legacy; }),
            106);
  EXPECT_EQ(kNamedReferences.size(), 2125U);
  // Each name is looked up through AppendReference in its full form. The two bytes added to its
  // length are the '&' and the ';'. A lookup that stopped at a shorter legacy name, such as "not"
  // within "notin", would return too small a length.
  for (const NamedReference& entry : kNamedReferences) {
    EXPECT_LE(entry.name.size(), kLongestReferenceName);
    EXPECT_FALSE(entry.text.empty()) << entry.name;
    std::string out;
    EXPECT_EQ(AppendReference("&" + std::string(entry.name) + ";", out), entry.name.size() + 2) << entry.name;
    EXPECT_EQ(out, entry.text) << entry.name;
  }
}

// ---- forms

TEST(StarDictHeadwordTest, NamesEachFormOfAWord) {
  // In the cases with a feminine ending, the ending replaces the word from the last place where
  // its first letter stands: in "ACTEUR, TRICE" the T leaves AC + TRICE, ACTRICE. "XY" finds no X
  // in FOO and is a word by itself, as is ABACAS beside ABAQUE. A homograph number such as ".1" or
  // ".....4" is cut off, but "3.14" and ".2" stay whole. An empty word gives one empty form, not
  // an empty list.
  const struct {
    std::string_view word;
    std::vector<std::string> forms;
  } cases[] = {
      {"SINGULIER, IÈRE", {"SINGULIER", "SINGULIÈRE"}},
      {"ACTEUR, TRICE", {"ACTEUR", "ACTRICE"}},
      {"ÂGÉ, ÉE", {"ÂGÉ", "ÂGÉE"}},
      {"BUCCO-PHARYNGIEN, IENNE", {"BUCCO-PHARYNGIEN", "BUCCO-PHARYNGIENNE"}},
      {"ÉTOURDI, IE.1", {"ÉTOURDI", "ÉTOURDIE"}},
      {"ABCÉDÉ, ÉE,", {"ABCÉDÉ", "ABCÉDÉE"}},
      {"INOUÏ, ïE", {"INOUÏ", "INOUïE"}},
      {"ONGUÉAL, m", {"ONGUÉAL"}},
      {"AIGAGE, AIGUAGE, AIGUERIE", {"AIGAGE", "AIGUAGE", "AIGUERIE"}},
      {"FOO, XY", {"FOO", "XY"}},
      {"ABAQUE, ABACAS", {"ABAQUE", "ABACAS"}},
      {"JASERAN.1", {"JASERAN"}},
      {"A.2", {"A"}},
      {"A L'ENVI.1.1", {"A L'ENVI"}},
      {"GARDE.....4", {"GARDE"}},
      {"AMPHI...", {"AMPHI..."}},
      {"3.14", {"3.14"}},
      {".2", {".2"}},
      {"favorizovaný, favorisovaný", {"favorizovaný", "favorisovaný"}},
      {"abacus, abaci", {"abacus", "abaci"}},
      {"a capella", {"a capella"}},
      {" , ", {","}},
      {"", {""}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WordForms(c.word), c.forms) << c.word;
}

// ---- whole dictionaries

struct TestEntry {
  // Each word gets an index row with the same offset and size, so all of them share one stretch of
  // the text.
  std::vector<std::string> words;
  // The entry's bytes as they go into the .dict, with whatever NULs, sizes and type bytes the
  // variant's `types` call for.
  std::string data;
};

struct Variant {
  // The defaults describe the plainest dictionary: 32-bit offsets, one text field an entry,
  // nothing compressed and no synonyms. A test sets only what it is about.
  std::string version = "2.4.2";
  unsigned offsetBits = 32;
  // The sametypesequence. When empty, the line is left out of the .ifo and each entry has to name
  // the types of its fields.
  std::string types = "m";
  bool gzipIndex = false;
  bool gzipData = false;
  // Each synonym with the number of the index row it finds, counted from 0 over words and not over
  // entries: after an entry of two words, the next entry's word is row 2. With none, neither the
  // .syn nor its synwordcount line is written.
  std::vector<std::pair<std::string, std::uint32_t>> synonyms;
  std::string extraIfo;                  // lines after the others
  std::optional<std::size_t> wordCount;  // other than the index's
  std::string indexTail;                 // bytes after the index that idxfilesize leaves out
  bool dataReversed = false;             // the last entry's text first
};

// Writes NAME.ifo, .idx (or .idx.gz), .dict (or .dict.dz) and, with
// synonyms, .syn, for the entries in the order given, each word an index
// row of its entry, the texts in that order or the reverse.
void WriteVariantStarDict(const TempDir& dir, const std::string& name, const std::vector<TestEntry>& entries,
                          const Variant& variant) {
  std::string dict;
  // Held by the entry's place in `entries`, not by its place in the text, so the index below can
  // be written in entry order whichever way the texts lie.
  std::vector<std::size_t> offsets(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Reversed, five entries are laid down as 4, 3, 2, 1, 0.
    const std::size_t at = variant.dataReversed ? entries.size() - 1 - i : i;
    offsets[at] = dict.size();
    dict += entries[at].data;
  }
  std::string idx;
  std::size_t words = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    for (const std::string& word : entries[i].words) {
      idx += word + std::string(1, '\0');
      PutBig(idx, offsets[i], variant.offsetBits / 8);
      PutBig(idx, entries[i].data.size(), 4);
      ++words;
    }
  }
  std::string syn;
  for (const auto& [word, number] : variant.synonyms) {
    syn += word + std::string(1, '\0');
    PutBig(syn, number, 4);
  }
  std::string ifo = Ifo("version=" + variant.version + "\nbookname=Test\n");
  // idxfilesize is taken here, before the tail is added to `idx`. Adding the tail first would make
  // the .ifo agree with the longer file, and the tests of a file longer than stated would have
  // nothing to find.
  ifo += "wordcount=" + std::to_string(variant.wordCount.value_or(words)) +
         "\nidxfilesize=" + std::to_string(idx.size()) + "\n";
  idx += variant.indexTail;
  if (!variant.synonyms.empty())
    ifo += "synwordcount=" + std::to_string(variant.synonyms.size()) + "\n";
  if (variant.offsetBits == 64)
    ifo += "idxoffsetbits=64\n";
  if (!variant.types.empty())
    ifo += "sametypesequence=" + variant.types + "\n";
  ifo += variant.extraIfo;
  dir.Write(name + ".ifo", ifo);
  if (variant.gzipIndex) {
    dir.Write(name + ".idx.gz", testing::Dictzip(idx, 1000));
  } else {
    dir.Write(name + ".idx", idx);
  }
  if (variant.gzipData) {
    dir.Write(name + ".dict.dz", testing::Dictzip(dict, 64));
  } else {
    dir.Write(name + ".dict", dict);
  }
  if (!variant.synonyms.empty())
    dir.Write(name + ".syn", syn);
}

struct StarDictConverted {
  // Copies of the lines, since the store they are read from ends with the call that fills this.
  std::vector<std::string> lines;
  StarDictCounts counts;
  // Holds a value when the conversion was refused; the tests look here before they trust `lines`
  // or `counts`.
  std::optional<FileFailure> failure;
};

// Converts the dictionary `name` in the folder and returns what came of it, with a failure handed
// back and not thrown. `allowance` is the number of bytes the lines may take beyond their multiple
// of the text; a test passes 0 to meet the bare limit with a small dictionary.
StarDictConverted ConvertStarDictFiles(const TempDir& dir, const std::string& name,
                                       std::uint64_t allowance = kGrowthAllowance) {
  StarDictConverted converted;
  LineStore store;
  converted.failure =
      ConvertStarDict(FindStarDictFiles((dir.path() / name).string()), store, converted.counts, allowance);
  // Repeats go before the lines are read, so the tests compare the lines that remain and not each
  // one that was added.
  store.DropRepeats();
  for (const std::string_view line : store.Lines())
    converted.lines.emplace_back(line);
  return converted;
}

// JASERAN.2 stands before JASERAN.1 so that keeping the index order can be told from sorting by
// number. The last entry has two words that differ in their accents, over one text.
std::vector<TestEntry> Littre() {
  return {
      {{"SINGULIER, IÈRE"}, "<i>(sin-gu-lié)</i> adj.\n\n<b>1°</b> Qui appartient &agrave; un seul."},
      {{"JASERAN.2"}, "<i>(ja-ze-ran)</i> s. m.\nSecond."},
      {{"JASERAN.1"}, "<i>(ja-ze-ran)</i> s. m.\nFirst."},
      {{"A.2"}, "<i>(a)</i> verbe AVOIR."},
      {{"ÉLÈVE", "ELEVE"}, "élève, celui qui reçoit des leçons"},
  };
}

TEST(StarDictConvertTest, GivesEachFormOfAWordItsLineInTheIndexOrder) {
  TempDir dir;
  Variant variant;
  variant.types = "g";
  // Laid down backwards, the text has "First." before "Second.". The lines below have them the
  // other way round, so their order comes from the index and not from the place of the text.
  variant.dataReversed = true;
  WriteVariantStarDict(dir, "littre", Littre(), variant);
  const StarDictConverted converted = ConvertStarDictFiles(dir, "littre");
  ASSERT_FALSE(converted.failure) << converted.failure->failure.what;
  // ÉLÈVE matches the word its text opens with but for case, so the line takes the text's spelling
  // and the text loses that word and its comma. ELEVE differs in its accents, so it keeps its own
  // spelling and the whole text.
  const std::vector<std::string> expected = {
      "00-database-short Test",
      "A (a) verbe AVOIR.",
      "ELEVE élève, celui qui reçoit des leçons",
      "JASERAN (ja-ze-ran) s. m. | Second.",
      "JASERAN (ja-ze-ran) s. m. | First.",
      "SINGULIER (sin-gu-lié) adj. | 1° Qui appartient à un seul.",
      "SINGULIÈRE (sin-gu-lié) adj. | 1° Qui appartient à un seul.",
      "élève celui qui reçoit des leçons",
  };
  EXPECT_EQ(converted.lines, expected);
  // The five entries have six words, and SINGULIER's second form makes seven lines. The line of
  // the dictionary's name is not among those counted.
  EXPECT_EQ(converted.counts.words, 6U);
  EXPECT_EQ(converted.counts.linesAdded, 7U);
}

TEST(StarDictConvertTest, ReadsEveryVariantOfTheFormatToTheSameLines) {
  // The lengths keep the NUL that ends the t field within the string: 8 + 1 + 15 = 24 bytes for
  // the first entry.
  const std::vector<TestEntry> entries = {
      {{"word"}, std::string("word /w/\0<b>the</b> text", 24)},
      {{"other", "Other"}, std::string("/o/\0an &lt;other&gt;", 20)},
  };
  Variant plain;
  plain.types = "tg";
  TempDir dir;
  WriteVariantStarDict(dir, "plain", entries, plain);
  const StarDictConverted expected = ConvertStarDictFiles(dir, "plain");
  ASSERT_FALSE(expected.failure);
  // "Other" differs from "other" only in case: one line of the text.
  const std::vector<std::string> lines = {"00-database-short Test", "other /o/ | an <other>", "word /w/ | the text"};
  EXPECT_EQ(expected.lines, lines);

  std::vector<std::pair<std::string, Variant>> variants;
  Variant next = plain;
  next.version = "3.0.0";
  next.offsetBits = 64;
  variants.emplace_back("wide", next);
  // Going back to `plain` undoes the 64-bit offsets, so this variant differs from it in
  // compression alone.
  next = plain;
  next.gzipIndex = true;
  next.gzipData = true;
  variants.emplace_back("gzipped", next);
  for (const auto& [name, variant] : variants) {
    WriteVariantStarDict(dir, name, entries, variant);
    const StarDictConverted converted = ConvertStarDictFiles(dir, name);
    ASSERT_FALSE(converted.failure) << name << ": " << converted.failure->failure.what;
    EXPECT_EQ(converted.lines, expected.lines) << name;
  }
  // Per-entry types, a resource among them, and HTML and XDXF for the
  // markup.
  const std::vector<TestEntry> typed = {
      {{"word"}, "tword /w/" + std::string(1, '\0') + "W" + Sized("RIFF") + "h<b>the</b>\ntext" + std::string(1, '\0')},
      {{"other", "Other"}, "t/o/" + std::string(1, '\0') + "xan &lt;other&gt;<br/>" + std::string(1, '\0')},
  };
  Variant perEntry = plain;
  // Without a sequence in the .ifo, the type bytes written into the entries of `typed` are read as
  // types and not as text.
  perEntry.types.clear();
  WriteVariantStarDict(dir, "typed", typed, perEntry);
  const StarDictConverted converted = ConvertStarDictFiles(dir, "typed");
  ASSERT_FALSE(converted.failure) << converted.failure->failure.what;
  EXPECT_EQ(converted.lines, expected.lines);
  // The W field gives no text and no empty part between the two others; only this count tells that
  // it was there.
  EXPECT_EQ(converted.counts.resourcesLeftOut, 1U);
}

// XDXF fields are read as XML; one that is none has its tags stripped,
// and each is counted.
TEST(StarDictConvertTest, RendersXdxfFieldsAsXmlOrStripsTheirTags) {
  // The first entry is sound XML with a media reference. The second becomes XML once its bare '&'
  // and its &nbsp;, which XML does not define, are repaired. The third has a tag that is never
  // closed, so it is the one whose tags are stripped.
  const std::vector<TestEntry> entries = {
      {{"word"}, "<k>word</k>\n<ex><ex_orig>a word</ex_orig><ex_tran>un mot</ex_tran></ex><rref>w.wav</rref>"},
      {{"other"}, "<k>other</k>\nAT&T&nbsp;<b>x</b>"},
      {{"third"}, "<k>third</k>\n<b>never closed"},
  };
  Variant variant;
  variant.types = "x";
  TempDir dir;
  WriteVariantStarDict(dir, "xdxf", entries, variant);
  const StarDictConverted converted = ConvertStarDictFiles(dir, "xdxf");
  ASSERT_FALSE(converted.failure) << converted.failure->failure.what;
  const std::vector<std::string> lines = {"00-database-short Test",
                                          "other AT&T\xC2\xA0"
                                          "x",
                                          "third never closed", "word a word un mot"};
  EXPECT_EQ(converted.lines, lines);
  EXPECT_EQ(converted.counts.xdxf.media, 1U);
  EXPECT_EQ(converted.counts.xdxf.stripped, 1U);
  // Both repairs are in the second entry, which is then read as XML and so is not counted among
  // the stripped.
  EXPECT_EQ(converted.counts.xdxf.referencesRepaired, 2U);
}

TEST(StarDictConvertTest, GivesSynonymsTheEntryTheyFind) {
  TempDir dir;
  Variant variant;
  // "first" is a word of the index and also a synonym for the second entry. It keeps both lines,
  // since their texts differ.
  variant.synonyms = {{"alias", 1}, {"sound", 0}, {"also", 1}, {"first", 1}};
  WriteVariantStarDict(dir, "syn", {{{"first"}, "one"}, {{"second"}, "two\xFF"}}, variant);
  const StarDictConverted converted = ConvertStarDictFiles(dir, "syn");
  ASSERT_FALSE(converted.failure) << converted.failure->failure.what;
  const std::vector<std::string> expected = {"00-database-short Test",
                                             "alias two\xEF\xBF\xBD",
                                             "also two\xEF\xBF\xBD",
                                             "first one",
                                             "first two\xEF\xBF\xBD",
                                             "second two\xEF\xBF\xBD",
                                             "sound one"};
  EXPECT_EQ(converted.lines, expected);
  EXPECT_EQ(converted.counts.synonyms, 4U);
  // The bad byte is counted once for its entry, although the text it belongs to is given in four
  // lines.
  EXPECT_EQ(converted.counts.bytesReplaced, 1U);
}

// Fifteen lines of an entry's text fit in sixteen times it, seventeen
// do not; the refusal names the entry and the form that passed.
TEST(StarDictConvertTest, RefusesADictionaryWhoseLinesPassSixteenTimesItsText) {
  // The count is of synonyms, and the word itself makes one line more: 14 give fifteen lines and
  // 16 give seventeen.
  for (const auto& [count, refused] : {std::pair{14, false}, std::pair{16, true}}) {
    TempDir dir;
    Variant variant;
    for (int i = 0; i < count; ++i)
      variant.synonyms.emplace_back("s" + std::to_string(i), 0);
    WriteVariantStarDict(dir, "many", {{{"w"}, std::string(1000, 'x')}}, variant);
    // With no allowance the limit is 16 * 1000 bytes. Each line holds the text and its word
    // besides, so the sixteenth line passes it: that is "w" and then "s0" to "s14", which is why
    // the message names "s14".
    const StarDictConverted converted = ConvertStarDictFiles(dir, "many", 0);
    ASSERT_EQ(converted.failure.has_value(), refused) << count;
    if (refused) {
      EXPECT_EQ(converted.failure->file, (dir.path() / "many.dict").string());
      EXPECT_EQ(converted.failure->failure.what,
                "the lines made for \"s14\" would take more than 16 times the 1000 bytes of text read, and 0 bytes "
                "more (word 0, \"w\")");
    }
  }
}

TEST(StarDictConvertTest, NamesTheFileThatDisagreesWithTheOthers) {
  const std::vector<TestEntry> entries = {{{"a"}, "text"}, {{"b"}, "more"}};
  struct Case {
    std::string name;
    Variant variant;
    std::string file;
    std::string told;
  };
  std::vector<Case> cases;
  Variant variant;
  // `variant` is used again from case to case and set back to the defaults before most of them, so
  // that one case's change does not reach the next.
  variant.wordCount = 3;
  cases.push_back({"count", variant, ".idx", "holds 2 words, where wordcount in count.ifo is 3"});
  variant = {};
  variant.extraIfo = "bookname=Again\n";
  cases.push_back({"twice", variant, ".ifo", "bookname is given twice, on lines 3 and 7"});
  variant = {};
  variant.extraIfo = "synwordcount=2\n";
  cases.push_back({"nosyn", variant, ".ifo", "has synwordcount=2, but there is no nosyn.syn"});
  // Read no further than the .ifo says it needs, plus a byte to tell.
  variant = {};
  variant.gzipIndex = true;
  // The index proper is two rows of 1 + 1 + 4 + 4 = 10 bytes, the 20 that the messages state; this
  // tail of 1 MiB comes on top.
  variant.indexTail = std::string(std::size_t{1} << 20, '\0');
  cases.push_back({"longer", variant, ".idx.gz", "holds more than 20 bytes, where idxfilesize in longer.ifo is 20"});
  // The tail is kept from the case before, so the plain file is held to the same limit as the
  // compressed one.
  variant.gzipIndex = false;
  cases.push_back({"plainer", variant, ".idx", "holds more than 20 bytes, where idxfilesize in plainer.ifo is 20"});
  variant = {};
  variant.extraIfo = "sametypesequence=mm\n";
  // The default "m" is cleared because the extra line gives the sequence itself; with both, the
  // failure would be a field given twice.
  variant.types.clear();
  cases.push_back({"fields", variant, ".dict", "a field of type m has no NUL at its end (word 0, \"a\")"});
  variant = {};
  variant.synonyms = {{"s", 5}};
  cases.push_back({"synonym", variant, ".syn", "the word at byte 0 finds word 5 of an index of 2"});
  for (const Case& c : cases) {
    TempDir dir;
    WriteVariantStarDict(dir, c.name, entries, c.variant);
    const StarDictConverted converted = ConvertStarDictFiles(dir, c.name);
    ASSERT_TRUE(converted.failure) << c.name;
    EXPECT_EQ(converted.failure->file, (dir.path() / c.name).string() + c.file) << c.name;
    EXPECT_EQ(converted.failure->failure.what, c.told) << c.name;
  }
  // A .syn that is a link to nothing is no .syn left out in silence.
  TempDir dir;
  variant = {};
  // This is the .ifo that fails for want of a .syn in the case "nosyn". With the link in place,
  // the failure must be that of opening the .syn.
  variant.extraIfo = "synwordcount=1\n";
  WriteVariantStarDict(dir, "dangling", entries, variant);
  std::filesystem::create_symlink("gone.syn", dir.path() / "dangling.syn");
  const StarDictConverted converted = ConvertStarDictFiles(dir, "dangling");
  ASSERT_TRUE(converted.failure);
  EXPECT_EQ(converted.failure->file, (dir.path() / "dangling.syn").string());
  EXPECT_EQ(converted.failure->failure.what, "cannot open: No such file or directory");
}

TEST(StarDictConvertTest, ChecksEveryCountAndPlaceAgainstTheFiles) {
  const std::vector<TestEntry> entries = {{{"a"}, "text"}, {{"b"}, "more"}};
  TempDir dir;
  WriteVariantStarDict(dir, "d", entries, {});
  const std::string base = (dir.path() / "d").string();
  // The ASSERT inside returns from the lambda alone, so the steps after a failed one still run.
  const auto expect = [&](const std::string& file, std::string_view told) {
    const StarDictConverted converted = ConvertStarDictFiles(dir, "d");
    ASSERT_TRUE(converted.failure) << told;
    EXPECT_EQ(converted.failure->file, base + file);
    EXPECT_NE(converted.failure->failure.what.find(told), std::string::npos) << converted.failure->failure.what;
  };
  // Has no idxfilesize, so that each step can add the one it needs.
  const std::string ifo = Ifo("version=2.4.2\nwordcount=2\nsametypesequence=m\n");
  std::string idx("a\0", 2);
  PutBig(idx, 0, 4);
  PutBig(idx, 4, 4);
  idx += std::string("b\0", 2);
  PutBig(idx, 4, 4);
  PutBig(idx, 5, 4);  // one byte past the end of the text
  dir.Write("d.idx", idx);
  dir.Write("d.ifo", ifo + "idxfilesize=21\n");
  expect(".idx", "holds 20 bytes, where idxfilesize in d.ifo is 21");
  dir.Write("d.ifo", ifo + "idxfilesize=20\n");
  expect(".dict", "an entry at offset 4, length 5, runs past the end of the text (8 bytes) (word 1, \"b\")");
  // Nine bytes now hold the second entry, 4 + 5, to its end. From here on the dictionary converts,
  // so the next failure comes from the next change.
  dir.Write("d.dict", "textmore!");
  EXPECT_FALSE(ConvertStarDictFiles(dir, "d").failure);
  // The .dict stays good beside it: a .dict.dz is taken before a .dict, so the bad one is what
  // gets read.
  dir.Write("d.dict.dz", "\x1f\x8b not gzip");
  expect(".dict.dz", "gzip");
  dir.Write("d.dict.dz", testing::Dictzip("textmore!", 4).substr(0, 30));
  expect(".dict.dz", "truncated");
  const std::string longer = testing::Dictzip("textmore!" + std::string(100000, 'x'), 4096);
  // The last four bytes of a gzip file are part of its trailer, so all the text can still be
  // unpacked. The entries need only its first 9 bytes, and the failure shows that the file is read
  // on to its end.
  dir.Write("d.dict.dz", longer.substr(0, longer.size() - 4));
  expect(".dict.dz", "truncated");  // after the last entry
  dir.Write("d.dict.dz", longer);
  EXPECT_FALSE(ConvertStarDictFiles(dir, "d").failure);
  // One synonym, "s", for word 1, written before the .ifo tells of it.
  dir.Write("d.syn", std::string("s\0\0\0\0\1", 6));
  expect(".ifo", "has no synwordcount line for d.syn");
  dir.Write("d.ifo", ifo + "idxfilesize=20\nsynwordcount=2\n");
  expect(".syn", "holds 1 words, where synwordcount in d.ifo is 2");
  dir.Write("d.ifo", ifo + "idxfilesize=20\nsynwordcount=1\n");
  EXPECT_FALSE(ConvertStarDictFiles(dir, "d").failure);
  dir.Write("d.idx.gz", "\x1f\x8b");
  // The .idx is taken before the .idx.gz, so the broken one is not read until the good one is
  // gone.
  std::filesystem::remove(dir.path() / "d.idx");
  expect(".idx.gz", "truncated");
  // The .ifo is spoiled last because it is read first. The .idx.gz is still broken here, yet the
  // failure names the .ifo.
  dir.Write("d.ifo", "version=2.4.2\n");
  expect(".ifo", "not a StarDict .ifo file");
  std::filesystem::remove(dir.path() / "d.ifo");
  expect(".ifo", "cannot open");
}

TEST(StarDictConvertTest, FindsTheFilesFromTheInfoFileOrTheName) {
  TempDir dir;
  const std::string base = (dir.path() / "x").string();
  // None of the files exists yet. The same paths come back for the bare name and for the .ifo,
  // with the .idx and the .dict.dz as the names to report when nothing is found; the missing .syn
  // is left empty.
  for (const std::string& given : {base, base + ".ifo"}) {
    const StarDictPaths paths = FindStarDictFiles(given);
    EXPECT_EQ(paths.info, base + ".ifo");
    EXPECT_EQ(paths.index, base + ".idx");
    EXPECT_FALSE(paths.indexCompressed);
    EXPECT_EQ(paths.data, base + ".dict.dz");
    EXPECT_TRUE(paths.dataCompressed);
    EXPECT_EQ(paths.synonyms, "");
  }
  // Empty files will do, since the choice goes by which names exist and not by what they hold.
  dir.Write("x.idx.gz", "");
  dir.Write("x.dict", "");
  dir.Write("x.syn", "");
  const StarDictPaths found = FindStarDictFiles(base);
  EXPECT_EQ(found.index, base + ".idx.gz");
  EXPECT_TRUE(found.indexCompressed);
  EXPECT_EQ(found.data, base + ".dict");
  EXPECT_FALSE(found.dataCompressed);
  EXPECT_EQ(found.synonyms, base + ".syn");
  // With both kinds present the preferences are opposite: the plain .idx goes before the .idx.gz,
  // but the compressed .dict.dz before the .dict.
  dir.Write("x.idx", "");
  dir.Write("x.dict.dz", "");
  EXPECT_EQ(FindStarDictFiles(base).index, base + ".idx");
  EXPECT_EQ(FindStarDictFiles(base).data, base + ".dict.dz");
}

}  // namespace
}  // namespace define::convert
